/*
 * Shows a machine's processes as rows of name and id. A load reads on a worker and hands its
 * result to Fill on the window's thread, which replaces the rows and records the outcome and
 * source for the page. LoadForMachine reaches the same Fill directly. Right clicks and the Delete
 * key are turned into the page's menu and the kill command.
 */
#include "pages/processes/process_ctrl.h"

#include "framework/ui.h"
#include "pages/context_menu.h"
#include "res/resource.h"

#include <cwchar>
#include <memory>
#include <new>

namespace {

constexpr int kProcessImage = 4;

}  // namespace

// The indexes match the order of kColumns in Create; null means there is no such column. The
// pointer is good only while the record lives.
const std::wstring* CProcessItem::Column(int index) const {
    switch (index) {
    case 0: return &m_strName;
    case 1: return &m_strId;
    default: return nullptr;
    }
}

bool CProcessCtrl::Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id) {
    static constexpr ColumnSpec kColumns[] = {{"Process Name", 170, LVCFMT_LEFT}, {"Process ID", 70, LVCFMT_RIGHT}};
    return CreateList(className, style, rect, parent, id, kColumns);
}

void CProcessCtrl::StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded) {
    // The worker's part captures just a copy of the server name, not the control. Only the fill
    // uses `this`, and it runs on the window's thread.
    m_load.Start([server = machine.Server()] { return ReadProcesses(server); },
                 [this](ProcessRead read) { Fill(std::move(read)); }, std::move(loaded));
}

// Reads on the calling thread, which waits for the result. It bypasses m_load, so neither Busy nor
// the watch reflects it.
void CProcessCtrl::LoadForMachine(const netapi::Machine& machine) { Fill(ReadProcesses(machine.Server())); }

void CProcessCtrl::Fill(ProcessRead read) {
    // The old rows go even when the read brought nothing, so a failed read leaves an empty list
    // rather than stale processes.
    DeleteAllRows(*this);
    CRowBatch rows(2);
    bool complete = read.m_bComplete;
    try {
        for (const ProcessEntry& entry : read.m_vecEntries) {
            auto record = std::make_unique<CProcessItem>();
            record->m_strName = NameOf(entry);
            wchar_t id[16];
            // Pads to five places: 42 becomes three spaces and "42", while a longer id keeps all
            // its digits. The longest int takes 11 characters, well within the 16. Commands use
            // m_nId, not this text.
            std::swprintf(id, sizeof id / sizeof id[0], L"%5d", entry.id);
            record->m_strId = id;
            record->m_nId = entry.id;
            rows.Add(std::move(record), kProcessImage);
        }
    } catch (const std::bad_alloc&) {
        complete = false;  // memory ran out: the rows made so far are shown, unsorted
    }
    // The rows hold their own copies by now, so the entries' strings are released before the
    // control is filled.
    read.m_vecEntries.clear();
    rows.AddTo(*this);
    if (complete && m_ctxPage.state.m_nViewStyle == ViewStyle::Details) SortItems(CompareProcesses, m_nSortState);
    m_outcome = read.m_outcome;
    m_strSource = std::move(read.m_strSource);
}

LRESULT CProcessCtrl::OnRClick(const NMHDR&) {
    POINT screen;
    // RowUnderMessagePos also sets `screen`, so it must run before the menu is shown. A click on a
    // row opens nothing here.
    if (RowUnderMessagePos(*this, screen) < 0) ShowContextMenu(-1, screen);
    return 0;
}

// The page has no row menu: the keyboard opens the page's one menu at the selected row too.
void CProcessCtrl::ShowContextMenu(int, POINT screen) {
    ShowViewStyleMenu(m_ctxPage.owner.Handle(), screen, "Refresh Processes\tCtrl+F5");
}

// The Delete key asks to end the selected process, as the Kill command does.
LRESULT CProcessCtrl::OnKeyDown(const NMLVKEYDOWN& key) {
    if (key.wVKey == VK_DELETE) {
        // Goes through the top-level window as a command, so the key and the menu end in the same
        // handler and the same question.
        fw::SendCommand(::GetAncestor(Handle(), GA_ROOT), ID_PROCESS_KILL);
    }
    return 0;
}

fw::HandlerTable<CProcessCtrl> CProcessCtrl::Handlers() {
    static constexpr fw::Handler<CProcessCtrl> rows[] = {
        fw::OnNotify<NM_RCLICK, &CProcessCtrl::OnRClick>(),
        fw::OnNotify<LVN_KEYDOWN, &CProcessCtrl::OnKeyDown>(),
    };
    // The rows are static, so the returned table can refer to them after this call.
    return rows;
}
