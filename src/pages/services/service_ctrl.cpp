#include "pages/services/service_ctrl.h"

#include "seam/handle.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/context_menu.h"
#include "pages/selection_keeper.h"
#include "netapi/netapi.h"
#include "res/resource.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

constexpr int kServiceImage = 3;
// A batch that needs more than this is not believed.
constexpr DWORD kLargestBatch = 256 * 1024;

// A NUL-terminated wide string that lies wholly inside [begin, begin + size).
bool InsideBuffer(const wchar_t* text, const BYTE* begin, DWORD size) {
    const BYTE* start = reinterpret_cast<const BYTE*>(text);
    if (!text || start < begin || start >= begin + size) return false;
    return wcsnlen(text, static_cast<size_t>(begin + size - start) / sizeof(wchar_t)) <
           static_cast<size_t>(begin + size - start) / sizeof(wchar_t);
}

// The selected service's key name; with none selected, the beep and the message that one must be.
bool SelectedOrSaid(CServiceCtrl& page, std::wstring& service) {
    if (page.GetSelectedService(service)) return true;
    fw::AppMessageBox(fw::LoadString(IDS_SELECT_SERVICE), MB_OK | MB_ICONSTOP);
    return false;
}

}  // namespace

const std::wstring* CServiceItem::Column(int index) const {
    switch (index) {
    case 0: return &m_strName;
    case 1: return &m_strDisplayName;
    case 2: return &m_strStatus;
    default: return nullptr;
    }
}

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
    static constexpr ColumnSpec kColumns[] = {{"Service Name", 125, LVCFMT_LEFT}, {"Display Name", 150, LVCFMT_LEFT}, {"Status", 80, LVCFMT_LEFT}};
    return CreateList(className, style, rect, parent, id, kColumns);
}

int CServiceCtrl::AddBatch(const BYTE* buffer, DWORD size, DWORD returned, CRowBatch& rows) {
    const auto* entries = reinterpret_cast<const ENUM_SERVICE_STATUSW*>(buffer);
    DWORD fits = size / sizeof(ENUM_SERVICE_STATUSW);
    int usable = 0;
    for (DWORD i = 0; i < returned && i < fits; ++i) {
        const ENUM_SERVICE_STATUSW& e = entries[i];
        if (!InsideBuffer(e.lpServiceName, buffer, size) || !InsideBuffer(e.lpDisplayName, buffer, size)) continue;
        ++usable;
        auto record = std::make_unique<CServiceItem>();
        record->m_strName = e.lpServiceName;
        record->m_strDisplayName = e.lpDisplayName;
        record->m_strStatus = ServiceStateText(e.ServiceStatus.dwCurrentState);
        rows.Add(std::move(record), kServiceImage);
    }
    return usable;
}

void CServiceCtrl::LoadForMachine(const netapi::Machine& machine) {
    DeleteAllRows(*this);
    fw::UniqueServiceHandle manager(sys().OpenSCManagerW(machine.Server().c_str(), nullptr, SC_MANAGER_ENUMERATE_SERVICE));
    if (!manager) {
        sys().MessageBeep(MB_OK);
        return;
    }
    alignas(ENUM_SERVICE_STATUSW) BYTE batch[kBatchBytes];
    std::vector<BYTE> larger;  // only for a batch whose one entry does not fit the fixed buffer
    DWORD resume = 0;
    netapi::EntryGuard guard;
    CRowBatch rows(3);
    for (;;) {
        BYTE* buffer = larger.empty() ? batch : larger.data();
        DWORD size = larger.empty() ? kBatchBytes : static_cast<DWORD>(larger.size());
        DWORD needed = 0, returned = 0, before = resume;
        BOOL ok = sys().EnumServicesStatusW(manager.get(), SERVICE_WIN32, SERVICE_STATE_ALL,
                                            reinterpret_cast<LPENUM_SERVICE_STATUSW>(buffer), size, &needed, &returned,
                                            &resume);
        if (!ok && sys().GetLastError() != ERROR_MORE_DATA) break;
        // A batch that did not move the resume handle on is read again, once, from the same place with
        // room for what it held and what the call asks for: an entry too long for the fixed buffer, or
        // a manager that never moves it (Wine's hands out its first batch again and again).
        if (!ok && resume == before && larger.empty() && needed > 0 && size + needed <= kLargestBatch) {
            larger.assign(size + needed + sizeof(ENUM_SERVICE_STATUSW), 0);
            continue;
        }
        DWORD offered = std::min<DWORD>(returned, size / sizeof(ENUM_SERVICE_STATUSW));
        int usable = AddBatch(buffer, size, guard.Take(offered), rows);
        // A manager that does not move on would hand out the same batch again.
        if (ok || guard.Full() || resume == before) break;
        if (usable > 0) {
            larger.clear();
            continue;
        }
        // Not one entry fit: read the rest once with the size the call asks for, then give up.
        if (!larger.empty() || needed <= size || needed > kLargestBatch) break;
        larger.assign(needed + sizeof(ENUM_SERVICE_STATUSW), 0);
    }
    manager.reset();
    rows.AddTo(*this);
    if (m_ctxPage.state.m_nViewStyle == ViewStyle::Details) SortItems(CompareServices, 0);
}

bool CServiceCtrl::GetSelectedService(std::wstring& name) {
    int row = Selected();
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
    for (int i = 0; i < Count() && row < 0; ++i) {
        const auto* record = Record<const CServiceItem>(i);
        if (record && record->m_strName == name) row = i;
    }
    if (row < 0) return false;
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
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
    if (RunServiceOperation(machine, service, operation)) ReloadKeepingPlace(*this, machine);
}

void CServiceCtrl::RemoveSelection(const netapi::Machine& machine) {
    std::wstring service;
    if (!SelectedOrSaid(*this, service)) return;
    if (RemoveService(machine, service)) ReloadKeepingPlace(*this, machine);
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
