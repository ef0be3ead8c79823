/*
 * Lists a machine's services with their state texts and turns clicks, keys and menu choices into
 * commands or operations on one row. The background load and the direct one both end in Fill,
 * which swaps the rows and keeps the read's outcome. Each row's record holds the key name; an
 * operation copies it from the selected row, runs, and reloads the list only when it answers true.
 * The context menu is chosen from the state text in the row, not from a fresh query, so it is as
 * old as the last read.
 */
#include "pages/services/service_ctrl.h"

#include "seam/handle.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/context_menu.h"
#include "pages/selection_keeper.h"
#include "netapi/netapi.h"
#include "res/resource.h"


namespace {

constexpr int kServiceImage = 3;

// The selected service's key name; with none selected, the beep and the message that one must be.
bool SelectedOrSaid(CServiceCtrl& page, std::wstring& service) {
    // GetSelectedService has already beeped when it answers false, so only the message is added
    // here.
    if (page.GetSelectedService(service)) return true;
    fw::AppMessageBox(fw::LoadString(IDS_SELECT_SERVICE), MB_OK | MB_ICONSTOP);
    return false;
}

}  // namespace

// Gives a pointer into the record, not a copy, so it holds only while the record lives; an index
// outside 0 to 2 gives null.
const std::wstring* CServiceItem::Column(int index) const {
    switch (index) {
    case 0: return &m_strName;
    case 1: return &m_strDisplayName;
    case 2: return &m_strStatus;
    default: return nullptr;
    }
}

// ShowContextMenu compares the row's text with "Stopped", "Running" and "Paused": rewording one of
// them here alone drops its commands from the menu.
const wchar_t* ServiceStateText(DWORD state) {
    switch (state) {
    case SERVICE_STOPPED: return L"Stopped";
    case SERVICE_START_PENDING: return L"Starting";
    case SERVICE_STOP_PENDING: return L"Stopping";
    case SERVICE_RUNNING: return L"Running";
    case SERVICE_CONTINUE_PENDING: return L"Continue pennding";
    case SERVICE_PAUSE_PENDING: return L"Pause pending";
    case SERVICE_PAUSED: return L"Paused";
    default: return L"";
    }
}

bool CServiceCtrl::Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id) {
    // The order must match CServiceItem::Column, which supplies the texts by position.
    static constexpr ColumnSpec kColumns[] = {{"Service Name", 125, LVCFMT_LEFT}, {"Display Name", 150, LVCFMT_LEFT}, {"Status", 80, LVCFMT_LEFT}};
    return CreateList(className, style, rect, parent, id, kColumns);
}

void CServiceCtrl::StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded) {
    // The server is copied into the background read, which may outlast the caller's `machine`.
    m_load.Start([server = machine.Server()] { return ReadServices(server, kBatchBytes); },
                 [this](ServiceRead read) { Fill(std::move(read)); }, std::move(loaded));
}

void CServiceCtrl::LoadForMachine(const netapi::Machine& machine) { Fill(ReadServices(machine.Server(), kBatchBytes)); }

void CServiceCtrl::Fill(ServiceRead read) {
    DeleteAllRows(*this);
    CRowBatch rows(3);
    for (ServiceRow& service : read.m_vecRows) {
        auto record = std::make_unique<CServiceItem>();
        record->m_strName = std::move(service.m_strName);
        record->m_strDisplayName = std::move(service.m_strDisplayName);
        record->m_strStatus = ServiceStateText(service.m_dwState);
        rows.Add(std::move(record), kServiceImage);
    }
    // The names were moved into the records above, so what is left is spent and goes before the
    // list fills.
    read.m_vecRows.clear();
    rows.AddTo(*this);
    // Rows keep the order of the read when the manager could not be opened or the view is not
    // Details.
    if (read.m_bManagerOpened && m_ctxPage.state.m_nViewStyle == ViewStyle::Details) SortItems(CompareServices, 0);
    m_outcome = read.m_outcome;
}

bool CServiceCtrl::GetSelectedService(std::wstring& name) {
    int row = Selected();
    // No selection and a row without a record take the same way out: a beep and false.
    const auto* record = row < 0 ? nullptr : Record<const CServiceItem>(row);
    if (!record) {
        sys().MessageBeep(MB_OK);
        return false;
    }
    name = record->m_strName;
    return true;
}

bool CServiceCtrl::SelectService(const std::wstring& name) {
    int row = -1;
    // Stops at the first row whose key name matches exactly, case included; finding none leaves
    // the selection untouched.
    for (int i = 0; i < Count() && row < 0; ++i) {
        const auto* record = Record<const CServiceItem>(i);
        if (record && record->m_strName == name) row = i;
    }
    if (row < 0) return false;
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    // Item -1 means all items: with the mask set and the state zero, this clears the whole
    // selection before one row is selected.
    Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    Send(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    return true;
}

void CServiceCtrl::RunOnSelection(ServiceOperation operation, const netapi::Machine& machine) {
    std::wstring service;
    if (!SelectedOrSaid(*this, service)) return;
    if (RunServiceOperation(Handle(), machine, service, operation)) ReloadKeepingPlace(*this, machine);
}

void CServiceCtrl::RemoveSelection(const netapi::Machine& machine) {
    std::wstring service;
    if (!SelectedOrSaid(*this, service)) return;
    if (RemoveService(Handle(), machine, service)) ReloadKeepingPlace(*this, machine);
}

LRESULT CServiceCtrl::OnRClick(const NMHDR&) {
    POINT screen;
    int row = RowUnderMessagePos(*this, screen);
    ShowContextMenu(row, screen);
    return 0;
}

void CServiceCtrl::ShowContextMenu(int row, POINT screen) {
    if (row < 0) {
        ShowViewStyleMenu(m_ctxPage.owner.Handle(), screen, "Refresh Services\tCtrl+F5");
        return;
    }
    fw::UniqueMenu popup(::CreatePopupMenu());
    const auto* record = Record<const CServiceItem>(row);
    // A state such as "Starting", or a row with no record, matches no branch below: the menu then
    // holds Remove alone, without the separator.
    const std::wstring state = record ? record->m_strStatus : std::wstring();
    bool matched = true;
    if (state == L"Stopped") {
        ::AppendMenuA(popup.get(), MF_STRING, ID_SERVICE_START, "&Start Service");
    } else if (state == L"Running") {
        ::AppendMenuA(popup.get(), MF_STRING, ID_SERVICE_PAUSE, "&Pause Service");
        ::AppendMenuA(popup.get(), MF_STRING, ID_SERVICE_STOP, "S&top Service");
    } else if (state == L"Paused") {
        ::AppendMenuA(popup.get(), MF_STRING, ID_SERVICE_CONTINUE, "&Continue Service");
        ::AppendMenuA(popup.get(), MF_STRING, ID_SERVICE_STOP, "&Stop Service");
    } else {
        matched = false;
    }
    if (matched) ::AppendMenuA(popup.get(), MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(popup.get(), MF_STRING, ID_SERVICE_REMOVE, "&Remove Service");
    fw::TrackPopup(popup.get(), screen, m_ctxPage.owner.Handle());
}

LRESULT CServiceCtrl::OnDblClick(const NMHDR& nm) {
    // A list's double-click comes with the item it hit.
    if (reinterpret_cast<const NMITEMACTIVATE&>(nm).iItem >= 0) fw::SendCommand(m_ctxPage.owner.Handle(), ID_SERVICE_PROPERTIES);
    return 0;
}

LRESULT CServiceCtrl::OnKeyDown(const NMLVKEYDOWN& key) {
    if (key.wVKey == VK_RETURN && Selected() >= 0) fw::SendCommand(m_ctxPage.owner.Handle(), ID_SERVICE_PROPERTIES);
    return 0;
}

fw::HandlerTable<CServiceCtrl> CServiceCtrl::Handlers() {
    static constexpr fw::Handler<CServiceCtrl> rows[] = {
        fw::OnNotify<NM_RCLICK, &CServiceCtrl::OnRClick>(),
        fw::OnNotify<NM_DBLCLK, &CServiceCtrl::OnDblClick>(),
        fw::OnNotify<LVN_KEYDOWN, &CServiceCtrl::OnKeyDown>(),
    };
    return rows;
}
