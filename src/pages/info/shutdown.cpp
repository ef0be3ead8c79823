/*
 * Asks for, confirms and starts a shutdown or restart of a machine, and cancels one that is
 * counting down. The dialog's OnOK does the whole job: it maps the radio button to a question and
 * a reboot flag, closes the dialog, asks for confirmation and only then calls the system. Aborting
 * needs no dialog and reports its result directly. Both paths share ShowFailure for errors.
 */
#include "pages/info/shutdown.h"

#include "framework/privilege.h"
#include "framework/error_text.h"
#include "seam/handle.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "res/resource.h"

namespace {

// The countdown on the target machine, and so the time in which AbortShutdown can still stop it.
constexpr DWORD kTimeoutSeconds = 10;

// The failure to `what` ("restart ALPHA"): the permissions text for a refusal, else the system's.
void ShowFailure(const std::wstring& what, DWORD error) {
    std::string reason = error == ERROR_ACCESS_DENIED ? fw::LoadString(IDS_ACCESS_DENIED) : fw::SystemErrorText(error);
    fw::AppMessageBox(L"Unable to " + what + L":\n" + fw::Widen(reason), MB_OK | MB_ICONSTOP);
}

}  // namespace

// The dialog keeps its own copy of the machine, so the one named in the title is the one acted on.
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
    // The choice has been read from the controls by now, so the dialog can close before the
    // question appears; answering No therefore ends the command and does not lead back to the
    // dialog.
    EndDialog(IDOK);
    // No is the default button, so a stray Enter does not shut a machine down.
    if (fw::AppMessageBox(confirmation, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    std::wstring message = fw::Widen(fw::LoadString(IDS_SHUTDOWN_MESSAGE));
    // Windows shuts down the local computer only for a caller with this privilege enabled. The
    // name test comes first, so the privilege is left alone for a remote target.
    if (fw::EqualsNoCase(netapi::LocalComputerName(), computer) &&
        !fw::EnabledPrivilege("SeShutdownPrivilege", fw::EnabledPrivilege::kForGood)) {
        return;
    }
    std::wstring machine = m_machine.Server();  // the call takes writable strings
    // TRUE forces applications to close, so unsaved work on the target is lost. Success means that
    // the countdown has begun, not that the machine is down.
    if (sys().InitiateSystemShutdownW(&machine[0], &message[0], kTimeoutSeconds, TRUE, reboot)) {
        fw::AppMessageBox(fw::LoadString(IDS_SHUTDOWN_STARTED), MB_OK);
    } else {
        ShowFailure((reboot ? L"restart " : L"shut down ") + m_machine.Shown(), sys().GetLastError());
    }
}

void ShowShutdownDialog(HWND owner, const netapi::Machine& machine) {
    CShutdownDlg dialog(machine);
    dialog.DoModal(owner);
}

void AbortShutdown(const netapi::Machine& machine) {
    std::wstring target = machine.Server();  // the call takes a writable string
    if (sys().AbortSystemShutdownW(&target[0])) {
        fw::AppMessageBox(fw::LoadString(IDS_SHUTDOWN_ABORTED), MB_OK);
        return;
    }
    const std::wstring computer = machine.Shown();
    DWORD error = sys().GetLastError();
    // Nothing to abort is an expected answer and gets its own text instead of the system's error.
    if (error == ERROR_NO_SHUTDOWN_IN_PROGRESS) {
        fw::AppMessageBox(fw::FormatString2(IDS_NO_SHUTDOWN_PENDING, computer, std::wstring()), MB_OK | MB_ICONSTOP);
        return;
    }
    ShowFailure(L"abort the system shutdown of " + computer, error);
}
