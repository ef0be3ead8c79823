/*
 * Starts, stops, pauses, continues or removes one service and tells the user how it went. The
 * first four share one path: an Operation row gives the accepted states, the control to send, the
 * rights to open with and the answer to each refusal, and RunServiceOperation follows that row.
 * Removal has its own path, which asks, stops the service, waits and then deletes it. Both paths
 * open the service through OpenServiceForControl, whose negative results stand for failure, and
 * both return whether the caller should reload its list.
 */
#include "pages/services/service_ops.h"

#include "framework/error_text.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "seam/handle.h"
#include "pages/services/service_query.h"
#include "res/resource.h"

namespace {

// Put in front of the system's text, so the box reads "Unable to start Alerter on ALPHA:" and, on
// the next line, this lead and the reason.
constexpr char kConnectFailed[] = "Failed to connect service control manager: ";
constexpr char kRemoved[] = "Service is removed successfully";
constexpr char kStillStopping[] = "The service is still stopping; remove it once it has stopped.";

void ShowMessage(UINT id, UINT icon) { fw::AppMessageBox(fw::LoadString(id), MB_OK | icon); }

// "Unable to start Alerter on ALPHA:", then the reason.
void ShowFailure(const char* verb, const std::wstring& service, const netapi::Machine& machine, const std::string& reason,
                  UINT icon) {
    fw::AppMessageBox(L"Unable to " + fw::Widen(verb) + L" " + service + L" on " + machine.Shown() +
                          L":\n" + fw::Widen(reason),
                      MB_OK | icon);
}

// What a refused request shows, and whether the page reloads after it.
struct Refusal {
    enum Shown { kNothing, kNotice, kReason, kSystemReason };
    DWORD reason;  // 0 matches any other reason
    Shown shown;   // a notice alone, or after the failure's lead: its reason or the system's text
    UINT message;  // the notice or the reason
    UINT icon;
    bool reload;
};

// One row drives a whole operation, so a new refusal or accepted state is a change to the table,
// not to RunServiceOperation.
struct Operation {
    const char* verb;
    DWORD required[2];  // accepted states; 0 ends the list
    DWORD control;      // 0 for a start
    DWORD rights;       // what the service's handle is opened with
    // Searched from the top; a row with reason 0 matches everything, so specific reasons must
    // stand before it.
    Refusal refusals[3];
};

// A service that was started between the state check and the call gets no message: the reload
// alone shows it running.
constexpr Operation kStart{"start", {SERVICE_STOPPED, 0}, 0, kStartRights,
                           {{ERROR_SERVICE_ALREADY_RUNNING, Refusal::kNothing, 0, 0, true},
                            {0, Refusal::kSystemReason, 0, MB_ICONSTOP, false}}};
constexpr Operation kStop{"stop", {SERVICE_RUNNING, SERVICE_PAUSED}, SERVICE_CONTROL_STOP, kStopRights,
                          {{ERROR_DEPENDENT_SERVICES_RUNNING, Refusal::kNotice, IDS_DEPENDENTS_RUNNING, 0, true},
                           {ERROR_INVALID_SERVICE_CONTROL, Refusal::kReason, IDS_INVALID_CONTROL, MB_ICONSTOP, false},
                           {0, Refusal::kSystemReason, 0, MB_ICONSTOP, false}}};
constexpr Operation kPause{"pause", {SERVICE_RUNNING, 0}, SERVICE_CONTROL_PAUSE, kPauseContinueRights,
                           {{ERROR_INVALID_SERVICE_CONTROL, Refusal::kReason, IDS_INVALID_CONTROL, MB_ICONSTOP, false},
                            {0, Refusal::kSystemReason, 0, MB_ICONSTOP, false}}};
constexpr Operation kContinue{"continue", {SERVICE_PAUSED, 0}, SERVICE_CONTROL_CONTINUE, kPauseContinueRights,
                              {{ERROR_INVALID_SERVICE_CONTROL, Refusal::kReason, IDS_INVALID_CONTROL, MB_ICONSTOP, false},
                               {0, Refusal::kSystemReason, 0, MB_ICONSTOP, false}}};

// Service states run from 1 to 7, so neither an empty slot (0) nor a negative result of
// OpenServiceForControl can match. For kPause a running service (4) is accepted and a paused one
// (7) is not.
bool Accepts(const Operation& op, int state) {
    for (DWORD s : op.required) {
        if (s != 0 && static_cast<int>(s) == state) return true;
    }
    return false;
}

// The first match wins. For kStop, ERROR_ACCESS_DENIED passes the two specific rows and ends at
// the third, whose reason is 0, so the system's text is shown.
const Refusal& RefusalFor(const Operation& op, DWORD reason) {
    for (const Refusal& r : op.refusals) {
        if (r.reason == reason || r.reason == 0) return r;
    }
    return op.refusals[0];
}

// What OpenServiceForControl returns in place of a state: the service not opened or its status
// unread, or the service refused, with its reason shown.
constexpr int kServiceNotOpened = -1;
// The callers beep for kServiceNotOpened but not for this value, so the two must stay distinct,
// and both must stay below 0 because RemoveService tests for that.
constexpr int kServiceRefused = -2;

// Opens the manager to connect and the service with `rights`; returns the service's state. A
// manager that cannot be opened is reported as the failure to `verb` ("start") the service.
int OpenServiceForControl(const netapi::Machine& machine, const std::wstring& service, DWORD rights,
                          fw::ServiceHandles& handles, const char* verb) {
    handles.Close();
    handles.manager.reset(sys().OpenSCManagerW(machine.Server().c_str(), nullptr, SC_MANAGER_CONNECT));
    if (!handles.manager) {
        ShowFailure(verb, service, machine, kConnectFailed + fw::ErrorText(svcquery::LastError()), MB_ICONSTOP);
        return kServiceNotOpened;
    }
    handles.service.reset(sys().OpenServiceW(handles.manager.get(), service.c_str(), rights));
    if (!handles.service) {
        // A service refused to this account, or gone: the reason, never a bare beep.
        ShowFailure(verb, service, machine, fw::ErrorText(svcquery::LastError()), MB_ICONSTOP);
        return kServiceRefused;
    }
    SERVICE_STATUS status{};
    // An unread status shows no message here; the caller's beep is the only sign. The handles stay
    // open on this path until the caller closes them.
    if (!sys().QueryServiceStatus(handles.service.get(), &status)) return kServiceNotOpened;
    return static_cast<int>(status.dwCurrentState);
}

// The default branch stands for kContinue, so a new ServiceOperation value needs its own case or
// it would run as a continue.
const Operation& OperationOf(ServiceOperation operation) {
    switch (operation) {
    case ServiceOperation::kStart: return kStart;
    case ServiceOperation::kStop: return kStop;
    case ServiceOperation::kPause: return kPause;
    default: return kContinue;
    }
}

}  // namespace

bool RunServiceOperation(const netapi::Machine& machine, const std::wstring& service, ServiceOperation operation) {
    const Operation& op = OperationOf(operation);
    fw::ServiceHandles handles;
    int state = OpenServiceForControl(machine, service, op.rights, handles, op.verb);
    if (!Accepts(op, state)) {
        // Reached for a wrong state as well as for a failed open: starting a service that is
        // already running only beeps, and nothing is sent to it.
        if (state != kServiceRefused) sys().MessageBeep(MB_OK);
        handles.Close();
        return false;
    }
    SERVICE_STATUS status{};
    // SERVICE_CONTROL_STOP is 1, which leaves 0 free to mark the start, the one operation that is
    // not a control code.
    BOOL ok = op.control == 0 ? sys().StartServiceA(handles.service.get(), 0, nullptr)
                            : sys().ControlService(handles.service.get(), op.control, &status);
    bool reload = false;
    if (ok) {
        ShowMessage(IDS_OPERATION_DONE, 0);
        reload = true;
    } else {
        // Read before any message box, since later system calls may replace the last error.
        DWORD reason = svcquery::LastError();
        const Refusal& refusal = RefusalFor(op, reason);
        switch (refusal.shown) {
        case Refusal::kNothing: break;
        case Refusal::kNotice: ShowMessage(refusal.message, refusal.icon); break;
        case Refusal::kReason: ShowFailure(op.verb, service, machine, fw::LoadString(refusal.message), refusal.icon); break;
        case Refusal::kSystemReason: ShowFailure(op.verb, service, machine, fw::ErrorText(reason), refusal.icon); break;
        }
        reload = refusal.reload;
    }
    handles.Close();
    return reload;
}

bool RemoveService(const netapi::Machine& machine, const std::wstring& service) {
    const std::wstring question =
        L"Are you sure you want to remove service " + service + L" on " + machine.Shown() + L" ?";
    // No is the default button, so pressing Enter at once removes nothing.
    if (fw::AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
    fw::ServiceHandles handles;
    // Any state that could be read will do here, unlike the other operations: a stopped service is
    // removed too.
    if (int state = OpenServiceForControl(machine, service, kRemoveRights, handles, "remove"); state < 0) {
        handles.Close();
        if (state == kServiceNotOpened) sys().MessageBeep(MB_OK);
        return false;
    }
    SERVICE_STATUS status{};
    bool stillStopping = false;
    // A refused stop is not reported. A service that is already stopped refuses it, and the code
    // goes straight on to the deletion.
    if (sys().ControlService(handles.service.get(), SERVICE_CONTROL_STOP, &status)) {
        // Wait for the stop, 100 ms at a time, for at most kStopWaitSteps steps.
        int steps = 0;
        // Sleeps before each query, so even a quick stop costs one step; a stop that takes two
        // seconds ends the loop after about 20.
        do {
            sys().Sleep(100);
            ++steps;
            if (!sys().QueryServiceStatus(handles.service.get(), &status)) break;
        } while (status.dwCurrentState == SERVICE_STOP_PENDING && steps < kStopWaitSteps);
        // Both tests are needed: a query that fails early leaves SERVICE_STOP_PENDING in status
        // with steps to spare, and that case goes on to the deletion instead of counting as a
        // timeout.
        stillStopping = status.dwCurrentState == SERVICE_STOP_PENDING && steps >= kStopWaitSteps;
    }
    bool reload = false;
    // After a timeout the service is not deleted, but the stop was accepted, so the list is
    // reloaded to show its new state.
    if (stillStopping) {
        ShowFailure("remove", service, machine, kStillStopping, 0);
        reload = true;
    } else if (sys().DeleteService(handles.service.get())) {
        fw::AppMessageBox(kRemoved, MB_OK);
        reload = true;
    } else if (DWORD reason = svcquery::LastError(); reason == ERROR_DEPENDENT_SERVICES_RUNNING) {
        ShowMessage(IDS_DEPENDENTS_RUNNING, 0);
        reload = true;
    } else {
        ShowFailure("remove", service, machine, fw::ErrorText(reason), MB_ICONSTOP);
    }
    handles.Close();
    return reload;
}
