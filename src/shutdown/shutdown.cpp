/*
 * Starts a shutdown or restart of a chosen computer after a confirmation, and cancels one that is
 * pending. ShowShutdownDialog sets the machine before the dialog runs, because both the title and
 * OnOK read it. The outcome of the system call is reported in a message box, with the last error
 * choosing the text on failure.
 */
#include "shutdown/shutdown.h"

#include "framework/handle.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "platform/machine_name.h"
#include "res/resource.h"

namespace {

// The countdown on the target computer, during which AbortShutdown can still cancel.
constexpr DWORD kTimeoutSeconds = 10;

}  // namespace

CShutdownDlg::CShutdownDlg() : fw::Dialog(IDD_SHUTDOWN) {}

bool CShutdownDlg::OnInitDialog() {
    fw::Dialog::OnInitDialog();
    SetTitle(L"Shut Down Windows - [" + netapi::ComputerName(m_strMachine) + L"]");
    CheckRadio(IDC_SHUTDOWN_OPT, IDC_LOGOFF_OPT, IDC_SHUTDOWN_OPT);
    return true;
}

bool EnableShutdownPrivilege() {
    fw::UniqueToken token;
    if (!sys().OpenProcessToken(::GetCurrentProcess(), TOKEN_ALL_ACCESS, token.put())) return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!sys().LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) return false;
    sys().AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
    // AdjustTokenPrivileges can return success without granting the privilege, reporting
    // ERROR_NOT_ALL_ASSIGNED, so the last error decides and must be read directly after the call.
    return sys().GetLastError() == ERROR_SUCCESS;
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
    // The dialog ends before the question is asked, so answering No does not bring it back. No is
    // also the default button.
    EndDialog(IDOK);
    if (fw::AppMessageBox(confirmation, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    std::wstring message = fw::Widen(fw::LoadString(IDS_SHUTDOWN_MESSAGE));
    // The privilege is enabled in this process's own token, so it is needed only when the target
    // is the local computer.
    if (fw::EqualsNoCase(netapi::LocalComputerName(), computer) && !EnableShutdownPrivilege()) return;
    std::wstring machine = m_strMachine;  // the call takes writable strings
    // The TRUE forces applications closed, so unsaved work on the target can be lost.
    if (sys().InitiateSystemShutdownW(&machine[0], &message[0], kTimeoutSeconds, TRUE, reboot)) {
        fw::AppMessageBox(fw::LoadString(IDS_SHUTDOWN_STARTED), MB_OK);
    } else {
        // The error is read before LoadString runs, since a later system call could replace it.
        UINT text = sys().GetLastError() == ERROR_ACCESS_DENIED ? IDS_ACCESS_DENIED : IDS_UNKNOWN_ERROR;
        fw::AppMessageBox(fw::LoadString(text), MB_OK | MB_ICONSTOP);
    }
}

void ShowShutdownDialog(HWND owner, const std::wstring& machine) {
    CShutdownDlg dialog;
    dialog.m_strMachine = machine;
    dialog.DoModal(owner);
}

void AbortShutdown(const std::wstring& machine) {
    std::wstring target = machine;
    if (sys().AbortSystemShutdownW(&target[0])) {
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
