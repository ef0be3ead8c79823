#include "app/connect_as.h"

#include "app/connect_as_dialog.h"
#include "framework/error_text.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "netapi/machine_name.h"
#include "pages/session_accounts.h"
#include "res/resource.h"

#include <memory>

namespace {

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

// Ends the session; one already gone (ended outside Zorbel) leaves nothing to end.
DWORD EndSession(const std::wstring& machine) {
    DWORD error = sys().WNetCancelConnection2W(sessions::SessionShare(machine).c_str(), 0, TRUE);
    if (error != NO_ERROR && error != ERROR_NOT_CONNECTED) return error;
    sessions::Forget(machine);
    return NO_ERROR;
}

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
        fw::WaitCursor wait;
        // The system keeps one account per computer: Zorbel's earlier session goes first.
        if (sessions::Find(target)) {
            if (DWORD error = EndSession(target)) {
                ReportEndFailed(target, error);
                return false;
            }
        }
        if (DWORD error = MakeSession(target, user, password)) {
            ReportConnectFailed(computer, user, error);
            return false;
        }
        auto kept = std::make_unique<CSecretText>();
        kept->Assign(password.c_str());
        sessions::Remember(target, user, std::move(kept));
        return true;
    });
    return dialog.DoModal(owner) == IDOK;
}

void DisconnectAs(const std::wstring& machine) {
    std::wstring target = SessionMachine(machine);
    if (!sessions::Find(target)) return;
    fw::WaitCursor wait;
    if (DWORD error = EndSession(target)) ReportEndFailed(target, error);
}

void EndAllSessions() {
    for (const std::wstring& machine : sessions::Machines()) {
        // As the program ends nobody is left to tell; the system ends the session with the logon.
        if (EndSession(machine) != NO_ERROR) sessions::Forget(machine);
    }
}
