#include "pages/processes/process_commands.h"

#include "framework/error_text.h"
#include "framework/ui.h"
#include "pages/processes/process_ops.h"
#include "pages/processes/spawn_dialog.h"
#include "pages/selection_keeper.h"

#include <cstdlib>

namespace {

// The id of a row's "%5d" text; false for a text that is not one.
bool ParseId(const std::string& text, int& id) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < 0 || value > 0x7FFFFFFF) return false;
    id = static_cast<int>(value);
    return true;
}

void SelectProcessRow(CProcessCtrl& page, DWORD id) {
    for (int row = 0; row < page.Count(); ++row) {
        int rowId = 0;
        if (!ParseId(page.Text(row, 1), rowId) || static_cast<DWORD>(rowId) != id) continue;
        LVITEMA state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        page.Send(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        page.Send(LVM_ENSUREVISIBLE, row, FALSE);
        ::SetFocus(page.Handle());  // so that the selection shows, and Delete acts on it
        return;
    }
}

}  // namespace

void KillSelectedProcess(CProcessCtrl& page, const std::string& machine) {
    int row = page.Selected();
    int id = 0;
    if (row < 0 || !ParseId(page.Text(row, 1), id)) {
        sys().MessageBeep(MB_OK);
        return;
    }
    const std::string name = page.Text(row, 0);
    const std::string process = name + " (" + std::to_string(id) + ")";
    const std::string computer = ComputerDisplayName(machine);
    if (fw::AppMessageBox("Do you want to end process " + process + " on " + computer + "?",
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    ProcessOutcome outcome = EndProcess(machine, id, name);
    switch (outcome.kind) {
    case ProcessOutcome::kDone: ReloadKeepingPlace(page, machine); break;
    case ProcessOutcome::kFailed:
        fw::AppMessageBox("Unable to end process " + process + " on " + computer + ":\n" +
                              fw::SystemErrorText(outcome.error),
                          MB_OK | MB_ICONSTOP);
        break;
    case ProcessOutcome::kOtherProcess:
        fw::AppMessageBox("Process ID " + std::to_string(id) + " on " + computer + " now belongs to " +
                              outcome.otherName + ", not " + name +
                              ": the list is out of date and nothing was ended.\nRefresh the page and try again.",
                          MB_OK);
        break;
    case ProcessOutcome::kEnded:
        // Nothing to end: the page shows the processes as they are now.
        fw::AppMessageBox("Process " + process + " on " + computer + " has already ended.", MB_OK);
        ReloadKeepingPlace(page, machine);
        break;
    }
}

void SpawnNewProcess(CProcessCtrl& page, const std::string& machine, HWND owner) {
    CSpawnDlg dialog(machine);
    if (dialog.DoModal(owner) != IDOK) return;
    page.LoadForMachine(machine);
    SelectProcessRow(page, dialog.ProcessId());
}
