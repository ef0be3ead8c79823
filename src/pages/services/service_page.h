// What the service sheet's pages share: the sheet that owns them, the change flag that lights
// the sheet's Apply button, and the write on Apply and OK.
#pragma once
#include "framework/dialog.h"
#include "framework/handler_table.h"
#include "netapi/machine.h"
#include "pages/services/service_config.h"

#include <functional>
#include <string>

// What the sheet read about its service; the optional parts say whether the machine had them.
struct CServiceSettings {
    svcconfig::Config m_config;
    bool m_bHasState = false;
    DWORD m_nState = 0;
    bool m_bHasDescription = false;
    std::wstring m_strDescription;
    bool m_bHasFailureActions = false;
    svcconfig::FailureActions m_failureActions;
    bool m_bHasDelayedStart = false;
    bool m_bDelayedStart = false;
};

// What the pages see of the sheet that holds them: the service, what was read about it, and
// the sheet's write and state operations.
class CServiceSheetHost {
public:
    netapi::Machine m_machine;
    std::wstring m_strService;  // the key name, as the manager gave it
    CServiceSettings m_settings;

    // Opens the service with `rights` and runs `write`, which answers 0 or the error of the call
    // that failed, and says whether an earlier call of it was written. A failure shows the
    // system's text for it. True when everything was written.
    virtual bool Write(DWORD rights, const std::function<DWORD(SC_HANDLE, bool& wrote)>& write) = 0;
    // A state button: runs the Services page's operation `command` (start, stop, pause,
    // continue) on this service.
    virtual void RunOperation(UINT command) = 0;

protected:
    ~CServiceSheetHost() = default;
};

class CServicePage : public fw::WithHandlers<CServicePage, fw::PropertyPage> {
public:
    CServicePage(UINT templateId, CServiceSheetHost& owner) : WithHandlers(templateId), m_rOwner(owner) {}
    // Shows what the sheet read; clears the change flag.
    virtual void Fill() = 0;
    bool Changed() const { return m_bChanged; }

    static fw::HandlerTable<CServicePage> Handlers();

protected:
    CServiceSheetHost& Owner() const { return m_rOwner; }
    // Writes what the user changed; false keeps the sheet open with everything as typed.
    virtual bool Save() { return true; }
    // A control the user changed (an edit, a list, a button).
    virtual void OnControl(int id, int code);
    // The page's window goes.
    virtual void OnDestroyPage() {}
    bool OnInitDialog() override;
    // Apply or OK: the page writes what changed, or refuses and keeps the sheet open.
    bool OnApply() override;
    void SetChanged();
    // Says what is wrong with a field before any call, and puts the focus on it.
    void Refuse(int id, const char* message) const;

    bool m_bFilling = false;  // the page itself is setting its controls
    bool m_bChanged = false;

private:
    bool OnCommand(UINT id, UINT code, HWND from);
    bool OnDestroy();

    CServiceSheetHost& m_rOwner;
};
