#include "pagehost/tab_view.h"

#include "pages/processes/process_commands.h"
#include "pages/selection_keeper.h"
#include "pagehost/page_export.h"
#include "pages/services/install_dialog.h"
#include "pages/services/service_ctrl.h"
#include "pages/services/service_sheet.h"
#include "pages/users/user_commands.h"
#include "res/resource.h"
#include "pages/shares/share_commands.h"
#include "pages/shares/share_ctrl.h"
#include "pages/shares/share_sheet.h"

CTabView::CTabView(const HostContext& context) : WithHandlers(IDD_TABVIEW), m_wndTabCtrl(context), m_ctxHost(context) {}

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
        {ID_USER_NEW, ID_AUDIT_POLICIES, &CTabView::OnUserCommand, nullptr},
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
    if (!m_wndTabCtrl.Create(WS_CHILD | WS_VISIBLE, rc, Handle(), IDC_TABCTRL)) return false;
    m_wndTabCtrl.Send(WM_SETFONT, Send(WM_GETFONT), FALSE);
    return true;
}

std::vector<HWND> CTabView::CycleStops() const { return {m_wndTabCtrl.m_wndPageCombo.Handle(), FocusTarget()}; }

std::vector<HWND> CTabView::TabStops() const { return {m_wndTabCtrl.Handle(), FocusTarget()}; }

HWND CTabView::FocusTarget() const {
    int index = m_wndTabCtrl.Handle() ? m_wndTabCtrl.CurSel() : -1;
    fw::Window* page = index >= 0 && index < CPageTabCtrl::kPageCount ? m_wndTabCtrl.m_pPages[index] : nullptr;
    return page ? page->Handle() : Handle();
}

bool CTabView::DestroyWindow() {
    m_wndTabCtrl.DestroyWindow();
    return fw::Dialog::DestroyWindow();
}

void CTabView::OnSize(UINT, int cx, int cy) {
    if (m_wndTabCtrl.Handle()) m_wndTabCtrl.Move(0, 0, cx + 1, cy + 1, true);
}

void CTabView::OnPageRefresh(UINT) {
    std::wstring machine = m_ctxHost.state.m_strMachine;
    m_wndTabCtrl.ReloadPage(m_wndTabCtrl.CurSel(), machine);
}

void CTabView::OnStopSharing(UINT) {
    if (StopSharing(m_wndTabCtrl.Shares(), m_ctxHost.state.m_strMachine)) {
        ReloadKeepingPlace(m_wndTabCtrl.Shares(), m_ctxHost.state.m_strMachine);
    }
}

void CTabView::OnManageShares(UINT) {
    ManageShares(m_ctxHost.frame.Handle(), m_wndTabCtrl.Shares(), m_ctxHost.state.m_strMachine);
}

void CTabView::OnMapDrive(UINT) {
    MapNetworkDrive(m_ctxHost.frame.Handle(), m_wndTabCtrl.Shares(), m_ctxHost.state.m_strMachine);
}

void CTabView::OnDisconnectDrive(UINT) { sys().WNetDisconnectDialog(m_ctxHost.frame.Handle(), RESOURCETYPE_DISK); }

void CTabView::OnShareSheet(UINT id) {
    UINT firstPage = id == ID_SHARE_PROPERTIES ? 0 : 1;
    ShowShareSheet(m_wndTabCtrl.Shares(), m_ctxHost.state.m_strMachine, m_ctxHost.frame.Handle(), firstPage);
}

void CTabView::OnServiceCommand(UINT id) {
    CServiceCtrl& services = m_wndTabCtrl.Services();
    switch (id) {
    case ID_SERVICE_START: services.OnStartService(); break;
    case ID_SERVICE_STOP: services.OnStopService(); break;
    case ID_SERVICE_PAUSE: services.OnPauseService(); break;
    case ID_SERVICE_CONTINUE: services.OnContinueService(); break;
    default: services.OnRemoveService(); break;
    }
}

void CTabView::OnServiceProperties(UINT) {
    ShowServiceProperties(m_wndTabCtrl.Services(), m_ctxHost.state.m_strMachine, m_ctxHost.frame.Handle());
}

void CTabView::OnInstallService(UINT) {
    InstallService(m_wndTabCtrl.Services(), m_ctxHost.state.m_strMachine, m_ctxHost.frame.Handle());
}

void CTabView::OnProcessCommand(UINT id) {
    CProcessCtrl& processes = m_wndTabCtrl.Processes();
    if (id == ID_PROCESS_KILL) KillSelectedProcess(processes, m_ctxHost.state.m_strMachine);
    else SpawnNewProcess(processes, m_ctxHost.state.m_strMachine, m_ctxHost.frame.Handle());
}

void CTabView::OnUserCommand(UINT id) {
    RunUserCommand(id, m_ctxHost.frame.Handle(), m_ctxHost.state.m_strMachine, m_wndTabCtrl.Users());
}

void CTabView::OnCopy(UINT) { CopyPageSelection(m_ctxHost.frame.Handle(), m_wndTabCtrl, m_wndTabCtrl.CurSel()); }

void CTabView::OnExportList(UINT) {
    ExportPage(m_ctxHost.frame.Handle(), m_wndTabCtrl, m_wndTabCtrl.CurSel(), m_ctxHost.state.m_strMachine);
}

fw::HandlerTable<CTabView> CTabView::Handlers() {
    static constexpr fw::Handler<CTabView> rows[] = {
        fw::OnSize<&CTabView::OnSize>(),
    };
    return rows;
}
