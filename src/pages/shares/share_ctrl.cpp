/*
 * Shows a machine's shares in a list and turns right-clicks and Alt+Enter into commands for the
 * owner window. A read, started in the background by StartLoad or made on the spot by
 * LoadForMachine, ends in Fill, which replaces the rows and keeps the outcome. Each row carries a
 * CShareItem, from which the columns, the menu and the share commands take the name and type text.
 */
#include "pages/shares/share_ctrl.h"

#include "framework/keyboard.h"
#include "framework/ui.h"
#include "pages/context_menu.h"
#include "netapi/netapi.h"
#include "res/resource.h"

namespace {

constexpr int kFolderImage = 1;
constexpr int kPrinterImage = 5;

}  // namespace

// The pointers lead into the record itself, so they last no longer than the row does. An index
// past 2 gives null.
const std::wstring* CShareItem::Column(int index) const {
    switch (index) {
    case 0: return &m_strName;
    case 1: return &m_strRemark;
    case 2: return &m_strType;
    default: return nullptr;
    }
}

const wchar_t* ShareTypeText(DWORD type) {
    // The cases compare the whole value, so STYPE_SPECIAL needs its own combinations: C$ is
    // STYPE_SPECIAL | STYPE_DISKTREE, "Administrative Share". A further flag, such as
    // STYPE_TEMPORARY on a disk share, matches no case and gives "".
    switch (type) {
    case STYPE_DISKTREE: return L"Disk drive";
    case STYPE_PRINTQ: return L"Print queue";
    case STYPE_DEVICE: return L"Communication device";
    case STYPE_IPC: return L"Interprocess Communication (IPC)";
    case STYPE_SPECIAL | STYPE_DISKTREE: return L"Administrative Share";
    case STYPE_SPECIAL | STYPE_PRINTQ: return L"Print queue";
    case STYPE_SPECIAL | STYPE_DEVICE: return L"Communication device";
    case STYPE_SPECIAL | STYPE_IPC: return L"Interprocess Communication (IPC)";
    default: return L"";
    }
}

bool CShareCtrl::Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id) {
    // The order must agree with the indexes in CShareItem::Column, and the number of columns with
    // the 3 given to CRowBatch in Fill.
    static constexpr ColumnSpec kColumns[] = {{"Share Name", 125, LVCFMT_LEFT}, {"Remarks", 150, LVCFMT_LEFT}, {"Share Type", 80, LVCFMT_LEFT}};
    return CreateList(className, style, rect, parent, id, kColumns);
}

void CShareCtrl::StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded) {
    // The server name and the hidden-share setting are captured by value, so the read doesn't
    // touch the page, and a setting changed meanwhile counts from the next read.
    m_load.Start([server = machine.Server(), showHidden = m_ctxPage.state.m_bShowHidden] {
                     return ReadShares(server, showHidden, kBatchBytes);
                 },
                 [this](ShareRead read) { Fill(std::move(read)); }, std::move(loaded));
}

void CShareCtrl::LoadForMachine(const netapi::Machine& machine) {
    // The caller waits here until the machine has answered.
    Fill(ReadShares(machine.Server(), m_ctxPage.state.m_bShowHidden, kBatchBytes));
}

void CShareCtrl::Fill(ShareRead read) {
    DeleteAllRows(*this);
    CRowBatch rows(3);
    for (ShareRow& share : read.m_vecRows) {
        auto record = std::make_unique<CShareItem>();
        // The strings are moved out of the read, but m_dwType stays usable for the text and image
        // below.
        record->m_strName = std::move(share.m_strName);
        record->m_strRemark = std::move(share.m_strRemark);
        record->m_strType = ShareTypeText(share.m_dwType);
        // Only a type of exactly STYPE_PRINTQ gets the printer image; disks, devices and IPC$ get
        // the folder.
        rows.Add(std::move(record), share.m_dwType == STYPE_PRINTQ ? kPrinterImage : kFolderImage);
    }
    read.m_vecRows.clear();
    rows.AddTo(*this);
    // In the other view styles the rows are not sorted here.
    if (m_ctxPage.state.m_nViewStyle == ViewStyle::Details) SortItems(CompareShares, 0);
    // Set after a failed read too, so rows read before the failure can be on show beside its
    // error.
    m_outcome = read.m_outcome;
}

const CShareItem* CShareCtrl::SelectedShare() const {
    int row = Selected();
    return row < 0 ? nullptr : Record<const CShareItem>(row);
}

LRESULT CShareCtrl::OnRClick(const NMHDR&) {
    POINT screen;
    int row = RowUnderMessagePos(*this, screen);
    ShowContextMenu(row, screen);
    return 0;
}

void CShareCtrl::ShowContextMenu(int row, POINT screen) {
    if (row < 0) {
        ShowViewStyleMenu(m_ctxPage.owner.Handle(), screen, "Refresh Shares\tCtrl+F5");
        return;
    }
    fw::UniqueMenu popup(::CreatePopupMenu());
    const auto* record = Record<const CShareItem>(row);
    // Only disk shares, plain or administrative, offer drive mapping; a null record skips just
    // this entry.
    if (record && (record->m_strType == L"Disk drive" || record->m_strType == L"Administrative Share")) {
        ::AppendMenuA(popup.get(), MF_STRING, ID_MAP_DRIVE, "&Map Network Drive...");
    }
    ::AppendMenuA(popup.get(), MF_STRING, ID_SHARE_PROPERTIES, "P&roperties...\tAlt+Enter");
    ::AppendMenuA(popup.get(), MF_STRING, ID_SHARE_CONNECTIONS, "&Connections...");
    ::AppendMenuA(popup.get(), MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(popup.get(), MF_STRING, ID_STOP_SHARING, "S&top Sharing");
    fw::TrackPopup(popup.get(), screen, m_ctxPage.owner.Handle());
}

// Alt+Enter on a row: its property sheet, as "P&roperties..." opens it.
void CShareCtrl::OnAltEnter() {
    if (Selected() >= 0) fw::SendCommand(m_ctxPage.owner.Handle(), ID_SHARE_PROPERTIES);
}

fw::HandlerTable<CShareCtrl> CShareCtrl::Handlers() {
    // Alt+Enter also sends a '\r' system character, which is swallowed because Windows would beep
    // at it.
    static constexpr fw::Handler<CShareCtrl> rows[] = {
        fw::OnNotify<NM_RCLICK, &CShareCtrl::OnRClick>(),
        fw::OnAltKey<VK_RETURN, &CShareCtrl::OnAltEnter>(),
        fw::SwallowAltChar<CShareCtrl, '\r'>(),
    };
    return rows;
}
