// The service's property sheet: its General, Log On, Dependencies and Recovery pages, about one
// service of a machine. It reads the service with query access only, and writes with change
// access only what a page changed; after a write it reads the service again and the Services
// page reloads.
#pragma once
#include "framework/dialog.h"
#include "pages/services/service_dependencies_page.h"
#include "pages/services/service_general_page.h"
#include "pages/services/service_logon_page.h"
#include "pages/services/service_recovery_page.h"

#include <functional>
#include <optional>
#include <string>

class CServiceCtrl;

class CServicePropSheet : public fw::PropertySheet, public CServiceSheetHost {
public:
    CServicePropSheet(CServiceCtrl& services, const netapi::Machine& machine, const std::wstring& service, HWND owner);

    // Reads the service again on a worker, modal to `owner`: 0, or the error that kept its
    // configuration from being read; nothing when the wait was given up.
    std::optional<DWORD> Load(HWND owner);
    // Once anything was written, or the wait for it given up, the service is read again and the
    // Services page reloads.
    bool Write(DWORD rights, std::function<DWORD(SC_HANDLE, bool& wrote)> write) override;
    // Reads the state again after a state button ran its operation.
    void RefreshState();
    // Runs the Services page's operation on this service of the sheet's machine with its
    // messages, makes the service the page's selected row again and shows the state it has now.
    void RunOperation(UINT command) override;

    CServiceCtrl* m_pServices;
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
void ShowServiceProperties(CServiceCtrl& services, const netapi::Machine& machine, HWND owner);
