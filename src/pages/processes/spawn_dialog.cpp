/*
 * Runs the dialog that starts a process. OnOK checks the typed command, has QuoteProgram settle
 * where the program ends, and passes the result to StartProcess, which fills in the id that the
 * caller reads after IDOK. Each failure shows a message and puts the focus back on the command,
 * leaving the dialog open. Browse only fills the command field and starts nothing.
 */
#include "pages/processes/spawn_dialog.h"

#include "framework/error_text.h"
#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/processes/process_ops.h"
#include "pages/program_path.h"
#include "res/resource.h"

#include <utility>

namespace {

constexpr char kEmptyCommand[] = "The Command line field is empty: type the program to start and its arguments.";
constexpr char kUnclearCommand[] =
    "Command line: the command holds a space but names no .exe, .com, .bat or .cmd program; put the program in quotes.";
// Pairs of a label and its patterns, each ended by a null; the literal's own final null makes the
// second one that closes the list.
constexpr char kProgramFilter[] = "Programs\0*.exe;*.com;*.bat;*.cmd\0All files\0*.*\0";

bool Blank(const std::wstring& text) { return text.find_first_not_of(L" \t") == std::wstring::npos; }

}  // namespace

CSpawnDlg::CSpawnDlg(const netapi::Machine& machine)
    : WithHandlers(IDD_SPAWN_PROCESS), m_machine(machine), m_strComputer(machine.Shown()) {}

bool CSpawnDlg::OnInitDialog() {
    SetTitle(L"Spawn New Process on " + m_strComputer);
    // The file dialog browses this computer's files only.
    ::EnableWindow(Item(IDC_SPAWN_BROWSE), m_machine.IsLocal());
    return true;
}

void CSpawnDlg::OnOK() {
    std::wstring command = ItemText(IDC_SPAWN_COMMAND), folder = ItemText(IDC_SPAWN_FOLDER);
    if (Blank(command)) {
        fw::AppMessageBox(kEmptyCommand, MB_OK);
        fw::FocusField(Item(IDC_SPAWN_COMMAND));
        return;
    }
    std::wstring line;
    // `line`, not the typed text, is what gets started and what the failure message shows: C:\My
    // Tools\a.exe /x becomes "C:\My Tools\a.exe" /x.
    if (!QuoteProgram(command, line)) {
        fw::AppMessageBox(kUnclearCommand, MB_OK);
        fw::FocusField(Item(IDC_SPAWN_COMMAND));
        return;
    }
    // A folder of blanks alone counts as none, and an empty one means the machine's default. Any
    // other text is passed on as typed.
    ProcessOutcome outcome = StartProcess(m_machine, line, Blank(folder) ? std::wstring() : folder, m_nProcessId);
    if (outcome.kind == ProcessOutcome::kDone) {
        EndDialog(IDOK);
        return;
    }
    fw::AppMessageBox(L"Unable to start " + line + L" on " + m_strComputer + L":\n" +
                          fw::Widen(fw::SystemErrorText(outcome.error)),
                      MB_OK | MB_ICONSTOP);
    fw::FocusField(Item(IDC_SPAWN_COMMAND));
}

void CSpawnDlg::OnBrowse() {
    // The file dialog is the ANSI one, so the path arrives in the system's code page and is
    // widened afterwards. The empty first character means that no file name is preset.
    char file[MAX_PATH] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Handle();
    dialog.lpstrFilter = kProgramFilter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrTitle = "Browse";
    // OFN_NOCHANGEDIR keeps browsing from changing this program's current folder, which a local
    // process started without a folder would inherit.
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Zero also means that the user cancelled, so it passes without a message and the field keeps
    // its text.
    if (!sys().GetOpenFileNameA(&dialog)) return;
    std::wstring chosen = fw::Widen(file);
    // A path with spaces is quoted, so that the command line names that file.
    if (chosen.find(L' ') != std::wstring::npos) chosen = L"\"" + chosen + L"\"";
    SetItemText(IDC_SPAWN_COMMAND, chosen);
    ::SetFocus(Item(IDC_SPAWN_COMMAND));
}

fw::HandlerTable<CSpawnDlg> CSpawnDlg::Handlers() {
    static constexpr fw::Handler<CSpawnDlg> rows[] = {
        fw::OnControl<&CSpawnDlg::OnBrowse>(IDC_SPAWN_BROWSE),
    };
    return rows;
}
