#include "shutdown/shutdown.h"

#include "framework/privilege.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "platform/machine_name.h"
#include "res/resource.h"

namespace {

constexpr DWORD kTimeoutSeconds = 10;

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
        UINT text = sys().GetLastError() == ERROR_ACCESS_DENIED ? IDS_ACCESS_DENIED : IDS_UNKNOWN_ERROR;
        fw::AppMessageBox(fw::LoadString(text), MB_OK | MB_ICONSTOP);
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
    UINT text;
    switch (sys().GetLastError()) {
    case ERROR_ACCESS_DENIED: text = IDS_ACCESS_DENIED; break;
    case ERROR_NO_SHUTDOWN_IN_PROGRESS: text = IDS_NO_SHUTDOWN_PENDING; break;
    default: text = IDS_UNKNOWN_ERROR; break;
    }
    fw::AppMessageBox(fw::LoadString(text), MB_OK | MB_ICONSTOP);
}
