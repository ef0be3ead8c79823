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
#include "res/resource.h"

namespace {

// The view-style commands and their styles.
ViewStyle StyleOf(UINT id) {
    switch (id) {
    case ID_VIEW_LARGEICON: return ViewStyle::LargeIcons;
    case ID_VIEW_DETAILS: return ViewStyle::Details;
    case ID_VIEW_SMALLICON: return ViewStyle::SmallIcons;
    default: return ViewStyle::List;  // ID_VIEW_LIST
    }
}

// The page commands and their pages.
PageId PageOf(UINT id) {
    switch (id) {
    case ID_PAGE_INFO: return PageId::Info;
    case ID_PAGE_SHARES: return PageId::Shares;
    case ID_PAGE_USERS: return PageId::Users;
    case ID_PAGE_SERVICES: return PageId::Services;
    default: return PageId::Processes;  // ID_PAGE_PROCESSES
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
        {ID_HOME_PAGE, ID_HOME_PAGE, &CMainFrame::OnHomePage, nullptr},
        {ID_CONNECT_COMPUTER, ID_CONNECT_COMPUTER, &CMainFrame::OnConnectComputer, nullptr},
        {ID_CONNECT_AS, ID_CONNECT_AS, &CMainFrame::OnConnectAs, nullptr},
        {ID_DISCONNECT_AS, ID_DISCONNECT_AS, &CMainFrame::OnDisconnectAs, &CMainFrame::OnUpdateDisconnectAs},
    };
    return rows;
}

// Commands go to the active view, then to the page host's view whichever pane is active (so
// that the page menus and Ctrl+F5 always work), which offers them to its pages (the page on
// show first) before taking its own; then to the frame, then to the application.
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
    const netapi::Machine local = name.empty() ? netapi::Machine() : netapi::Machine(L"\\\\" + name);
    m_pTabView->m_wndTabCtrl.OnMachineChanged(local);
    ShowTitle(local);
    // The bars and panes are placed once, when the frame gets its size.
    return 0;
}

BOOL CMainFrame::OnCreateClient() {
    // The application made its image list before there was a window: at the screen's DPI.
    fw::ResizeImageStrip(m_imlNet, IDB_NET, 16, fw::DpiOf(Handle()));
    if (!m_wndSplitter.CreateStatic(kSplitterClassName, Handle(), IDW_PANE_FIRST)) return FALSE;
    SetClient(m_wndSplitter.Handle());
    m_pCompView = std::make_unique<CCompView>(m_imlNet, Reads(), [this](const std::wstring& machine, bool again) {
        // A choice of the machine on show changes nothing, unless a refresh chose it again (a
        // refresh restoring an entry without a name chose none).
        if (again ? !machine.empty() : machine != CurrentMachine().Server()) {
            ChooseFromTree(netapi::Machine(machine));
        } else {
            m_chkFirst.Stop();  // the machine on show stays: a check under way takes no other
        }
    });
    m_pTabView = std::make_unique<CTabView>(HostContext{*this, *this, m_wndSplitter, m_imlNet,
                                                        [this](PageId page, HMENU menu) { OnPageShown(page, menu); }});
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
    // The pages not made yet are made first, at the DPI they would have been made at: the
    // change then reaches them as it reaches the others, their fonts included.
    m_pTabView->m_wndTabCtrl.MakeAllPages();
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
    const std::vector<HWND> pages = host.PageWindows();
    windows.insert(windows.end(), pages.begin(), pages.end());
    return windows;
}

const netapi::Machine& CMainFrame::CurrentMachine() const { return m_pTabView->m_wndTabCtrl.CurrentMachine(); }

void CMainFrame::ShowTitle(const netapi::Machine& machine) const {
    std::wstring user = SessionUser(machine.Server());
    SetTitleFor(user.empty() ? machine.Title() : fw::FormatString2(IDS_CA_TITLE, machine.Title(), user));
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

// F5 also tries the current machine again: a page that says it does not answer is read anew.
void CMainFrame::OnRefreshTree(UINT) {
    m_pTabView->m_wndTabCtrl.ForgetUnanswered();
    m_pCompView->RefreshTree([this](bool restored) {
        if (!restored) m_pTabView->m_wndTabCtrl.ReadAgainIfUnanswered();
    });
}

void CMainFrame::OnShowHidden(UINT) {
    m_bShowHidden = !m_bShowHidden;
    // Every page loads again for the machine, the one on show at once.
    CPageTabCtrl& host = m_pTabView->m_wndTabCtrl;
    host.OnMachineChanged(host.CurrentMachine());
}

// The Shares page answers while it is on show: elsewhere the option is grey and unchecked.
void CMainFrame::OnUpdateShowHidden(fw::CommandUI& ui) {
    ui.Enable(false);
    ui.SetCheck(false);
}

void CMainFrame::OnViewStyle(UINT id) {
    ViewStyle style = StyleOf(id);
    if (style == m_nViewStyle) return;
    m_nViewStyle = style;
    m_pTabView->m_wndTabCtrl.SetViewStyle(style);
}

void CMainFrame::OnUpdateViewStyle(fw::CommandUI& ui) {
    const CPage* page = m_pTabView->m_wndTabCtrl.PageOnShow();
    ui.Enable(page && page->IsListPage());
    ui.SetCheck(m_nViewStyle == StyleOf(ui.id));
}

void CMainFrame::OnPage(UINT id) { m_pTabView->m_wndTabCtrl.SelectPage(PageOf(id)); }

// Only ever sets the check mark: each page has its own menu.
void CMainFrame::OnUpdatePage(fw::CommandUI& ui) {
    if (m_pTabView->m_wndTabCtrl.CurrentPage() == PageOf(ui.id)) ui.SetCheck(true);
}

void CMainFrame::OnPageShown(PageId, HMENU menu) { SetFrameMenu(menu); }

void CMainFrame::OnHomePage(UINT) {
    sys().ShellExecuteA(Handle(), "open", app::kHomePageAddress, nullptr, nullptr, SW_SHOW);
}

// A computer that answers becomes the current machine as one selected in the tree does; the
// tree's selection goes, so that selecting a computer there afterwards is a change again.
// With "Connect as another user" the computer is taken only once the session is made.
void CMainFrame::OnConnectComputer(UINT) {
    m_chkFirst.Stop();  // a computer chosen in the tree meanwhile is not taken
    netapi::Machine machine;
    bool otherUser = false;
    if (!AskForComputer(Handle(), m_namesConnected, machine, otherUser)) return;
    if (otherUser && !ConnectAs(Handle(), machine.Server())) return;
    m_pCompView->Select(nullptr);
    if (machine == CurrentMachine() && !otherUser) return;
    OnComputerChosen(machine);
}

// The current computer's pages are read again under the new account.
void CMainFrame::OnConnectAs(UINT) {
    if (!ConnectAs(Handle(), CurrentMachine().Server())) return;
    ReadAgainUnderTheSession();
}

void CMainFrame::OnDisconnectAs(UINT) {
    DisconnectAs(Handle(), CurrentMachine().Server());
    ReadAgainUnderTheSession();
}

void CMainFrame::ReadAgainUnderTheSession() {
    ShowTitle(CurrentMachine());
    CPageTabCtrl& host = m_pTabView->m_wndTabCtrl;
    host.OnMachineChanged(host.CurrentMachine());
}

void CMainFrame::OnUpdateDisconnectAs(fw::CommandUI& ui) { ui.Enable(!SessionUser(CurrentMachine().Server()).empty()); }

void CMainFrame::ChooseFromTree(const netapi::Machine& machine) {
    m_chkFirst.Check(machine, Reads(), [this, machine] { OnComputerChosen(machine); });
}

void CMainFrame::OnComputerChosen(const netapi::Machine& machine) {
    ShowTitle(machine);
    m_pTabView->m_wndTabCtrl.OnMachineChanged(machine);
}
