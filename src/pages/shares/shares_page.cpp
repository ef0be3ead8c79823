/*
 * Routes the Shares page's menu commands to the share functions, passing them the page's list and
 * machine. The page reloads after a stop that succeeded; the share sheet does its own reload after
 * a removal.
 */
#include "pages/shares/shares_page.h"

#include "pages/shares/share_commands.h"
#include "pages/shares/share_sheet.h"

fw::CommandTable<CSharesPage> CSharesPage::Commands() {
    // Each row starts with the first and last command id it covers, so OnShareSheet serves both
    // sheet commands and tells them apart by id. ID_SHOW_HIDDEN has only an update function here.
    static const fw::Command<CSharesPage> rows[] = {
        {ID_STOP_SHARING, ID_STOP_SHARING, &CSharesPage::OnStopSharing, nullptr},
        {ID_MANAGE_SHARES, ID_MANAGE_SHARES, &CSharesPage::OnManageShares, nullptr},
        {ID_MAP_DRIVE, ID_MAP_DRIVE, &CSharesPage::OnMapDrive, nullptr},
        {ID_DISCONNECT_DRIVE, ID_DISCONNECT_DRIVE, &CSharesPage::OnDisconnectDrive, nullptr},
        {ID_SHARE_PROPERTIES, ID_SHARE_CONNECTIONS, &CSharesPage::OnShareSheet, nullptr},
        {ID_SHOW_HIDDEN, ID_SHOW_HIDDEN, nullptr, &CSharesPage::OnUpdateShowHidden},
    };
    return rows;
}

void CSharesPage::OnStopSharing(UINT) {
    if (StopSharing(m_wndList, PageMachine())) Reload();
}

void CSharesPage::OnManageShares(UINT) { ManageShares(Owner(), m_wndList, PageMachine()); }

void CSharesPage::OnMapDrive(UINT) { MapNetworkDrive(Owner(), m_wndList, PageMachine()); }

void CSharesPage::OnDisconnectDrive(UINT) { sys().WNetDisconnectDialog(Owner(), RESOURCETYPE_DISK); }

void CSharesPage::OnUpdateShowHidden(fw::CommandUI& ui) {
    ui.Enable(true);
    ui.SetCheck(m_ctxPage.state.m_bShowHidden);
}

void CSharesPage::OnShareSheet(UINT id) {
    UINT firstPage = id == ID_SHARE_PROPERTIES ? 0 : 1;
    ShowShareSheet(m_wndList, PageMachine(), Owner(), firstPage);
}
