#include "pagehost/page_tab_ctrl.h"

#include "framework/dpi.h"
#include "framework/ui.h"
#include "pages/info/info_ctrl.h"
#include "pages/processes/process_ctrl.h"
#include "pages/selection_keeper.h"
#include "seam/handle.h"
#include "pages/services/service_ctrl.h"
#include "pages/users/user_ctrl.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"

namespace {

struct PageKind {
    const char* caption;
    const char* className;
};

constexpr PageKind kPages[CPageTabCtrl::kPageCount] = {
    {"Information", WC_TREEVIEWA},
    {"Shares", WC_LISTVIEWA},
    {"Users", WC_TREEVIEWA},
    {"Services", WC_LISTVIEWA},
    {"Processes", WC_LISTVIEWA},
};

constexpr UINT kPageIds[CPageTabCtrl::kPageCount] = {IDC_PAGE_INFO, IDC_PAGE_SHARES, IDC_PAGE_USERS,
                                                     IDC_PAGE_SERVICES, IDC_PAGE_PROCESSES};

constexpr DWORD kTreeStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_ICON | LVS_SINGLESEL |
                             LVS_SORTASCENDING | LVS_SHAREIMAGELISTS;

bool IsListPage(int index) { return index == 1 || index == 3 || index == 4; }

}  // namespace

CPageTabCtrl::CPageTabCtrl(const HostContext& context)
    : m_wndPageCombo([this](int index) { SelectPage(index); }, context.splitter), m_ctxHost(context) {}
CPageTabCtrl::~CPageTabCtrl() = default;

bool CPageTabCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
    for (fw::Window*& page : m_pPages) page = nullptr;
    if (!fw::Window::Create(WC_TABCONTROLA, "", style | WS_GROUP | WS_TABSTOP, rect, parent, id)) return false;
    m_nDpi = fw::DpiOf(Handle());
    const int padding = fw::Scaled(5, m_nDpi);
    Send(TCM_SETPADDING, 0, MAKELPARAM(padding, padding));
    m_imlSmall = fw::LoadImageStrip(IDB_PAGES_SMALL, 16, m_nDpi);
    m_imlLarge = fw::LoadImageStrip(IDB_PAGES_LARGE, 32, m_nDpi);
    Send(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imlSmall.get()));
    for (int i = 0; i < kPageCount; ++i) InsertTab(i, kPages[i].caption, i);
    for (int i = 0; i < kPageCount; ++i) m_menus[i] = fw::LoadMenuResource(IDR_MENU_INFO + i);
    if (!CreatePages(rect)) return false;
    CreatePageCombo();
    // Shown without loading: the frame's creation loads the page on show for the local
    // computer right afterwards.
    DisplayPage(0);
    m_ctxHost.frame.SetFrameMenu(m_menus[0].get());
    m_ctxHost.state.m_bListPage = false;
    m_ctxHost.state.m_nCurPage = 0;
    return true;
}

bool CPageTabCtrl::CreatePages(const RECT& rect) {
    const PageContext pages{m_ctxHost.state, m_ctxHost.frame};
    m_pInfo = std::make_unique<CInfoCtrl>(pages);
    m_pShares = std::make_unique<CShareCtrl>(pages);
    m_pUsers = std::make_unique<CUserCtrl>(pages);
    m_pServices = std::make_unique<CServiceCtrl>(pages);
    m_pProcesses = std::make_unique<CProcessCtrl>(pages);
    m_pPages[0] = m_pInfo.get();
    m_pPages[1] = m_pShares.get();
    m_pPages[2] = m_pUsers.get();
    m_pPages[3] = m_pServices.get();
    m_pPages[4] = m_pProcesses.get();

    RECT pageRect{0, TabStrip(), rect.right, rect.bottom - TabStrip()};
    for (int i = 0; i < kPageCount; ++i) {
        DWORD style = IsListPage(i) ? kListStyle : kTreeStyle;
        bool created = false;
        switch (i) {
        case 0: created = m_pInfo->Create(kPages[i].className, style, pageRect, Handle(), kPageIds[i]); break;
        case 1: created = m_pShares->Create(kPages[i].className, style, pageRect, Handle(), kPageIds[i]); break;
        case 2: created = m_pUsers->Create(kPages[i].className, style, pageRect, Handle(), kPageIds[i]); break;
        case 3: created = m_pServices->Create(kPages[i].className, style, pageRect, Handle(), kPageIds[i]); break;
        default: created = m_pProcesses->Create(kPages[i].className, style, pageRect, Handle(), kPageIds[i]); break;
        }
        if (!created) return false;
        fw::Window& page = *m_pPages[i];
        if (IsListPage(i)) page.SetStyle(page.Style() | LVS_SORTASCENDING | LVS_SINGLESEL);
        page.Show(SW_HIDE);
    }
    AttachImageLists();
    return true;
}

void CPageTabCtrl::AttachImageLists() const {
    Send(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imlSmall.get()));
    for (int i = 0; i < kPageCount; ++i) {
        const fw::Window& page = *m_pPages[i];
        if (IsListPage(i)) {
            page.Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_imlSmall.get()));
            page.Send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(m_imlLarge.get()));
        } else if (i == 2) {
            page.Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_ctxHost.imlNet));
        }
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
    for (int i = 0; i < kPageCount; ++i) m_wndPageCombo.InsertString(i, kPages[i].caption);
    m_wndPageCombo.SetCurSel(0);
    return true;
}

void CPageTabCtrl::LoadPage(int index, const std::wstring& machine) {
    switch (index) {
    case 0: m_pInfo->LoadForMachine(machine); break;
    case 1: m_pShares->LoadForMachine(machine); break;
    case 2: m_pUsers->LoadForMachine(machine); break;
    case 3: m_pServices->LoadForMachine(machine); break;
    default: m_pProcesses->LoadForMachine(machine); break;
    }
}

void CPageTabCtrl::ReloadPage(int index, const std::wstring& machine) {
    switch (index) {
    case 0: ReloadKeepingPlace(*m_pInfo, machine); break;
    case 1: ReloadKeepingPlace(*m_pShares, machine); break;
    case 2: ReloadKeepingPlace(*m_pUsers, machine); break;
    case 3: ReloadKeepingPlace(*m_pServices, machine); break;
    default: ReloadKeepingPlace(*m_pProcesses, machine); break;
    }
}

void CPageTabCtrl::OnMachineChanged(const std::wstring& machine) {
    for (bool& loaded : m_bLoaded) loaded = false;
    int index = CurSel();
    LoadPage(index, machine);
    m_bLoaded[index] = true;
}

void CPageTabCtrl::ShowPage(int index) {
    if (!m_bLoaded[index]) {
        fw::WaitCursor wait;
        LoadPage(index, m_ctxHost.state.m_strMachine);
        m_bLoaded[index] = true;
    }
    DisplayPage(index);
}

void CPageTabCtrl::DisplayPage(int index) {
    m_ctxHost.state.m_bListPage = IsListPage(index);
    m_pPages[index]->Show(SW_SHOW);
    m_ctxHost.frame.SetFrameMenu(m_menus[index].get());
    m_ctxHost.state.m_nCurPage = index;
}

void CPageTabCtrl::HidePage(int index) { m_pPages[index]->Show(SW_HIDE); }

void CPageTabCtrl::SelectPage(int index) {
    HidePage(CurSel());
    ShowPage(index);
    SetCurSel(index);
}

void CPageTabCtrl::SetViewStyle(int style) {
    DWORD type = static_cast<DWORD>(style) & 3;
    fw::Window* lists[] = {m_pShares.get(), m_pServices.get(), m_pProcesses.get()};
    for (fw::Window* list : lists) list->SetStyle((list->Style() & ~LVS_TYPEMASK) | type);
    for (fw::Window* list : lists) list->Send(LVM_ARRANGE, LVA_DEFAULT);
    // The control redraws only what it moved: the old layout would stay under the new one,
    // the details header included.
    for (fw::Window* list : lists) {
        ::RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

int CPageTabCtrl::TabStrip() const { return fw::Scaled(kTabStrip, m_nDpi); }

void CPageTabCtrl::SetDpi(int dpi) {
    if (dpi == m_nDpi) return;
    for (CListPage* list : {static_cast<CListPage*>(m_pShares.get()), static_cast<CListPage*>(m_pServices.get()),
                            static_cast<CListPage*>(m_pProcesses.get())}) {
        list->ScaleColumns(m_nDpi, dpi);
    }
    m_nDpi = dpi;
    const int padding = fw::Scaled(5, dpi);
    Send(TCM_SETPADDING, 0, MAKELPARAM(padding, padding));
    fw::ResizeImageStrip(m_imlSmall.get(), IDB_PAGES_SMALL, 16, dpi);
    fw::ResizeImageStrip(m_imlLarge.get(), IDB_PAGES_LARGE, 32, dpi);
    AttachImageLists();
    m_pInfo->SetDpi(dpi);
    RECT combo = PageComboRect();
    m_wndPageCombo.Move(combo.left, combo.top, combo.right - combo.left, combo.bottom - combo.top, true);
    RECT rc = ClientRect();
    PlacePages(rc.right, rc.bottom);
}

void CPageTabCtrl::OnSize(UINT, int cx, int cy) { PlacePages(cx, cy); }

void CPageTabCtrl::PlacePages(int cx, int cy) const {
    for (fw::Window* page : m_pPages) {
        if (page && page->Handle()) page->Move(0, TabStrip(), cx, cy - TabStrip(), true);
    }
}

// The page on show covers the control below the tabs: the control draws only what shows
// around it, sparing the themed pane drawn under the page (the costliest part of the first paint).
bool CPageTabCtrl::OnPaint(HDC given) {
    if (given) return false;  // a paint into a device context of the sender's: the control's own
    fw::PaintDC paint(Handle());
    HDC dc = paint.get();
    for (fw::Window* page : m_pPages) {
        if (!page || !page->Handle() || !::IsWindowVisible(page->Handle())) continue;
        RECT rc{};
        ::GetWindowRect(page->Handle(), &rc);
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
    for (fw::Window* page : m_pPages) {
        if (page && page->Handle()) page->DestroyWindow();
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
