// The page host: lazy loading, switching pages three ways, the combo box, refresh.
#include "res/resource.h"
#include "support/app_fixture.h"

#include <set>
#include <vector>

namespace {

class PageHostTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        Start();
    }
    int TabSel() { return Host().CurSel(); }
    int ComboSel() { return Host().m_wndPageCombo.CurSel(); }
};

TEST_F(PageHostTest, PagesHaveTheirClassesIdsAndStyles) {
    struct Expected {
        const char* cls;
        int id;
    };
    const Expected pages[] = {{"SysTreeView32", 2051}, {"SysListView32", 2052}, {"SysTreeView32", 2053},
                              {"SysListView32", 2054}, {"SysListView32", 4}};
    for (int i = 0; i < 5; ++i) {
        HWND page = Host().Page(PageId(i)).Control().Handle();
        char cls[64] = {};
        ::GetClassNameA(page, cls, sizeof cls);
        EXPECT_STREQ(pages[i].cls, cls);
        EXPECT_EQ(pages[i].id, ::GetDlgCtrlID(page));
        EXPECT_EQ(i == 0, ::IsWindowVisible(page) != FALSE);
    }
    DWORD list = Host().Page(PageId(1)).Control().Style();
    EXPECT_TRUE(list & LVS_SINGLESEL);
    EXPECT_TRUE(list & LVS_SORTASCENDING);
    EXPECT_TRUE(list & LVS_SHAREIMAGELISTS);
    EXPECT_EQ(2000, ::GetDlgCtrlID(Host().Handle()));
    EXPECT_EQ(5, static_cast<int>(Host().Send(TCM_GETITEMCOUNT)));
}

TEST_F(PageHostTest, PagesLoadLazilyOncePerMachine) {
    Command(ID_PAGE_SERVICES);
    Command(ID_PAGE_USERS);
    int services = net.CallCount("OpenSCManagerW"), users = net.CallCount("NetLocalGroupEnum");
    Command(ID_PAGE_SERVICES);
    Command(ID_PAGE_USERS);
    Command(ID_PAGE_USERS);  // the page on show, chosen again: hidden and shown, not reloaded
    EXPECT_EQ(services, net.CallCount("OpenSCManagerW"));
    EXPECT_EQ(users, net.CallCount("NetLocalGroupEnum"));
    EXPECT_TRUE(::IsWindowVisible(Host().Page(PageId(2)).Control().Handle()));
}

TEST_F(PageHostTest, TabStripComboAndMenuAgree) {
    Command(ID_PAGE_PROCESSES);
    EXPECT_EQ(4, TabSel());
    EXPECT_EQ(4, ComboSel());
    EXPECT_EQ(Host().Menu(PageId(4)), Frame().CurrentMenu());

    Host().m_wndPageCombo.SetCurSel(1);
    ::SendMessageA(Frame().Bar().Handle(), WM_COMMAND, MAKEWPARAM(IDC_PAGE_COMBO, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(Host().m_wndPageCombo.Handle()));
    Pump();
    EXPECT_EQ(1, TabSel());
    EXPECT_EQ(1, static_cast<int>(Host().CurrentPage()));
    EXPECT_TRUE(Host().ActivePage().IsListPage());
    EXPECT_EQ(Host().Menu(PageId(1)), Frame().CurrentMenu());

    // A click on the tab strip: changing, then changed.
    NMHDR nm{Host().Handle(), IDC_TABCTRL, static_cast<UINT>(TCN_SELCHANGING)};
    ::SendMessageA(Frame().TabView().Handle(), WM_NOTIFY, IDC_TABCTRL, reinterpret_cast<LPARAM>(&nm));
    Host().SetCurSel(2);
    nm.code = static_cast<UINT>(TCN_SELCHANGE);
    ::SendMessageA(Frame().TabView().Handle(), WM_NOTIFY, IDC_TABCTRL, reinterpret_cast<LPARAM>(&nm));
    Pump();
    EXPECT_EQ(2, ComboSel());
    EXPECT_EQ(2, static_cast<int>(Host().CurrentPage()));
    EXPECT_FALSE(::IsWindowVisible(Host().Page(PageId(1)).Control().Handle()));
    EXPECT_THAT(OpenPopup(0), ::testing::Contains("(x)&Users"));
}

TEST_F(PageHostTest, TabInTheComboBoxMovesTheFocusToTheTree) {
    ::SetFocus(Host().m_wndPageCombo.Handle());
    ::SendMessageA(Host().m_wndPageCombo.Handle(), WM_CHAR, '\t', 0);
    EXPECT_EQ(Tree().Handle(), ::GetFocus());
}

TEST_F(PageHostTest, PageRefreshReloadsOnlyThePageOnShowWhicheverPaneIsActive) {
    Command(ID_PAGE_SHARES);
    Command(ID_PAGE_SERVICES);
    Frame().m_wndSplitter.SetActivePane(&Tree());
    int shares = net.CallCount("NetShareEnum"), services = net.CallCount("OpenSCManagerW");
    Command(ID_PAGE_REFRESH);
    EXPECT_EQ(services + 1, net.CallCount("OpenSCManagerW"));
    EXPECT_EQ(shares, net.CallCount("NetShareEnum"));
    EXPECT_TRUE(Host().IsLoaded(PageId(1)));
}

// Each load is checked on its own: every call it makes must come while the wait cursor is
// showing (or, where none is shown, while it is not), and the cursor is back afterwards.
// Every read runs in the background, the tree's refresh too: none holds the window under the
// wait cursor.
TEST_F(PageHostTest, NoReadHoldsTheWindowUnderTheWaitCursor) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* call;
        const char* detail;  // part of the call's arguments that picks the calls looked at
        bool wait;
    };
    const Case cases[] = {
        {"selecting a computer loads the page on show",
         [&] { SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1"); }, "NetServerGetInfo", "SERVER1", false},
        {"a page shown the first time", [&] { Command(ID_PAGE_SHARES); }, "NetShareEnum", "SERVER1", false},
        {"a domain expanded the first time", [&] { ExpandTreePath("Microsoft Windows Network/LAB"); },
         "WNetOpenEnumW", "LAB", false},
        {"the page refresh", [&] { Command(ID_PAGE_REFRESH); }, "NetShareEnum", "SERVER1", false},
        {"the top level of the tree refresh", [&] { Command(ID_VIEW_REFRESH); }, "WNetOpenEnumW", "(top)", false},
        {"the first provider expanded by the tree refresh", [&] { Command(ID_VIEW_REFRESH); }, "WNetOpenEnumW",
         "Microsoft Windows Network", false},
    };
    for (const Case& c : cases) {
        net.ClearRecords();
        c.act();
        int seen = 0;
        for (const sim::Call& call : net.calls) {
            if (call.name != c.call || call.detail.find(c.detail) == std::string::npos) continue;
            ++seen;
            EXPECT_EQ(c.wait, call.underWaitCursor) << c.what << ": " << call.detail;
        }
        EXPECT_GT(seen, 0) << c.what;
        EXPECT_FALSE(net.waitCursorShown) << c.what;
    }
}

// The tab strip as it shows on the screen, or with what the control draws itself laid over
// it (where the control draws nothing, the parent's background shows through). The control
// reaches a pixel beyond its parent on the right: only the part within the parent is compared.
std::vector<COLORREF> StripPixels(HWND tabs, bool redrawn) {
    RECT rc{};
    ::GetClientRect(::GetParent(tabs), &rc);
    POINT origin{0, 0};
    ::ClientToScreen(tabs, &origin);
    fw::ClientDC screenDC(nullptr);
    fw::UniqueMemoryDC memoryDC(::CreateCompatibleDC(screenDC.get()));
    HDC screen = screenDC.get(), memory = memoryDC.get();
    fw::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, rc.right, CPageTabCtrl::kTabStrip));
    HGDIOBJ old = ::SelectObject(memory, bitmap.get());
    ::BitBlt(memory, 0, 0, rc.right, CPageTabCtrl::kTabStrip, screen, origin.x, origin.y, SRCCOPY);
    if (redrawn) ::SendMessageA(tabs, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < CPageTabCtrl::kTabStrip; ++y) {
        for (int x = 0; x < rc.right; ++x) pixels.push_back(::GetPixel(memory, x, y));
    }
    ::SelectObject(memory, old);
    return pixels;
}

// The control draws only around the page on show: the tab strip shows all that the control
// draws, on the first page and after switching.
TEST_F(PageHostTest, TheTabStripShowsWhatTheControlDraws) {
    for (UINT page : {ID_PAGE_INFO, ID_PAGE_SERVICES}) {
        Command(page);
        ::RedrawWindow(Frame().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        std::vector<COLORREF> shown = StripPixels(Host().Handle(), false);
        std::vector<COLORREF> drawn = StripPixels(Host().Handle(), true);
        std::set<COLORREF> colours(shown.begin(), shown.end());
        EXPECT_GT(colours.size(), 3u) << page;  // captions, icons and edges, not a blank strip
        EXPECT_EQ(drawn, shown) << page;
    }
}

TEST_F(PageHostTest, ResizingKeepsThePagesBelowTheTabStrip) {
    ::MoveWindow(Frame().Handle(), 0, 0, 900, 600, TRUE);
    Pump();
    RECT view = Frame().TabView().ClientRect();
    RECT page{};
    ::GetWindowRect(Host().Page(PageId(0)).Control().Handle(), &page);
    ::MapWindowPoints(nullptr, Host().Handle(), reinterpret_cast<POINT*>(&page), 2);
    EXPECT_EQ(28, page.top);
    EXPECT_EQ(view.right + 1, page.right - page.left);
}

// Under Wine the tab strip's arrow keys move the selection without taking the pressed mark
// off the tab that had it, and a click then only takes the mark away: the same page again.
TEST_F(PageHostTest, AClickOnATabShowsItsPageAfterAnyMixOfKeysClicksMenuAndComboBox) {
    auto clickTab = [&](int tab) {
        RECT rc{};
        Host().Send(TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&rc));
        LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        MSG down{Host().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at, ::GetTickCount(), {}};
        app->DispatchOne(down);
        MSG up{Host().Handle(), WM_LBUTTONUP, 0, at, ::GetTickCount(), {}};
        app->DispatchOne(up);
        Pump();
    };
    auto arrow = [&](UINT vk) {
        ::SetFocus(Host().Handle());
        PressKey(vk);
    };
    auto combo = [&](int page) {
        Host().m_wndPageCombo.SetCurSel(page);
        ::SendMessageA(Frame().Bar().Handle(), WM_COMMAND, MAKEWPARAM(IDC_PAGE_COMBO, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(Host().m_wndPageCombo.Handle()));
        Pump();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int page;  // the page on show afterwards
    };
    const Step steps[] = {
        {"right arrow", [&] { arrow(VK_RIGHT); }, 1},
        {"right arrow", [&] { arrow(VK_RIGHT); }, 2},
        {"click on Information", [&] { clickTab(0); }, 0},
        {"click on Processes", [&] { clickTab(4); }, 4},
        {"left arrow", [&] { arrow(VK_LEFT); }, 3},
        {"click on Shares", [&] { clickTab(1); }, 1},
        {"menu: Users", [&] { Command(ID_PAGE_USERS); }, 2},
        {"left arrow", [&] { arrow(VK_LEFT); }, 1},
        {"click on Services", [&] { clickTab(3); }, 3},
        {"combo box: Information", [&] { combo(0); }, 0},
        {"right arrow", [&] { arrow(VK_RIGHT); }, 1},
        {"click on Users", [&] { clickTab(2); }, 2},
        {"click on Information", [&] { clickTab(0); }, 0},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(step.page, static_cast<int>(Host().CurrentPage())) << step.what;
        EXPECT_EQ(step.page, TabSel()) << step.what;
        EXPECT_EQ(step.page, ComboSel()) << step.what;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(i == step.page, ::IsWindowVisible(Host().Page(PageId(i)).Control().Handle()) != FALSE) << step.what << ", page " << i;
        }
    }
}

}  // namespace
