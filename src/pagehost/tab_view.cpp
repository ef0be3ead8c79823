#include "pagehost/tab_view.h"

#include "app/admin_app.h"
#include "app/main_frame.h"
#include "pages/services/install_dialog.h"
#include "pages/services/service_ctrl.h"
#include "pages/services/service_sheet.h"
#include "res/resource.h"
#include "shares/share_commands.h"
#include "shares/share_ctrl.h"
#include "shares/share_sheet.h"

CTabView::CTabView() : fw::Dialog(IDD_TABVIEW) {}

fw::CommandTable<CTabView> CTabView::Commands() {
    static const fw::Command<CTabView> rows[] = {
        {ID_PAGE_REFRESH, ID_PAGE_REFRESH, &CTabView::OnPageRefresh, nullptr},
        {ID_STOP_SHARING, ID_STOP_SHARING, &CTabView::OnStopSharing, nullptr},
        {ID_MANAGE_SHARES, ID_MANAGE_SHARES, &CTabView::OnManageShares, nullptr},
        {ID_MAP_DRIVE, ID_MAP_DRIVE, &CTabView::OnMapDrive, nullptr},
        {ID_DISCONNECT_DRIVE, ID_DISCONNECT_DRIVE, &CTabView::OnDisconnectDrive, nullptr},
        {ID_SHARE_PROPERTIES, ID_SHARE_CONNECTIONS, &CTabView::OnShareSheet, nullptr},
        {ID_SERVICE_START, ID_SERVICE_CONTINUE, &CTabView::OnServiceCommand, nullptr},
        // Commands of the page menus whose behaviour is not defined: handled, so never greyed.
        {ID_SERVICE_INSTALL, ID_SERVICE_INSTALL, &CTabView::OnInstallService, nullptr},
        {ID_SERVICE_PROPERTIES, ID_SERVICE_PROPERTIES, &CTabView::OnServiceProperties, nullptr},
        {ID_USER_NEW, ID_AUDIT_POLICIES, &CTabView::OnNotSpecified, nullptr},
        {ID_PROCESS_NEW, ID_PROCESS_KILL, &CTabView::OnNotSpecified, nullptr},
    };
    return rows;
}

bool CTabView::CreateView(HWND splitter, UINT id) {
    if (!CreateChild(splitter)) return false;
    ::SetWindowLongPtrA(Handle(), GWLP_ID, static_cast<LONG_PTR>(id));
    Show(SW_SHOW);
    RECT rc = ClientRect();
    if (!m_tabCtrl.Create(WS_CHILD | WS_VISIBLE, rc, Handle(), IDC_TABCTRL)) return false;
    m_tabCtrl.Send(WM_SETFONT, Send(WM_GETFONT), FALSE);
    return true;
}

bool CTabView::DestroyWindow() {
    m_tabCtrl.DestroyWindow();
    return fw::Dialog::DestroyWindow();
}

void CTabView::OnSize(UINT, int cx, int cy) {
    if (m_tabCtrl.Handle()) m_tabCtrl.Move(0, 0, cx + 1, cy + 1, true);
}

void CTabView::OnPageRefresh(UINT) {
    std::string machine = MainFrame().m_strMachine;
    m_tabCtrl.LoadPage(m_tabCtrl.CurSel(), machine);
}

void CTabView::OnStopSharing(UINT) {
    if (StopSharing()) PageHost().Shares().LoadForMachine(MainFrame().m_strMachine);
}

void CTabView::OnManageShares(UINT) { ManageShares(Handle(), MainFrame().m_strMachine); }

void CTabView::OnMapDrive(UINT) { MapNetworkDrive(Handle()); }

void CTabView::OnDisconnectDrive(UINT) { sys().WNetDisconnectDialog(Handle(), RESOURCETYPE_DISK); }

void CTabView::OnShareSheet(UINT id) { ShowShareSheet(id == ID_SHARE_PROPERTIES ? 0 : 1); }

void CTabView::OnServiceCommand(UINT id) {
    CServiceCtrl& services = PageHost().Services();
    switch (id) {
    case ID_SERVICE_START: services.OnStartService(); break;
    case ID_SERVICE_STOP: services.OnStopService(); break;
    case ID_SERVICE_PAUSE: services.OnPauseService(); break;
    case ID_SERVICE_CONTINUE: services.OnContinueService(); break;
    default: services.OnRemoveService(); break;
    }
}

void CTabView::OnServiceProperties(UINT) {
    ShowServiceProperties(PageHost().Services(), MainFrame().m_strMachine, MainFrame().Handle());
}

void CTabView::OnInstallService(UINT) {
    InstallService(PageHost().Services(), MainFrame().m_strMachine, MainFrame().Handle());
}

bool CTabView::HandleMessage(const fw::Message& m, LRESULT& result) {
    static constexpr fw::Handler<CTabView> table[] = {
        fw::OnSize<CTabView, &CTabView::OnSize>(),
    };
    return fw::Dispatch(*this, table, m, result) || fw::Dialog::HandleMessage(m, result);
}
