#include "pagehost/tab_view.h"

#include "pages/processes/process_commands.h"
#include "pagehost/page_export.h"
#include "pages/services/install_dialog.h"
#include "pages/services/service_ctrl.h"
#include "pages/services/service_sheet.h"
#include "res/resource.h"
#include "shares/share_commands.h"
#include "shares/share_ctrl.h"
#include "shares/share_sheet.h"

CTabView::CTabView(const HostContext& context) : fw::Dialog(IDD_TABVIEW), m_tabCtrl(context), context_(context) {}

fw::CommandTable<CTabView> CTabView::Commands() {
    static const fw::Command<CTabView> rows[] = {
        {ID_PAGE_REFRESH, ID_PAGE_REFRESH, &CTabView::OnPageRefresh, nullptr},
        {ID_STOP_SHARING, ID_STOP_SHARING, &CTabView::OnStopSharing, nullptr},
        {ID_MANAGE_SHARES, ID_MANAGE_SHARES, &CTabView::OnManageShares, nullptr},
        {ID_MAP_DRIVE, ID_MAP_DRIVE, &CTabView::OnMapDrive, nullptr},
        {ID_DISCONNECT_DRIVE, ID_DISCONNECT_DRIVE, &CTabView::OnDisconnectDrive, nullptr},
        {ID_SHARE_PROPERTIES, ID_SHARE_CONNECTIONS, &CTabView::OnShareSheet, nullptr},
        {ID_SERVICE_START, ID_SERVICE_CONTINUE, &CTabView::OnServiceCommand, nullptr},
        {ID_SERVICE_INSTALL, ID_SERVICE_INSTALL, &CTabView::OnInstallService, nullptr},
        {ID_SERVICE_PROPERTIES, ID_SERVICE_PROPERTIES, &CTabView::OnServiceProperties, nullptr},
        {ID_PROCESS_NEW, ID_PROCESS_KILL, &CTabView::OnProcessCommand, nullptr},
        // Commands of the page menus whose behaviour is not defined: handled, so never greyed.
        {ID_USER_NEW, ID_AUDIT_POLICIES, &CTabView::OnNotSpecified, nullptr},
        {ID_EDIT_COPY, ID_EDIT_COPY, &CTabView::OnCopy, nullptr},
        {ID_EXPORT_LIST, ID_EXPORT_LIST, &CTabView::OnExportList, nullptr},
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
    std::string machine = context_.state.m_strMachine;
    m_tabCtrl.LoadPage(m_tabCtrl.CurSel(), machine);
}

void CTabView::OnStopSharing(UINT) {
    if (StopSharing(m_tabCtrl.Shares(), context_.state.m_strMachine)) {
        m_tabCtrl.Shares().LoadForMachine(context_.state.m_strMachine);
    }
}

void CTabView::OnManageShares(UINT) { ManageShares(Handle(), m_tabCtrl.Shares(), context_.state.m_strMachine); }

void CTabView::OnMapDrive(UINT) { MapNetworkDrive(Handle(), m_tabCtrl.Shares(), context_.state.m_strMachine); }

void CTabView::OnDisconnectDrive(UINT) { sys().WNetDisconnectDialog(Handle(), RESOURCETYPE_DISK); }

void CTabView::OnShareSheet(UINT id) {
    UINT firstPage = id == ID_SHARE_PROPERTIES ? 0 : 1;
    ShowShareSheet(m_tabCtrl.Shares(), context_.state.m_strMachine, m_tabCtrl.Handle(), firstPage);
}

void CTabView::OnServiceCommand(UINT id) {
    CServiceCtrl& services = m_tabCtrl.Services();
    switch (id) {
    case ID_SERVICE_START: services.OnStartService(); break;
    case ID_SERVICE_STOP: services.OnStopService(); break;
    case ID_SERVICE_PAUSE: services.OnPauseService(); break;
    case ID_SERVICE_CONTINUE: services.OnContinueService(); break;
    default: services.OnRemoveService(); break;
    }
}

void CTabView::OnServiceProperties(UINT) {
    ShowServiceProperties(m_tabCtrl.Services(), context_.state.m_strMachine, context_.frame.Handle());
}

void CTabView::OnInstallService(UINT) {
    InstallService(m_tabCtrl.Services(), context_.state.m_strMachine, context_.frame.Handle());
}

void CTabView::OnProcessCommand(UINT id) {
    CProcessCtrl& processes = m_tabCtrl.Processes();
    if (id == ID_PROCESS_KILL) KillSelectedProcess(processes, context_.state.m_strMachine);
    else SpawnNewProcess(processes, context_.state.m_strMachine, context_.frame.Handle());
}

void CTabView::OnCopy(UINT) { CopyPageSelection(context_.frame.Handle(), m_tabCtrl, m_tabCtrl.CurSel()); }

void CTabView::OnExportList(UINT) {
    ExportPage(context_.frame.Handle(), m_tabCtrl, m_tabCtrl.CurSel(), context_.state.m_strMachine);
}

bool CTabView::HandleMessage(const fw::Message& m, LRESULT& result) {
    static constexpr fw::Handler<CTabView> table[] = {
        fw::OnSize<CTabView, &CTabView::OnSize>(),
    };
    return fw::Dispatch(*this, table, m, result) || fw::Dialog::HandleMessage(m, result);
}
