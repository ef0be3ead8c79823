#include "app/connect_as.h"

#include "app/connect_as_dialog.h"
#include "framework/app.h"
#include "framework/error_text.h"
#include "framework/modal_work.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "netapi/machine_name.h"
#include "pages/session_accounts.h"
#include "res/resource.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

// How long the program's end waits for its sessions to be ended.
constexpr DWORD kEndWaitMilliseconds = 3000;

// "NAME\user" of ".\user", the computer's own account; any other form as typed.
std::wstring AccountName(const std::wstring& typed, const std::wstring& computer) {
    if (typed.size() > 2 && typed[0] == L'.' && typed[1] == L'\\') return computer + typed.substr(1);
    return typed;
}

DWORD MakeSession(const std::wstring& machine, const std::wstring& user, const CSecretText& password) {
    std::wstring share = sessions::SessionShare(machine);
    NETRESOURCEW resource{};
    resource.dwType = RESOURCETYPE_ANY;
    resource.lpRemoteName = &share[0];
    return sys().WNetAddConnection2W(&resource, password.c_str(), user.c_str(), CONNECT_TEMPORARY);
}

// Ends the session (on a worker); one already gone (ended outside Zorbel) leaves nothing to end.
DWORD CancelSession(const std::wstring& machine) {
    DWORD error = sys().WNetCancelConnection2W(sessions::SessionShare(machine).c_str(), 0, TRUE);
    return error == ERROR_NOT_CONNECTED ? NO_ERROR : error;
}

// Zorbel's earlier session with the computer, if any, ended, then the new one made: the calls
// on a worker while the dialog waits. The password travels in a wiped buffer of its own.
struct SessionChange {
    DWORD endError = NO_ERROR;
    DWORD makeError = NO_ERROR;
};

void ReportEndFailed(const std::wstring& machine, DWORD error) {
    fw::AppMessageBox(fw::FormatString2(IDS_CA_END_FAILED, netapi::ComputerName(machine),
                                        fw::Widen(fw::SystemErrorText(error))) + L".",
                      MB_OK | MB_ICONSTOP);
}

void ReportConnectFailed(const std::wstring& computer, const std::wstring& user, DWORD error) {
    std::wstring text = fw::FormatString2(IDS_CA_FAILED, computer, user) + L"\n" + fw::Widen(fw::SystemErrorText(error)) + L".";
    if (error == ERROR_SESSION_CREDENTIAL_CONFLICT) text += L"\n\n" + fw::FormatString2(IDS_CA_CONFLICT, computer, user);
    fw::AppMessageBox(text, MB_OK | MB_ICONSTOP);
}

}  // namespace

std::wstring SessionMachine(const std::wstring& machine) {
    return machine.empty() ? L"\\\\" + netapi::LocalComputerName() : machine;
}

std::wstring SessionUser(const std::wstring& machine) {
    const sessions::Account* account = sessions::Find(SessionMachine(machine));
    return account ? account->user : std::wstring();
}

bool ConnectAs(HWND owner, const std::wstring& machine) {
    std::wstring target = SessionMachine(machine);
    std::wstring computer = netapi::ComputerName(target);
    CConnectAsDlg dialog(computer, SessionUser(machine), [&](const std::wstring& typed, const CSecretText& password) {
        std::wstring user = AccountName(typed, computer);
        // The system keeps one account per computer: Zorbel's earlier session goes first.
        const bool earlier = sessions::Find(target) != nullptr;
        auto secret = std::make_shared<CSecretText>();
        secret->Assign(password.c_str());
        std::optional<SessionChange> change = fw::RunModal(
            owner, L"Connecting to " + computer + L" as " + user + L"\u2026", [target, user, secret, earlier] {
                SessionChange out;
                if (earlier) out.endError = CancelSession(target);
                if (out.endError == NO_ERROR) out.makeError = MakeSession(target, user, *secret);
                secret->Wipe();
                return out;
            });
        // A wait given up keeps the dialog and what was typed; the session may still be made.
        if (!change) return false;
        if (earlier && change->endError == NO_ERROR) sessions::Forget(target);
        if (change->endError) {
            ReportEndFailed(target, change->endError);
            return false;
        }
        if (change->makeError) {
            ReportConnectFailed(computer, user, change->makeError);
            return false;
        }
        auto kept = std::make_unique<CSecretText>();
        kept->Assign(password.c_str());
        sessions::Remember(target, user, std::move(kept));
        return true;
    });
    return dialog.DoModal(owner) == IDOK;
}

void DisconnectAs(HWND owner, const std::wstring& machine) {
    std::wstring target = SessionMachine(machine);
    if (!sessions::Find(target)) return;
    std::optional<DWORD> error = fw::RunModal(owner, L"Ending the session with " + netapi::ComputerName(target) + L"\u2026",
                                              [target] { return CancelSession(target); });
    if (!error) return;  // given up: the session is still Zorbel's, ended with the program
    if (*error == NO_ERROR) sessions::Forget(target);
    else ReportEndFailed(target, *error);
}

void EndAllSessions() {
    // As the program ends nobody is left to tell; the system ends the session with the logon.
    // The calls go to a worker, and the end waits for them a little, never for a call that
    // does not return.
    const std::vector<std::wstring> machines = sessions::Machines();
    for (const std::wstring& machine : machines) sessions::Forget(machine);
    if (machines.empty()) return;
    auto ended = std::make_shared<fw::Completion>();
    fw::Application::Instance()->Work().Run(fw::Requests().Next(), [machines, ended] {
        for (const std::wstring& machine : machines) CancelSession(machine);
        ended->Signal();
        return true;
    }, [](bool) {});
    ended->Wait(kEndWaitMilliseconds);
}
