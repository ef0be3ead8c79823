#include "pagehost/page_tab_ctrl.h"

#include "framework/app.h"
#include "framework/dpi.h"
#include "framework/read_texts.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "framework/unanswered.h"
#include "pages/info/info_page.h"
#include "pages/processes/processes_page.h"
#include "pages/services/services_page.h"
#include "pages/shares/shares_page.h"
#include "pages/users/users_page.h"
#include "seam/handle.h"
#include "res/resource.h"

namespace {

constexpr UINT kPageIds[kPageCount] = {IDC_PAGE_INFO, IDC_PAGE_SHARES, IDC_PAGE_USERS, IDC_PAGE_SERVICES,
                                       IDC_PAGE_PROCESSES};

// The machines that did not answer lately: the program's.
fw::Unanswered& Unanswered() { return fw::Application::Instance()->NotAnswering(); }

}  // namespace

CPageTabCtrl::CPageTabCtrl(const HostContext& context)
    : m_wndPageCombo([this](int index) { SelectPage(static_cast<PageId>(index)); }, context.splitter),
      m_ctxHost(context) {}
CPageTabCtrl::~CPageTabCtrl() = default;

bool CPageTabCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
    if (!fw::Window::Create(WC_TABCONTROLA, "", style | WS_GROUP | WS_TABSTOP, rect, parent, id)) return false;
    m_nDpi = fw::DpiOf(Handle());
    const int padding = fw::Scaled(5, m_nDpi);
    Send(TCM_SETPADDING, 0, MAKELPARAM(padding, padding));
    m_imlSmall = fw::LoadImageStrip(IDB_PAGES_SMALL, 16, m_nDpi);
    m_imlLarge = fw::LoadImageStrip(IDB_PAGES_LARGE, 32, m_nDpi);
    Send(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imlSmall.get()));
    const PageContext pages{m_ctxHost.state, m_ctxHost.frame};
    m_pPages[static_cast<int>(PageId::Info)] = std::make_unique<CInfoPage>(pages);
    m_pPages[static_cast<int>(PageId::Shares)] = std::make_unique<CSharesPage>(pages);
    m_pPages[static_cast<int>(PageId::Users)] = std::make_unique<CUsersPage>(pages);
    m_pPages[static_cast<int>(PageId::Services)] = std::make_unique<CServicesPage>(pages);
    m_pPages[static_cast<int>(PageId::Processes)] = std::make_unique<CProcessesPage>(pages);
    for (int i = 0; i < kPageCount; ++i) InsertTab(i, m_pPages[i]->Caption(), m_pPages[i]->Image());
    for (int i = 0; i < kPageCount; ++i) {
        m_menus[i] = fw::LoadMenuResource(m_pPages[i]->MenuId());
        m_pPages[i]->PageLoad().SetWatch({[this, i] { OnLoadBegun(i); }, [this, i] { OnLoadEnded(i); }});
    }
    if (!MakePage(0)) return false;
    CreatePageCombo();
    // Shown without loading: the frame's creation loads the page on show for the local
    // computer right afterwards.
    DisplayPage(0);
    return true;
}

bool CPageTabCtrl::IsMade(int index) const { return m_pPages[index]->Control().Handle() != nullptr; }

bool CPageTabCtrl::MakePage(int index) {
    if (IsMade(index)) return true;
    CPage& page = *m_pPages[index];
    const RECT rc = ClientRect();
    if (!page.CreatePage(RECT{0, TabStrip(), rc.right, rc.bottom}, Handle(), kPageIds[index])) return false;
    // A page made while the DPI changes may have the new DPI already: it takes the host's,
    // from which the change then scales every page.
    const int dpi = fw::DpiOf(page.Control().Handle());
    if (dpi != m_nDpi) page.SetDpi(dpi, m_nDpi);
    page.AttachImages(Images());
    page.SetViewStyle(m_ctxHost.state.m_nViewStyle);
    return true;
}

void CPageTabCtrl::MakeAllPages() {
    for (int i = 0; i < kPageCount; ++i) MakePage(i);
}

std::vector<HWND> CPageTabCtrl::PageWindows() const {
    std::vector<HWND> windows;
    for (int i = 0; i < kPageCount; ++i) {
        if (IsMade(i)) windows.push_back(m_pPages[i]->Control().Handle());
    }
    return windows;
}

PageImages CPageTabCtrl::Images() const { return PageImages{m_imlSmall.get(), m_imlLarge.get(), m_ctxHost.imlNet}; }

void CPageTabCtrl::AttachImageLists() const {
    Send(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imlSmall.get()));
    for (int i = 0; i < kPageCount; ++i) {
        if (IsMade(i)) m_pPages[i]->AttachImages(Images());
    }
}

// Six button widths wide, from 2 pixels (at 96 DPI) below the toolbar's top; its list 50
// vertical dialog units high at the toolbar's DPI.
RECT CPageTabCtrl::PageComboRect() const {
    RECT first = m_ctxHost.frame.Bar().ItemRect(0);
    int w = first.right - first.left;
    int height = ::MulDiv(HIWORD(::GetDialogBaseUnits()), m_nDpi, fw::DpiOf(nullptr)) * 50 / 8;
    return RECT{0, fw::Scaled(2, m_nDpi), 6 * w, height};
}

bool CPageTabCtrl::CreatePageCombo() {
    fw::ToolBar& bar = m_ctxHost.frame.Bar();
    if (!m_wndPageCombo.Create(WC_COMBOBOXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL,
                               PageComboRect(), bar.Handle(), IDC_PAGE_COMBO)) {
        return false;
    }
    // The toolbar's font; where the toolbar has none set, the GUI font it draws with.
    HFONT font = reinterpret_cast<HFONT>(bar.Send(WM_GETFONT));
    if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    m_wndPageCombo.Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (int i = 0; i < kPageCount; ++i) m_wndPageCombo.InsertString(i, m_pPages[i]->Caption());
    m_wndPageCombo.SetCurSel(0);
    return true;
}

void CPageTabCtrl::OnMachineChanged(const netapi::Machine& machine) {
    m_machine = machine;
    for (int i = 0; i < kPageCount; ++i) {
        StopLoading(i);
        m_bLoaded[i] = false;
        m_pPages[i]->SetMachine(m_machine);
    }
    LoadPage(CurSel());
}

void CPageTabCtrl::LoadPage(int index) {
    CPage& page = *m_pPages[index];
    // A machine that did not answer another page a moment ago is not called again meanwhile;
    // the page is read when it is shown once the machine is asked again or the minute is over.
    if (DWORD error = Unanswered().NoAnswer(m_machine.Name())) {
        page.Empty();
        page.EmptyText().Set(fw::NoAnswerText(m_machine.Name(), error));
        m_bLoaded[index] = false;
        return;
    }
    m_bLoaded[index] = true;
    page.LoadForMachine(m_machine);
}

void CPageTabCtrl::RefreshPage() {
    // Asked again: a machine that did not answer is called again.
    ForgetUnanswered();
    const int index = CurSel();
    if (m_pPages[index]->EmptyText().Shown()) {
        LoadPage(index);
    } else {
        m_pPages[index]->Reload();
    }
}

void CPageTabCtrl::ForgetUnanswered() { Unanswered().Forget(m_machine.Name()); }

void CPageTabCtrl::ReadAgainIfUnanswered() {
    if (m_pPages[CurSel()]->EmptyText().Shown()) LoadPage(CurSel());
}

bool CPageTabCtrl::IsLoading(PageId page) const { return m_pPages[static_cast<int>(page)]->PageLoad().Busy(); }

void CPageTabCtrl::StopLoading(int index) {
    CPageLoad& load = m_pPages[index]->PageLoad();
    if (!load.Busy()) return;
    load.Stop();
    EndProgress(index);
    m_bLoaded[index] = false;  // read whole when it is shown again
}

void CPageTabCtrl::OnLoadBegun(int index) {
    EndProgress(index);
    const CPage& page = *m_pPages[index];
    m_nProgress[index] = m_ctxHost.frame.Reads().Begin(
        L"Reading " + std::wstring(page.Reading()) + L" of " + page.PageMachine().Shown(),
        [this, index] { StopLoading(index); });
}

void CPageTabCtrl::OnLoadEnded(int index) {
    CPage& page = *m_pPages[index];
    const netapi::Machine& machine = page.PageMachine();
    const ReadOutcome& outcome = page.Outcome();
    Unanswered().Note(machine.Name(), outcome.m_dwError);
    // Drawn only while the page holds nothing: a read cut short keeps its rows.
    if (fw::IsNoAnswer(outcome.m_dwError)) {
        page.EmptyText().Set(fw::NoAnswerText(machine.Name(), outcome.m_dwError));
    } else if (outcome.Failed()) {
        page.EmptyText().Set(page.RefusalText(outcome.m_dwError));
    } else {
        page.EmptyText().Clear();  // a page read again whole says no older reason
    }
    // A read cut short after some rows says so; one that read nothing says why over the page.
    std::wstring status = page.LoadedStatus();
    if (status.empty() && outcome.Failed() && outcome.m_nRead > 0) {
        status = fw::PartialReadText(fw::Widen(page.Caption()) + L" of " + machine.Shown(), outcome.m_nRead,
                                     outcome.m_dwError);
    }
    EndProgress(index, status);
}

void CPageTabCtrl::EndProgress(int index, const std::wstring& status) {
    m_ctxHost.frame.Reads().EndHeld(m_nProgress[index], status);
}

// A page whose window cannot be made says so; its tab stays chosen, with its menu, over the
// empty host, and the page is made when it is chosen again.
void CPageTabCtrl::ShowPage(int index) {
    if (!MakePage(index)) {
        SayNotMade(index);
    } else if (!m_bLoaded[index]) {
        LoadPage(index);
    }
    DisplayPage(index);
}

void CPageTabCtrl::SayNotMade(int index) const {
    const DWORD error = ::GetLastError();
    const std::wstring failed = L"The " + fw::Widen(m_pPages[index]->Caption()) + L" page cannot be shown";
    if (error) {
        fw::ShowError(failed, error);
    } else {
        fw::AppMessageBox(failed + L".", MB_OK | MB_ICONSTOP);
    }
}

void CPageTabCtrl::DisplayPage(int index) {
    m_pPages[index]->Control().Show(SW_SHOW);
    m_ctxHost.onPageShown(static_cast<PageId>(index), m_menus[index].get());
}

// A page that goes from view stops its load: it is read anew when it is shown again.
void CPageTabCtrl::HidePage(int index) {
    StopLoading(index);
    m_pPages[index]->Control().Show(SW_HIDE);
}

void CPageTabCtrl::SelectPage(PageId page) {
    int index = static_cast<int>(page);
    HidePage(CurSel());
    ShowPage(index);
    SetCurSel(index);
    m_wndPageCombo.SetCurSel(index);
}

PageId CPageTabCtrl::CurrentPage() const { return static_cast<PageId>(CurSel()); }

CPage& CPageTabCtrl::Page(PageId page) {
    MakePage(static_cast<int>(page));
    return *m_pPages[static_cast<int>(page)];
}

CPage* CPageTabCtrl::PageOnShow() const {
    int index = Handle() ? CurSel() : -1;
    return index >= 0 && index < kPageCount ? m_pPages[index].get() : nullptr;
}

std::vector<int> CPageTabCtrl::CommandOrder() const {
    std::vector<int> order;
    if (!PageOnShow()) return order;
    order.push_back(CurSel());
    for (int i = 0; i < kPageCount; ++i) {
        if (i != CurSel()) order.push_back(i);
    }
    return order;
}

bool CPageTabCtrl::RunPageCommand(UINT id) {
    for (int index : CommandOrder()) {
        CPage& page = *m_pPages[index];
        if (!page.HasCommand(id)) continue;
        // The command acts on its page's control: a page not made yet is made first.
        if (!MakePage(index)) {
            SayNotMade(index);
            return true;
        }
        if (page.RunCommand(id)) return true;
    }
    return false;
}

bool CPageTabCtrl::UpdatePageCommand(fw::CommandUI& ui) const {
    CPage* shown = PageOnShow();
    return shown && shown->UpdateCommand(ui);
}

bool CPageTabCtrl::HasPageCommand(UINT id) const {
    for (int index : CommandOrder()) {
        if (m_pPages[index]->HasCommand(id)) return true;
    }
    return false;
}

// A page made later takes the style then.
void CPageTabCtrl::SetViewStyle(ViewStyle style) const {
    for (int i = 0; i < kPageCount; ++i) {
        if (IsMade(i)) m_pPages[i]->SetViewStyle(style);
    }
}

CInfoCtrl& CPageTabCtrl::Info() { return static_cast<CInfoPage&>(Page(PageId::Info)).m_wndTree; }
CShareCtrl& CPageTabCtrl::Shares() { return static_cast<CSharesPage&>(Page(PageId::Shares)).m_wndList; }
CUserCtrl& CPageTabCtrl::Users() { return static_cast<CUsersPage&>(Page(PageId::Users)).m_wndTree; }
CServiceCtrl& CPageTabCtrl::Services() { return static_cast<CServicesPage&>(Page(PageId::Services)).m_wndList; }
CProcessCtrl& CPageTabCtrl::Processes() {
    return static_cast<CProcessesPage&>(Page(PageId::Processes)).m_wndList;
}

int CPageTabCtrl::TabStrip() const { return fw::Scaled(kTabStrip, m_nDpi); }

void CPageTabCtrl::SetDpi(int dpi) {
    if (dpi == m_nDpi) return;
    for (int i = 0; i < kPageCount; ++i) {
        if (IsMade(i)) m_pPages[i]->SetDpi(m_nDpi, dpi);
    }
    m_nDpi = dpi;
    const int padding = fw::Scaled(5, dpi);
    Send(TCM_SETPADDING, 0, MAKELPARAM(padding, padding));
    fw::ResizeImageStrip(m_imlSmall.get(), IDB_PAGES_SMALL, 16, dpi);
    fw::ResizeImageStrip(m_imlLarge.get(), IDB_PAGES_LARGE, 32, dpi);
    AttachImageLists();
    RECT combo = PageComboRect();
    m_wndPageCombo.Move(combo.left, combo.top, combo.right - combo.left, combo.bottom - combo.top, true);
    RECT rc = ClientRect();
    PlacePages(rc.right, rc.bottom);
}

void CPageTabCtrl::OnSize(UINT, int cx, int cy) { PlacePages(cx, cy); }

void CPageTabCtrl::PlacePages(int cx, int cy) const {
    for (const std::unique_ptr<CPage>& page : m_pPages) {
        if (page && page->Control().Handle()) page->Control().Move(0, TabStrip(), cx, cy - TabStrip(), true);
    }
}

// The page on show covers the control below the tabs: the control draws only what shows
// around it, sparing the themed pane drawn under the page (the costliest part of the first paint).
bool CPageTabCtrl::OnPaint(HDC given) {
    if (given) return false;  // a paint into a device context of the sender's: the control's own
    fw::PaintDC paint(Handle());
    HDC dc = paint.get();
    for (const std::unique_ptr<CPage>& page : m_pPages) {
        HWND control = page ? page->Control().Handle() : nullptr;
        if (!control || !::IsWindowVisible(control)) continue;
        RECT rc{};
        ::GetWindowRect(control, &rc);
        ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rc), 2);
        ::ExcludeClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
    }
    Default({WM_PAINT, reinterpret_cast<WPARAM>(dc), 0});
    return true;
}

LRESULT CPageTabCtrl::OnSelChanging(const NMHDR&) {
    HidePage(CurSel());
    return FALSE;
}

LRESULT CPageTabCtrl::OnSelChange(const NMHDR&) {
    UnmarkUnselectedTabs();
    int index = CurSel();
    ShowPage(index);
    m_wndPageCombo.SetCurSel(index);
    return 0;
}

void CPageTabCtrl::DestroyPages() {
    // A read that arrives later has no rows to become; the frame's progress goes with the frame.
    for (int i = 0; i < kPageCount; ++i) {
        if (m_pPages[i]) m_pPages[i]->PageLoad().Stop();
        m_nProgress[i] = 0;
    }
    for (const std::unique_ptr<CPage>& page : m_pPages) {
        if (page && page->Control().Handle()) page->Control().DestroyWindow();
    }
}

bool CPageTabCtrl::DestroyWindow() {
    DestroyPages();
    fw::FrameWindow& frame = m_ctxHost.frame;
    for (const fw::UniqueMenu& menu : m_menus) {
        if (frame.Handle() && frame.CurrentMenu() == menu.get()) frame.SetFrameMenu(nullptr);
    }
    for (fw::UniqueMenu& menu : m_menus) menu.reset();
    return fw::TabCtrl::DestroyWindow();
}

fw::HandlerTable<CPageTabCtrl> CPageTabCtrl::Handlers() {
    static constexpr fw::Handler<CPageTabCtrl> rows[] = {
        fw::OnNotify<TCN_SELCHANGING, &CPageTabCtrl::OnSelChanging>(),
        fw::OnNotify<TCN_SELCHANGE, &CPageTabCtrl::OnSelChange>(),
        // The tab control sizes itself first; the pages follow.
        fw::AfterDefault(fw::OnSize<&CPageTabCtrl::OnSize>()),
        fw::OnPaint<&CPageTabCtrl::OnPaint>(),
    };
    return rows;
}
