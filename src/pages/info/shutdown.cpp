#include "pages/info/shutdown.h"

#include "framework/modal_work.h"
#include "framework/privilege.h"
#include "framework/error_text.h"
#include "seam/handle.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "res/resource.h"

namespace {

constexpr DWORD kTimeoutSeconds = 10;

// The failure to `what` ("restart ALPHA"): the permissions text for a refusal, else the system's.
void ShowFailure(const std::wstring& what, DWORD error) {
    std::string reason = error == ERROR_ACCESS_DENIED ? fw::LoadString(IDS_ACCESS_DENIED) : fw::SystemErrorText(error);
    fw::AppMessageBox(L"Unable to " + what + L":\n" + fw::Widen(reason), MB_OK | MB_ICONSTOP);
}

}  // namespace

CShutdownDlg::CShutdownDlg(const netapi::Machine& machine) : fw::Dialog(IDD_SHUTDOWN), m_machine(machine) {}

bool CShutdownDlg::OnInitDialog() {
    fw::Dialog::OnInitDialog();
    SetTitle(L"Shut Down Windows - [" + m_machine.Name() + L"]");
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
    const std::wstring computer = m_machine.Name();
    std::wstring confirmation = fw::Widen(fw::LoadString(question)) + computer;
    EndDialog(IDOK);
    if (fw::AppMessageBox(confirmation, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    std::wstring message = fw::Widen(fw::LoadString(IDS_SHUTDOWN_MESSAGE));
    const bool local = fw::EqualsNoCase(netapi::LocalComputerName(), computer);
    const std::wstring shown = m_machine.Shown();
    // The shutdown of this computer needs the privilege enabled in the program's token first.
    struct Outcome {
        enum Kind { kNoPrivilege, kStarted, kFailed } kind;
        DWORD error;
    };
    std::optional<Outcome> outcome =
        fw::RunModal(::GetWindow(Handle(), GW_OWNER), (reboot ? L"Restarting " : L"Shutting down ") + shown + L"\u2026",
                     [machine = m_machine.Server(), message, local, reboot]() mutable {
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

void ShowShutdownDialog(HWND owner, const netapi::Machine& machine) {
    CShutdownDlg dialog(machine);
    dialog.DoModal(owner);
}

void AbortShutdown(HWND owner, const netapi::Machine& machine) {
    const std::wstring computer = machine.Shown();
    // Whether it was aborted, and the system's reason when not.
    std::optional<std::pair<BOOL, DWORD>> aborted =
        fw::RunModal(owner, L"Aborting the shutdown of " + computer + L"\u2026", [target = machine.Server()]() mutable {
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
