#include "app/main_frame.h"

#include "app/connect_as.h"
#include "app/connect_command.h"
#include "app/settings.h"
#include "browser/comp_view.h"
#include "framework/dpi.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pagehost/page_tab_ctrl.h"
#include "pagehost/tab_view.h"
#include "netapi/machine_name.h"
#include "res/resource.h"
#include "pages/info/shutdown.h"

namespace {

// The view-style commands and their m_nViewStyle values.
int StyleOf(UINT id) {
    switch (id) {
    case ID_VIEW_LARGEICON: return 0;
    case ID_VIEW_DETAILS: return 1;
    case ID_VIEW_SMALLICON: return 2;
    default: return 3;  // ID_VIEW_LIST
    }
}

int PageOf(UINT id) {
    switch (id) {
    case ID_PAGE_INFO: return 0;
    case ID_PAGE_SHARES: return 1;
    case ID_PAGE_USERS: return 2;
    case ID_PAGE_SERVICES: return 3;
    default: return 4;  // ID_PAGE_PROCESSES
    }
}

}  // namespace

CMainFrame::CMainFrame(fw::CommandTarget& app, HIMAGELIST imlNet) : m_rApp(app), m_imlNet(imlNet) {}
CMainFrame::~CMainFrame() = default;

fw::CommandTable<CMainFrame> CMainFrame::Commands() {
    static const fw::Command<CMainFrame> rows[] = {
        {ID_VIEW_REFRESH, ID_VIEW_REFRESH, &CMainFrame::OnRefreshTree, nullptr},
        {ID_SHOW_HIDDEN, ID_SHOW_HIDDEN, &CMainFrame::OnShowHidden, &CMainFrame::OnUpdateShowHidden},
        {ID_VIEW_SMALLICON, ID_VIEW_DETAILS, &CMainFrame::OnViewStyle, &CMainFrame::OnUpdateViewStyle},
        {ID_PAGE_INFO, ID_PAGE_INFO, &CMainFrame::OnPage, &CMainFrame::OnUpdatePage},
        {ID_PAGE_SHARES, ID_PAGE_SHARES, &CMainFrame::OnPage, &CMainFrame::OnUpdatePage},
        {ID_PAGE_USERS, ID_PAGE_SERVICES, &CMainFrame::OnPage, &CMainFrame::OnUpdatePage},
        {ID_PAGE_PROCESSES, ID_PAGE_PROCESSES, &CMainFrame::OnPage, &CMainFrame::OnUpdatePage},
        {ID_SHUTDOWN, ID_SHUTDOWN, &CMainFrame::OnShutdown, nullptr},
        {ID_ABORT_SHUTDOWN, ID_ABORT_SHUTDOWN, &CMainFrame::OnAbortShutdown, nullptr},
        {ID_HOME_PAGE, ID_HOME_PAGE, &CMainFrame::OnHomePage, nullptr},
        {ID_CONNECT_COMPUTER, ID_CONNECT_COMPUTER, &CMainFrame::OnConnectComputer, nullptr},
        {ID_CONNECT_AS, ID_CONNECT_AS, &CMainFrame::OnConnectAs, nullptr},
        {ID_DISCONNECT_AS, ID_DISCONNECT_AS, &CMainFrame::OnDisconnectAs, &CMainFrame::OnUpdateDisconnectAs},
    };
    return rows;
}

// Commands go to the active view, then to the page host's view whichever pane is active
// (so that the page menus and Ctrl+F5 always work), then to the frame, then to the application.
fw::FrameWindow::Route CMainFrame::CommandRoute() {
    Route route;
    route.Add(m_wndSplitter.ActivePane());
    route.Add(m_pTabView.get());
    route.Add(this);
    route.Add(&m_rApp);
    return route;
}

int CMainFrame::OnCreate() {
    if (!m_wndToolBar.CreateBar(Handle(), IDW_TOOLBAR, IDR_MAINFRAME)) return -1;
    if (!OnCreateClient()) return -1;
    if (!m_wndStatusBar.CreateBar(Handle(), IDW_STATUS_BAR)) return -1;
    m_wndStatusBar.SetText(fw::LoadString(IDS_READY));

    // A local name that cannot be read leaves the empty name, which addresses the local computer.
    const std::wstring name = netapi::LocalComputerName();
    m_strMachine = name.empty() ? std::wstring() : L"\\\\" + name;
    m_pTabView->m_wndTabCtrl.OnMachineChanged(m_strMachine);
    SetTitleForMachine(m_strMachine);
    // The bars and panes are placed once, when the frame gets its size.
    return 0;
}

BOOL CMainFrame::OnCreateClient() {
    // The application made its image list before there was a window: at the screen's DPI.
    fw::ResizeImageStrip(m_imlNet, IDB_NET, 16, fw::DpiOf(Handle()));
    if (!m_wndSplitter.CreateStatic(kSplitterClassName, Handle(), IDW_PANE_FIRST)) return FALSE;
    SetClient(m_wndSplitter.Handle());
    m_pCompView = std::make_unique<CCompView>(m_strMachine, m_imlNet,
                                            [this](const std::wstring& machine) { OnComputerChosen(machine, netapi::ComputerName(machine)); });
    m_pTabView = std::make_unique<CTabView>(HostContext{*this, *this, m_wndSplitter, m_imlNet});
    if (!m_pCompView->CreateView(m_wndSplitter.Handle(), IDW_PANE_FIRST) ||
        !m_pTabView->CreateView(m_wndSplitter.Handle(), IDW_PANE_FIRST + 1)) {
        m_wndSplitter.DestroyWindow();
        SetClient(nullptr);
        return FALSE;
    }
    m_wndSplitter.SetPane(0, m_pCompView.get(), 200);
    m_wndSplitter.SetPane(1, m_pTabView.get(), 100);
    // The page host's pane is active from the start, so that the keys work at once; the
    // network tree keeps no selection until the user makes one.
    m_wndSplitter.SetActivePane(m_pTabView.get());
    m_pCompView->OnInitialUpdate();
    m_pTabView->OnInitialUpdate();
    m_pCompView->RefreshTree();
    return TRUE;
}

void CMainFrame::ApplyDpi(int fromDpi, int toDpi) {
    fw::FrameWindow::ApplyDpi(fromDpi, toDpi);
    fw::ResizeImageStrip(m_imlNet, IDB_NET, 16, toDpi);
    m_pCompView->SetImageList(m_imlNet);  // the tree measures its rows anew
    m_wndSplitter.SetDpi(toDpi);
    m_pTabView->m_wndTabCtrl.SetDpi(toDpi);
}

std::vector<HWND> CMainFrame::TextWindows() const {
    std::vector<HWND> windows = fw::FrameWindow::TextWindows();
    const CPageTabCtrl& host = m_pTabView->m_wndTabCtrl;
    windows.insert(windows.end(), {m_pCompView->Handle(), host.Handle(), host.m_wndPageCombo.Handle()});
    for (fw::Window* page : host.m_pPages) windows.push_back(page->Handle());
    return windows;
}

void CMainFrame::SetTitleForMachine(const std::wstring& machine) {
    m_strShownName = netapi::ComputerName(machine);
    ShowTitle();
}

void CMainFrame::ShowTitle() const {
    std::wstring user = SessionUser(m_strMachine);
    SetTitleFor(user.empty() ? m_strShownName : fw::FormatString2(IDS_CA_TITLE, m_strShownName, user));
}

void CMainFrame::OnDestroyFrame() {
    EndAllSessions();
    fw::FrameWindow::OnDestroyFrame();
}

void CMainFrame::OnClose() {
    if (fw::AppMessageBox(fw::LoadString(IDS_CONFIRM_QUIT), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    m_pTabView->m_wndTabCtrl.DestroyPages();
    m_pTabView->DestroyWindow();
    DestroyWindow();
}

// The active pane's control: at start the page on show.
HWND CMainFrame::DefaultFocus() const {
    fw::View* active = m_wndSplitter.ActivePane();
    return active ? active->FocusTarget() : nullptr;
}

bool CMainFrame::PreTranslateKey(const MSG& msg) {
    bool plainTab = msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0 &&
                    ::GetKeyState(VK_MENU) >= 0;
    if (plainTab && m_wndSplitter.MoveFocusWithinPane(::GetKeyState(VK_SHIFT) < 0)) return true;
    return fw::FrameWindow::PreTranslateKey(msg);
}

void CMainFrame::OnRefreshTree(UINT) { m_pCompView->RefreshTree(); }

void CMainFrame::OnShowHidden(UINT) {
    m_bShowHidden = !m_bShowHidden;
    m_pTabView->m_wndTabCtrl.OnMachineChanged(m_strMachine);
}

void CMainFrame::OnUpdateShowHidden(fw::CommandUI& ui) {
    ui.Enable(m_nCurPage == 1);
    ui.SetCheck(m_nCurPage == 1 && m_bShowHidden);
}

void CMainFrame::OnViewStyle(UINT id) {
    int style = StyleOf(id);
    if (style == m_nViewStyle) return;
    m_nViewStyle = style;
    m_pTabView->m_wndTabCtrl.SetViewStyle(style);
}

void CMainFrame::OnUpdateViewStyle(fw::CommandUI& ui) {
    ui.Enable(m_bListPage);
    ui.SetCheck(m_nViewStyle == StyleOf(ui.id));
}

void CMainFrame::OnPage(UINT id) {
    int page = PageOf(id);
    CPageTabCtrl& host = m_pTabView->m_wndTabCtrl;
    host.m_wndPageCombo.SetCurSel(page);
    host.SelectPage(page);
}

// Only ever sets the check mark: each page has its own menu.
void CMainFrame::OnUpdatePage(fw::CommandUI& ui) {
    if (m_nCurPage == PageOf(ui.id)) ui.SetCheck(true);
}

void CMainFrame::OnShutdown(UINT) { ShowShutdownDialog(Handle(), m_strMachine); }

void CMainFrame::OnAbortShutdown(UINT) { AbortShutdown(m_strMachine); }

void CMainFrame::OnHomePage(UINT) {
    sys().ShellExecuteA(Handle(), "open", app::kHomePageAddress, nullptr, nullptr, SW_SHOW);
}

// A computer that answers becomes the current machine as one selected in the tree does; the
// tree's selection goes, so that selecting a computer there afterwards is a change again.
// With "Connect as another user" the computer is taken only once the session is made.
void CMainFrame::OnConnectComputer(UINT) {
    std::wstring machine, shown;
    bool otherUser = false;
    if (!AskForComputer(Handle(), m_namesConnected, machine, shown, otherUser)) return;
    if (otherUser && !ConnectAs(Handle(), machine)) return;
    m_pCompView->Select(nullptr);
    if (machine == m_strMachine && !otherUser) return;
    OnComputerChosen(machine, shown);
}

// The current computer's pages are read again under the new account.
void CMainFrame::OnConnectAs(UINT) {
    if (!ConnectAs(Handle(), m_strMachine)) return;
    ShowTitle();
    fw::WaitCursor wait;
    m_pTabView->m_wndTabCtrl.OnMachineChanged(m_strMachine);
}

void CMainFrame::OnDisconnectAs(UINT) {
    DisconnectAs(m_strMachine);
    ShowTitle();
    fw::WaitCursor wait;
    m_pTabView->m_wndTabCtrl.OnMachineChanged(m_strMachine);
}

void CMainFrame::OnUpdateDisconnectAs(fw::CommandUI& ui) { ui.Enable(!SessionUser(m_strMachine).empty()); }

void CMainFrame::OnComputerChosen(const std::wstring& machine, const std::wstring& shown) {
    m_strShownName = shown;
    m_strMachine = machine;
    ShowTitle();
    fw::WaitCursor wait;
    m_pTabView->m_wndTabCtrl.OnMachineChanged(machine);
}
