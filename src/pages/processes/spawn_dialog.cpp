#include "pages/processes/spawn_dialog.h"

#include "framework/error_text.h"
#include "framework/ui.h"
#include "pages/processes/process_ops.h"
#include "res/resource.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char kEmptyCommand[] = "The Command line field is empty: type the program to start and its arguments.";
constexpr char kProgramFilter[] = "Programs\0*.exe;*.com;*.bat;*.cmd\0All files\0*.*\0";

bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Places the dialog over the middle of its owner, inside the owner's monitor.
void CentreOnOwner(HWND dialog) {
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    if (!owner) return;
    RECT outer{}, self{};
    ::GetWindowRect(owner, &outer);
    ::GetWindowRect(dialog, &self);
    LONG w = self.right - self.left, h = self.bottom - self.top;
    LONG x = (outer.left + outer.right - w) / 2, y = (outer.top + outer.bottom - h) / 2;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoA(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        x = std::max(work.left, std::min(x, work.right - w));
        y = std::max(work.top, std::min(y, work.bottom - h));
    }
    ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CSpawnDlg::CSpawnDlg(std::string machine)
    : WithHandlers(IDD_SPAWN_PROCESS), m_strMachine(std::move(machine)), m_strComputer(ComputerDisplayName(m_strMachine)) {}

bool CSpawnDlg::OnInitDialog() {
    std::string title = "Spawn New Process on " + m_strComputer;
    ::SetWindowTextA(Handle(), title.c_str());
    // The file dialog browses this computer's files only.
    ::EnableWindow(Item(IDC_SPAWN_BROWSE), IsLocalComputer(m_strMachine));
    CentreOnOwner(Handle());
    return true;
}

void CSpawnDlg::OnOK() {
    std::string command = ItemText(IDC_SPAWN_COMMAND), folder = ItemText(IDC_SPAWN_FOLDER);
    if (Blank(command)) {
        fw::AppMessageBox(kEmptyCommand, MB_OK);
        ::SetFocus(Item(IDC_SPAWN_COMMAND));
        return;
    }
    ProcessOutcome outcome = StartProcess(m_strMachine, command, Blank(folder) ? std::string() : folder, m_nProcessId);
    if (outcome.kind == ProcessOutcome::kDone) {
        EndDialog(IDOK);
        return;
    }
    fw::AppMessageBox("Unable to start " + command + " on " + m_strComputer + ":\n" + fw::SystemErrorText(outcome.error),
                      MB_OK | MB_ICONSTOP);
    ::SetFocus(Item(IDC_SPAWN_COMMAND));
}

void CSpawnDlg::OnBrowse() {
    char file[MAX_PATH] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Handle();
    dialog.lpstrFilter = kProgramFilter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrTitle = "Browse";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!sys().GetOpenFileNameA(&dialog)) return;
    std::string chosen = file;
    // A path with spaces is quoted, so that the command line names that file.
    if (chosen.find(' ') != std::string::npos) chosen = "\"" + chosen + "\"";
    SetItemText(IDC_SPAWN_COMMAND, chosen);
    ::SetFocus(Item(IDC_SPAWN_COMMAND));
}

fw::HandlerTable<CSpawnDlg> CSpawnDlg::Handlers() {
    static constexpr fw::Handler<CSpawnDlg> rows[] = {
        fw::OnControl<&CSpawnDlg::OnBrowse>(IDC_SPAWN_BROWSE),
    };
    return rows;
}
