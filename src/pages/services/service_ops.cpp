#include "pages/services/service_ops.h"

#include "framework/error_text.h"
#include "framework/modal_work.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "seam/handle.h"
#include "pages/services/service_query.h"
#include "netapi/machine_name.h"
#include "res/resource.h"

namespace {

constexpr char kConnectFailed[] = "Failed to connect service control manager: ";
constexpr char kRemoved[] = "Service is removed successfully";
constexpr char kStillStopping[] = "The service is still stopping; remove it once it has stopped.";

void ShowMessage(UINT id, UINT icon) { fw::AppMessageBox(fw::LoadString(id), MB_OK | icon); }

// "Unable to start Alerter on ALPHA:", then the reason.
void ShowFailure(const char* verb, const std::wstring& service, const std::wstring& machine, const std::string& reason,
                  UINT icon) {
    fw::AppMessageBox(L"Unable to " + fw::Widen(verb) + L" " + service + L" on " + netapi::ShownComputerName(machine) +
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

struct Operation {
    const char* verb;
    const char* doing;  // "Starting": what the progress dialog says
    DWORD required[2];  // accepted states; 0 ends the list
    DWORD control;      // 0 for a start
    DWORD rights;       // what the service's handle is opened with
    Refusal refusals[3];
};

constexpr Operation kStart{"start", "Starting", {SERVICE_STOPPED, 0}, 0, kStartRights,
                           {{ERROR_SERVICE_ALREADY_RUNNING, Refusal::kNothing, 0, 0, true},
                            {0, Refusal::kSystemReason, 0, MB_ICONSTOP, false}}};
constexpr Operation kStop{"stop", "Stopping", {SERVICE_RUNNING, SERVICE_PAUSED}, SERVICE_CONTROL_STOP, kStopRights,
                          {{ERROR_DEPENDENT_SERVICES_RUNNING, Refusal::kNotice, IDS_DEPENDENTS_RUNNING, 0, true},
                           {ERROR_INVALID_SERVICE_CONTROL, Refusal::kReason, IDS_INVALID_CONTROL, MB_ICONSTOP, false},
                           {0, Refusal::kSystemReason, 0, MB_ICONSTOP, false}}};
constexpr Operation kPause{"pause", "Pausing", {SERVICE_RUNNING, 0}, SERVICE_CONTROL_PAUSE, kPauseContinueRights,
                           {{ERROR_INVALID_SERVICE_CONTROL, Refusal::kReason, IDS_INVALID_CONTROL, MB_ICONSTOP, false},
                            {0, Refusal::kSystemReason, 0, MB_ICONSTOP, false}}};
constexpr Operation kContinue{"continue", "Continuing", {SERVICE_PAUSED, 0}, SERVICE_CONTROL_CONTINUE, kPauseContinueRights,
                              {{ERROR_INVALID_SERVICE_CONTROL, Refusal::kReason, IDS_INVALID_CONTROL, MB_ICONSTOP, false},
                               {0, Refusal::kSystemReason, 0, MB_ICONSTOP, false}}};

bool Accepts(const Operation& op, int state) {
    for (DWORD s : op.required) {
        if (s != 0 && static_cast<int>(s) == state) return true;
    }
    return false;
}

const Refusal& RefusalFor(const Operation& op, DWORD reason) {
    for (const Refusal& r : op.refusals) {
        if (r.reason == reason || r.reason == 0) return r;
    }
    return op.refusals[0];
}

// What OpenServiceForControl returns in place of a state: the manager not opened, the
// service refused (both with their reason), or the service's status unread.
constexpr int kNoManager = -1;
constexpr int kServiceRefused = -2;
constexpr int kStateUnread = -3;

// Opens the manager to connect and the service with `rights`; returns the service's state, or
// one of the above with the reason in `error`.
int OpenServiceForControl(const std::wstring& machine, const std::wstring& service, DWORD rights,
                          fw::ServiceHandles& handles, DWORD& error) {
    handles.Close();
    error = 0;
    handles.manager.reset(sys().OpenSCManagerW(machine.c_str(), nullptr, SC_MANAGER_CONNECT));
    if (!handles.manager) {
        error = svcquery::LastError();
        return kNoManager;
    }
    handles.service.reset(sys().OpenServiceW(handles.manager.get(), service.c_str(), rights));
    if (!handles.service) {
        error = svcquery::LastError();
        return kServiceRefused;
    }
    SERVICE_STATUS status{};
    if (!sys().QueryServiceStatus(handles.service.get(), &status)) return kStateUnread;
    return static_cast<int>(status.dwCurrentState);
}

// Says why the service could not be opened: the manager's failure (then the default beep), or
// the service refused to this account, or gone (its reason, never a bare beep); a status that
// could not be read only beeps.
void ShowNotOpened(const char* verb, const std::wstring& service, const std::wstring& machine, int state, DWORD error) {
    if (state == kNoManager) ShowFailure(verb, service, machine, kConnectFailed + fw::ErrorText(error), MB_ICONSTOP);
    else if (state == kServiceRefused) ShowFailure(verb, service, machine, fw::ErrorText(error), MB_ICONSTOP);
    if (state != kServiceRefused) sys().MessageBeep(MB_OK);
}

const Operation& OperationOf(ServiceOperation operation) {
    switch (operation) {
    case ServiceOperation::kStart: return kStart;
    case ServiceOperation::kStop: return kStop;
    case ServiceOperation::kPause: return kPause;
    default: return kContinue;
    }
}

// "Starting Alerter on ALPHA…": what the progress dialog says.
std::wstring Doing(const char* doing, const std::wstring& service, const std::wstring& machine) {
    return fw::Widen(doing) + L" " + service + L" on " + netapi::ShownComputerName(machine) + L"\u2026";
}

// What an operation met on the machine: the service's state when it was opened (or why not),
// whether the start or the control succeeded, and the reason of a failure.
struct ControlOutcome {
    int state;
    bool done;
    DWORD error;
};

// The machine's part of an operation, on the worker: the service in a state the operation
// accepts, then the start or the control.
ControlOutcome Control(const std::wstring& machine, const std::wstring& service, const Operation& op) {
    fw::ServiceHandles handles;
    ControlOutcome out{0, false, 0};
    out.state = OpenServiceForControl(machine, service, op.rights, handles, out.error);
    if (!Accepts(op, out.state)) return out;
    SERVICE_STATUS status{};
    out.done = op.control == 0 ? sys().StartServiceA(handles.service.get(), 0, nullptr)
                               : sys().ControlService(handles.service.get(), op.control, &status);
    if (!out.done) out.error = svcquery::LastError();
    return out;
}

// What removing a service met on the machine.
struct RemoveOutcome {
    int state;  // below 0: not opened (OpenServiceForControl)
    enum Kind { kStillStopping, kRemoved, kRefused } kind;
    DWORD error;
};

// The machine's part of a removal, on the worker: a stop and the wait for it, then the deletion.
RemoveOutcome Remove(const std::wstring& machine, const std::wstring& service) {
    fw::ServiceHandles handles;
    RemoveOutcome out{0, RemoveOutcome::kRefused, 0};
    out.state = OpenServiceForControl(machine, service, kRemoveRights, handles, out.error);
    if (out.state < 0) return out;
    SERVICE_STATUS status{};
    if (sys().ControlService(handles.service.get(), SERVICE_CONTROL_STOP, &status)) {
        // Wait for the stop, 100 ms at a time, for at most kStopWaitSteps steps.
        int steps = 0;
        do {
            sys().Sleep(100);
            ++steps;
            if (!sys().QueryServiceStatus(handles.service.get(), &status)) break;
        } while (status.dwCurrentState == SERVICE_STOP_PENDING && steps < kStopWaitSteps);
        if (status.dwCurrentState == SERVICE_STOP_PENDING && steps >= kStopWaitSteps) {
            out.kind = RemoveOutcome::kStillStopping;
            return out;
        }
    }
    if (sys().DeleteService(handles.service.get())) {
        out.kind = RemoveOutcome::kRemoved;
    } else {
        out.error = svcquery::LastError();
    }
    return out;
}

}  // namespace

bool RunServiceOperation(HWND owner, const netapi::Machine& target, const std::wstring& service,
                         ServiceOperation operation) {
    const std::wstring machine = target.Server();
    const Operation& op = OperationOf(operation);
    std::optional<ControlOutcome> outcome = fw::RunModal(owner, Doing(op.doing, service, machine),
                                                         [machine, service, &op] { return Control(machine, service, op); });
    // A wait given up reads the list again: the operation may still take place.
    if (!outcome) return true;
    if (outcome->state < 0) {
        ShowNotOpened(op.verb, service, machine, outcome->state, outcome->error);
        return false;
    }
    if (!Accepts(op, outcome->state)) {
        sys().MessageBeep(MB_OK);
        return false;
    }
    if (outcome->done) {
        ShowMessage(IDS_OPERATION_DONE, 0);
        return true;
    }
    const Refusal& refusal = RefusalFor(op, outcome->error);
    switch (refusal.shown) {
    case Refusal::kNothing: break;
    case Refusal::kNotice: ShowMessage(refusal.message, refusal.icon); break;
    case Refusal::kReason: ShowFailure(op.verb, service, machine, fw::LoadString(refusal.message), refusal.icon); break;
    case Refusal::kSystemReason: ShowFailure(op.verb, service, machine, fw::ErrorText(outcome->error), refusal.icon); break;
    }
    return refusal.reload;
}

bool RemoveService(HWND owner, const netapi::Machine& target, const std::wstring& service) {
    const std::wstring machine = target.Server();
    const std::wstring question =
        L"Are you sure you want to remove service " + service + L" on " + netapi::ShownComputerName(machine) + L" ?";
    if (fw::AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
    std::optional<RemoveOutcome> outcome = fw::RunModal(owner, Doing("Removing", service, machine),
                                                        [machine, service] { return Remove(machine, service); });
    // A wait given up reads the list again: the removal may still take place.
    if (!outcome) return true;
    if (outcome->state < 0) {
        ShowNotOpened("remove", service, machine, outcome->state, outcome->error);
        return false;
    }
    switch (outcome->kind) {
    case RemoveOutcome::kStillStopping: ShowFailure("remove", service, machine, kStillStopping, 0); return true;
    case RemoveOutcome::kRemoved: fw::AppMessageBox(kRemoved, MB_OK); return true;
    case RemoveOutcome::kRefused: break;
    }
    if (outcome->error == ERROR_DEPENDENT_SERVICES_RUNNING) {
        ShowMessage(IDS_DEPENDENTS_RUNNING, 0);
        return true;
    }
    ShowFailure("remove", service, machine, fw::ErrorText(outcome->error), MB_ICONSTOP);
    return false;
}
