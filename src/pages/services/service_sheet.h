// The service's property sheet: its General, Log On, Dependencies and Recovery pages, about one
// service of a machine. It reads the service with query access only, and writes with change
// access only what a page changed; after a write it reads the service again and the Services
// page reloads.
#pragma once
#include "framework/dialog.h"
#include "pages/services/service_config.h"
#include "pages/services/service_dependencies_page.h"
#include "pages/services/service_general_page.h"
#include "pages/services/service_logon_page.h"
#include "pages/services/service_recovery_page.h"

#include <functional>
#include <string>

class CServiceCtrl;

// What the sheet read about its service; the optional parts say whether the machine had them.
struct CServiceSettings {
    svcconfig::Config m_config;
    bool m_bHasState = false;
    DWORD m_nState = 0;
    bool m_bHasDescription = false;
    std::string m_strDescription;
    bool m_bHasFailureActions = false;
    svcconfig::FailureActions m_failureActions;
    bool m_bHasDelayedStart = false;
    bool m_bDelayedStart = false;
};

class CServicePropSheet : public fw::PropertySheet {
public:
    CServicePropSheet(CServiceCtrl& services, const std::string& machine, const std::string& service, HWND owner);

    // Reads the service again: 0, or the error that kept its configuration from being read.
    DWORD Load();
    // Opens the service with `rights` and runs `write`, which answers 0 or the error of the call
    // that failed, and says whether an earlier call of it was written. A failure shows the
    // system's text for it; once anything was written, the service is read again and the
    // Services page reloads. True when everything was written.
    bool Write(DWORD rights, const std::function<DWORD(SC_HANDLE, bool& wrote)>& write);
    // Reads the state again after a state button ran its operation.
    void RefreshState();
    // A state button: runs the Services page's operation `command` (start, stop, pause,
    // continue) on this service with its messages, keeps the service the page's selected row
    // and shows the state it has now.
    void RunOperation(UINT command);
    void CenterOnOwner() const;

    CServiceCtrl* m_pServices;
    std::string m_strMachine;
    std::string m_strService;
    HWND m_hOwner;
    CServiceSettings m_settings;
    CServiceGeneralPage m_pageGeneral;
    CServiceLogOnPage m_pageLogOn;
    CServiceDependenciesPage m_pageDependencies;
    CServiceRecoveryPage m_pageRecovery;

private:
    // Shows what was read again on every page that holds no change of the user's.
    void RefillPages();
};

// Command 32831: the sheet of the page's selected service on `machine`, modal to `owner`. With
// no row selected: the default beep and message 61213. A service that cannot be read: the
// system's text for the error, and no sheet.
void ShowServiceProperties(CServiceCtrl& services, const std::string& machine, HWND owner);

// The text of a dialog's control, however long.
std::string ControlText(HWND dialog, int id);
// Says what is wrong with a field before any call (the application message box) and puts the
// focus on it, its text selected.
void RefuseField(HWND dialog, int id, const std::string& message);
