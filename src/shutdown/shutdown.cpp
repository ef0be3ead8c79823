#include "shutdown/shutdown.h"

#include "framework/privilege.h"
#include "framework/error_text.h"
#include "framework/handle.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "platform/machine_name.h"
#include "res/resource.h"

namespace {

constexpr DWORD kTimeoutSeconds = 10;

// The failure to `what` ("restart ALPHA"): the permissions text for a refusal, else the system's.
void ShowFailure(const std::string& what, DWORD error) {
    std::string reason = error == ERROR_ACCESS_DENIED ? fw::LoadString(IDS_ACCESS_DENIED) : fw::SystemErrorText(error);
    fw::AppMessageBox("Unable to " + what + ":\n" + reason, MB_OK | MB_ICONSTOP);
}

}  // namespace

CShutdownDlg::CShutdownDlg() : fw::Dialog(IDD_SHUTDOWN) {}

bool CShutdownDlg::OnInitDialog() {
    fw::Dialog::OnInitDialog();
    std::string title = "Shut Down Windows - [" + netapi::ComputerName(m_strMachine) + "]";
    ::SetWindowTextA(Handle(), title.c_str());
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
    const std::string computer = netapi::ComputerName(m_strMachine);
    std::string confirmation = fw::LoadString(question) + computer;
    EndDialog(IDOK);
    if (fw::AppMessageBox(confirmation, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    std::string message = fw::LoadString(IDS_SHUTDOWN_MESSAGE);
    if (fw::EqualsNoCase(netapi::LocalComputerName(), computer) &&
        !fw::EnabledPrivilege("SeShutdownPrivilege", fw::EnabledPrivilege::kForGood)) {
        return;
    }
    std::string machine = m_strMachine;
    if (sys().InitiateSystemShutdownA(&machine[0], &message[0], kTimeoutSeconds, TRUE, reboot)) {
        fw::AppMessageBox(fw::LoadString(IDS_SHUTDOWN_STARTED), MB_OK);
    } else {
        ShowFailure((reboot ? "restart " : "shut down ") + netapi::ShownComputerName(m_strMachine), sys().GetLastError());
    }
}

void ShowShutdownDialog(HWND owner, const std::string& machine) {
    CShutdownDlg dialog;
    dialog.m_strMachine = machine;
    dialog.DoModal(owner);
}

void AbortShutdown(const std::string& machine) {
    std::string target = machine;
    if (sys().AbortSystemShutdownA(&target[0])) {
        fw::AppMessageBox(fw::LoadString(IDS_SHUTDOWN_ABORTED), MB_OK);
        return;
    }
    const std::string computer = netapi::ShownComputerName(machine);
    DWORD error = sys().GetLastError();
    if (error == ERROR_NO_SHUTDOWN_IN_PROGRESS) {
        fw::AppMessageBox(fw::FormatString2(IDS_NO_SHUTDOWN_PENDING, computer, std::string()), MB_OK | MB_ICONSTOP);
        return;
    }
    ShowFailure("abort the system shutdown of " + computer, error);
}
