#include "pages/info/shutdown.h"

#include "framework/modal_work.h"
#include "framework/privilege.h"
#include "framework/error_text.h"
#include "seam/handle.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "netapi/machine_name.h"
#include "res/resource.h"

namespace {

constexpr DWORD kTimeoutSeconds = 10;

// The failure to `what` ("restart ALPHA"): the permissions text for a refusal, else the system's.
void ShowFailure(const std::wstring& what, DWORD error) {
    std::string reason = error == ERROR_ACCESS_DENIED ? fw::LoadString(IDS_ACCESS_DENIED) : fw::SystemErrorText(error);
    fw::AppMessageBox(L"Unable to " + what + L":\n" + fw::Widen(reason), MB_OK | MB_ICONSTOP);
}

}  // namespace

CShutdownDlg::CShutdownDlg() : fw::Dialog(IDD_SHUTDOWN) {}

bool CShutdownDlg::OnInitDialog() {
    fw::Dialog::OnInitDialog();
    SetTitle(L"Shut Down Windows - [" + netapi::ComputerName(m_strMachine) + L"]");
    CheckRadio(IDC_SHUTDOWN_OPT, IDC_LOGOFF_OPT, IDC_SHUTDOWN_OPT);
    return true;
}

void CShutdownDlg::OnOK() {
    UINT question;
    BOOL reboot;
    if (IsChecked(IDC_SHUTDOWN_OPT)) {
        question = IDS_CONFIRM_SHUTDOWN;
        reboot = FALSE;
    } else if (IsChecked(IDC_RESTART_OPT)) {
        question = IDS_CONFIRM_RESTART;
        reboot = TRUE;
    } else {
        EndDialog(IDOK);
        return;
    }
    const std::wstring computer = netapi::ComputerName(m_strMachine);
    std::wstring confirmation = fw::Widen(fw::LoadString(question)) + computer;
    EndDialog(IDOK);
    if (fw::AppMessageBox(confirmation, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    std::wstring message = fw::Widen(fw::LoadString(IDS_SHUTDOWN_MESSAGE));
    const bool local = fw::EqualsNoCase(netapi::LocalComputerName(), computer);
    const std::wstring shown = netapi::ShownComputerName(m_strMachine);
    // The shutdown of this computer needs the privilege enabled in the program's token first.
    struct Outcome {
        enum Kind { kNoPrivilege, kStarted, kFailed } kind;
        DWORD error;
    };
    std::optional<Outcome> outcome =
        fw::RunModal(::GetWindow(Handle(), GW_OWNER), (reboot ? L"Restarting " : L"Shutting down ") + shown + L"\u2026",
                     [machine = m_strMachine, message, local, reboot]() mutable {
                         if (local && !fw::EnabledPrivilege("SeShutdownPrivilege", fw::EnabledPrivilege::kForGood)) {
                             return Outcome{Outcome::kNoPrivilege, 0};
                         }
                         // The call takes writable strings.
                         if (sys().InitiateSystemShutdownW(&machine[0], &message[0], kTimeoutSeconds, TRUE, reboot)) {
                             return Outcome{Outcome::kStarted, 0};
                         }
                         return Outcome{Outcome::kFailed, sys().GetLastError()};
                     });
    if (!outcome || outcome->kind == Outcome::kNoPrivilege) return;
    if (outcome->kind == Outcome::kStarted) {
        fw::AppMessageBox(fw::LoadString(IDS_SHUTDOWN_STARTED), MB_OK);
    } else {
        ShowFailure((reboot ? L"restart " : L"shut down ") + shown, outcome->error);
    }
}

void ShowShutdownDialog(HWND owner, const std::wstring& machine) {
    CShutdownDlg dialog;
    dialog.m_strMachine = machine;
    dialog.DoModal(owner);
}

void AbortShutdown(HWND owner, const std::wstring& machine) {
    const std::wstring computer = netapi::ShownComputerName(machine);
    // Whether it was aborted, and the system's reason when not.
    std::optional<std::pair<BOOL, DWORD>> aborted =
        fw::RunModal(owner, L"Aborting the shutdown of " + computer + L"\u2026", [target = machine]() mutable {
            // The call takes a writable string.
            BOOL ok = sys().AbortSystemShutdownW(&target[0]);
            return std::make_pair(ok, ok ? DWORD{0} : sys().GetLastError());
        });
    if (!aborted) return;
    DWORD error = aborted->second;
    if (aborted->first) {
        fw::AppMessageBox(fw::LoadString(IDS_SHUTDOWN_ABORTED), MB_OK);
        return;
    }
    if (error == ERROR_NO_SHUTDOWN_IN_PROGRESS) {
        fw::AppMessageBox(fw::FormatString2(IDS_NO_SHUTDOWN_PENDING, computer, std::wstring()), MB_OK | MB_ICONSTOP);
        return;
    }
    ShowFailure(L"abort the system shutdown of " + computer, error);
}
