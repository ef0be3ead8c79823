/*
 * Carries out the two commands that change a machine's processes and brings the list up to date
 * afterwards. Ending a process takes the id and name from the selected row, asks, does the work
 * behind a modal wait and then reloads or explains, depending on the outcome. Starting one leaves
 * the work to the dialog, then loads the list again and selects the new row once the rows are in
 * place.
 */
#include "pages/processes/process_commands.h"

#include "framework/error_text.h"
#include "framework/modal_work.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/processes/process_ops.h"
#include "pages/processes/spawn_dialog.h"
#include "pages/selection_keeper.h"

namespace {

// Selects the first row with this id. When none has it, perhaps because the process has already
// gone, selection and focus stay as they are.
void SelectProcessRow(CProcessCtrl& page, DWORD id) {
    for (int row = 0; row < page.Count(); ++row) {
        const auto* record = page.Record<const CProcessItem>(row);
        if (!record || static_cast<DWORD>(record->m_nId) != id) continue;
        LVITEMW state{};
        // The mask names the bits to change and the state gives their new values, so both need the
        // same flags.
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        page.Send(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        page.Send(LVM_ENSUREVISIBLE, row, FALSE);
        ::SetFocus(page.Handle());  // so that the selection shows, and Delete acts on it
        return;
    }
}

}  // namespace

void KillSelectedProcess(CProcessCtrl& page, const netapi::Machine& machine) {
    int row = page.Selected();
    const auto* record = row < 0 ? nullptr : page.Record<const CProcessItem>(row);
    if (!record) {
        sys().MessageBeep(MB_OK);
        return;
    }
    // Copied out of the row's record, because messages still run during the question and the wait,
    // and a load arriving then can replace the rows.
    const int id = record->m_nId;
    const std::wstring name = record->m_strName;
    const std::wstring process = name + L" (" + std::to_wstring(id) + L")";
    const std::wstring computer = machine.Shown();
    // No is the default button, so a stray Enter ends nothing.
    if (fw::AppMessageBox(L"Do you want to end process " + process + L" on " + computer + L"?",
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    // The work captures its values by copy, so it does not depend on this function's variables if
    // the wait is given up. The name goes with the id because an id can pass to another process,
    // which comes back as kOtherProcess.
    std::optional<ProcessOutcome> ended =
        fw::RunModal(page.Handle(), L"Ending process " + process + L" on " + computer + L"\u2026",
                     [machine, id, name] { return EndProcess(machine, id, name); });
    if (!ended) {
        // The wait was given up: the process may end all the same.
        ReloadKeepingPlace(page, machine);
        return;
    }
    const ProcessOutcome& outcome = *ended;
    switch (outcome.kind) {
    case ProcessOutcome::kDone: ReloadKeepingPlace(page, machine); break;
    case ProcessOutcome::kFailed:
        fw::AppMessageBox(L"Unable to end process " + process + L" on " + computer + L":\n" +
                              fw::Widen(fw::SystemErrorText(outcome.error)),
                          MB_OK | MB_ICONSTOP);
        break;
    case ProcessOutcome::kOtherProcess:
        fw::AppMessageBox(L"Process ID " + std::to_wstring(id) + L" on " + computer + L" now belongs to " +
                              outcome.otherName + L", not " + name +
                              L": the list is out of date and nothing was ended.\nRefresh the page and try again.",
                          MB_OK);
        break;
    case ProcessOutcome::kEnded:
        // Nothing to end: the page shows the processes as they are now.
        fw::AppMessageBox(L"Process " + process + L" on " + computer + L" has already ended.", MB_OK);
        ReloadKeepingPlace(page, machine);
        break;
    }
}

void SpawnNewProcess(CProcessCtrl& page, const netapi::Machine& machine, HWND owner) {
    CSpawnDlg dialog(machine);
    if (dialog.DoModal(owner) != IDOK) return;
    // None when the wait for the start was given up (no process the program starts has id 0).
    const DWORD started = dialog.ProcessId();
    // The selection has to wait for the callback: the new process has no row until the fill has
    // run. If another load supersedes this one, the callback is dropped and nothing is selected.
    page.StartLoad(machine, [&page, started] {
        if (started != 0) SelectProcessRow(page, started);
    });
}
