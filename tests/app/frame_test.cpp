// The main window: start-up, title, menus and their enabling, toolbar, status bar, closing.
#include "framework/ui.h"
#include "pages/services/service_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

// Each test starts with a freshly built simulated network and a running frame. It drives the
// program through commands, key presses or raw window messages, then reads the result back from
// the real controls or from what `net` recorded. The helpers below answer questions about the
// toolbar and about image lists.
class FrameTest : public AppTest {
protected:
    // The network has to be filled before Start: when a test body begins, the tree already lists
    // the providers and the Information page is already loaded.
    void SetUp() override {
        BuildSmallNetwork(net);
        Start();
    }
    fw::ToolBar& Bar() { return Frame().Bar(); }
    // The state of the (one) button of a command.
    int IndexOf(UINT id) { return static_cast<int>(Bar().Send(TB_COMMANDTOINDEX, id)); }
    // IsEnabledAt takes a position, so the command is first turned into an index. This suits only
    // commands that are on the bar: TB_COMMANDTOINDEX gives -1 for others. The placeholders share
    // one id, so they must be asked by position instead.
    bool Enabled(UINT id) { return Bar().IsEnabledAt(IndexOf(id)); }
    bool Checked(UINT id) { return Bar().IsCheckedAt(IndexOf(id)); }
    // True when image `index` of `list` puts any pixel on a white square.
    static bool DrawsSomething(HIMAGELIST list, int index, int size) {
        fw::ClientDC screen(nullptr);
        fw::UniqueMemoryDC memory(::CreateCompatibleDC(screen.get()));
        // The bitmap is made compatible with the screen, not with the memory DC: a new memory DC
        // holds a 1x1 monochrome bitmap, and a bitmap matched to that would have no colours.
        fw::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), size, size));
        HDC dc = memory.get();
        // The previous bitmap is kept so that it can be selected again before the return. `bitmap`
        // is destroyed before `memory`, and GDI does not delete a bitmap that is still selected
        // into a DC.
        HGDIOBJ old = ::SelectObject(dc, bitmap.get());
        RECT rc{0, 0, size, size};
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // ILD_TRANSPARENT leaves masked pixels untouched, so a picture that is all mask leaves the
        // square white. A picture drawn purely in white would count as blank too.
        ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
        bool drawn = false;
        for (int y = 0; y < size && !drawn; ++y) {
            // The mask keeps the three colour bytes. It also turns CLR_INVALID (0xFFFFFFFF), which
            // GetPixel returns on failure, into 0xFFFFFF, so an unreadable pixel counts as white
            // and not as drawn.
            for (int x = 0; x < size && !drawn; ++x) drawn = (::GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
        }
        ::SelectObject(dc, old);
        return drawn;
    }
};

// Other programs (the end-to-end probe among them) find the main window by its class.
TEST_F(FrameTest, TheWindowsAreOfTheProgramsClasses) {
    char kind[64] = {};
    ::GetClassNameA(Frame().Handle(), kind, sizeof kind);
    EXPECT_STREQ("ZorbelFrame", kind);
    ::GetClassNameA(Frame().m_wndSplitter.Handle(), kind, sizeof kind);
    EXPECT_STREQ("ZorbelSplitter", kind);
}

// Page numbers run 0 Information, 1 Shares, 2 Users, 3 Services, 4 Processes, the order of the
// tabs. Only the page in front is expected to hold data at the start; page 1 stands here for those
// not visited yet.
TEST_F(FrameTest, StartsOnTheLocalComputerWithTheInformationPage) {
    EXPECT_EQ("Zorbel - LOCALPC", Title());
    EXPECT_EQ(L"\\\\LOCALPC", Frame().CurrentMachine().Server());
    EXPECT_EQ(0, static_cast<int>(Host().CurrentPage()));
    EXPECT_FALSE(Host().ActivePage().IsListPage());
    EXPECT_EQ(Host().Menu(PageId(0)), Frame().CurrentMenu());
    EXPECT_TRUE(Host().IsLoaded(PageId(0)));
    EXPECT_FALSE(Host().IsLoaded(PageId(1)));
    // The tree shows the providers with the first one expanded, and nothing is selected.
    EXPECT_THAT(TreeLines(Tree().Handle(), true),
                ElementsAre("Microsoft Windows Network [1]", "  LAB [2]", "  OFFICE [2]", "Second Network [1]"));
    EXPECT_EQ(nullptr, Tree().Selection());
    // In these lines "(x)" marks a checked item, "(grey)" a disabled one and "-" a separator. The
    // argument of OpenPopup is the position of the popup in the menu the frame shows at that
    // moment.
    EXPECT_THAT(OpenPopup(0), ElementsAre("(x)&Information", "&Shares", "&Users", "Ser&vices", "&Processes", "-",
                                          "&Connect to Computer...\tCtrl+K", "Connect &As...", "(grey)&Disconnect As",
                                          "-", "E&xit"));
    EXPECT_EQ("Ready", StatusText());
}

// The menus are loaded straight from the resources, so this checks their fixed content, before the
// frame enables or checks anything in them.
TEST_F(FrameTest, EveryMenuHasItsPopupsInOrder) {
    struct Case {
        UINT menu;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {IDR_MAINFRAME, {"&Application", "&Option", "&View", "&Help"}},
        {IDR_VIEWSTYLE_MENU, {"ViewStyle"}},
        {IDR_MENU_INFO, {"&Application", "&View", "&Tools", "&Help"}},
        {IDR_MENU_SHARES, {"&Application", "&View", "&Tools", "&Help"}},
        {IDR_MENU_USERS, {"&Application", "&User", "&View", "&Tools", "&Help"}},
        {IDR_MENU_SERVICES, {"&Application", "&Options", "&View", "&Tools", "&Help"}},
        {IDR_MENU_PROCESSES, {"&Application", "&View", "&Tools", "&Help"}},
    };
    for (const Case& c : cases) {
        fw::UniqueMenu menu = fw::LoadMenuResource(c.menu);
        // An ASSERT, because the loop below would have no menu to read; the message names the
        // resource that failed.
        ASSERT_TRUE(menu) << c.menu;
        std::vector<std::string> titles;
        for (int i = 0, n = ::GetMenuItemCount(menu.get()); i < n; ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu.get(), i, text, sizeof text, MF_BYPOSITION);
            // GetSubMenu returns null for a plain command, so this also demands that each
            // top-level entry is a popup and not an item.
            EXPECT_NE(nullptr, ::GetSubMenu(menu.get(), i)) << c.menu << " " << text;
            titles.push_back(text);
        }
        EXPECT_EQ(c.titles, titles) << c.menu;
    }
    // The frame's first menu and the list pages' view-style menu, item by item.
    fw::UniqueMenu first = fw::LoadMenuResource(IDR_MAINFRAME);
    EXPECT_THAT(MenuLines(::GetSubMenu(first.get(), 1)), ElementsAre("Show &Hidden Shares"));
    // The check mark on Large Icons is part of the resource itself, since no window has touched
    // this menu. The view-style menu below carries no such mark.
    EXPECT_THAT(MenuLines(::GetSubMenu(first.get(), 2)),
                ElementsAre("&Toolbar", "&Status Bar", "-", "(x)&Large Icons", "&Small Icons", "Lis&t", "&Details", "-",
                            "S&plit", "-", "&Refresh"));
    fw::UniqueMenu styles = fw::LoadMenuResource(IDR_VIEWSTYLE_MENU);
    EXPECT_THAT(MenuLines(::GetSubMenu(styles.get(), 0)),
                ElementsAre("&Large Icons", "&Small Icons", "Lis&t", "&Details"));
}

// Switching the page switches the frame's menu, so the same position can mean another popup.
// Position 1 is View on the Information and Shares pages, but User on the Users page and Options
// on the Services page.
TEST_F(FrameTest, PageMenusStandAsListed) {
    EXPECT_THAT(OpenPopup(1), ElementsAre("(x)&Toolbar", "(x)&Status Bar", "-", "S&plit", "-", "&Refresh\tF5",
                                          "(grey)&Stop\tEsc", "Refresh Information\tCtrl+F5", "-", "E&xport List..."));
    EXPECT_THAT(OpenPopup(2), ElementsAre("&Control...", "&Abort shutdown"));
    EXPECT_THAT(OpenPopup(3), ElementsAre("Zorbel &Home Page", "-", "&About Zorbel..."));
    Command(ID_PAGE_SHARES);
    EXPECT_THAT(OpenPopup(1), ElementsAre("(x)&Toolbar", "(x)&Status Bar", "-", "(x)&Large Icons", "&Small Icons",
                                          "Lis&t", "&Details", "-", "S&plit", "-", "Show &Hidden Shares", "S&top Sharing",
                                          "-", "&Refresh\tF5", "(grey)&Stop\tEsc", "Refresh Shares\tCtrl+F5", "-",
                                          "E&xport List..."));
    EXPECT_THAT(OpenPopup(2), ElementsAre("&Manage shares...", "-", "&Map Network Drive...", "&Disconnect Network Drive..."));
    Command(ID_PAGE_USERS);
    EXPECT_THAT(OpenPopup(1), ElementsAre("New &User...", "New &Group...", "-", "&Copy", "&Delete", "&Rename", "-",
                                          "&Properties"));
    EXPECT_THAT(OpenPopup(3), ElementsAre("&Account Policies...", "&User rights Policies...", "Au&dit Policies..."));
    Command(ID_PAGE_SERVICES);
    EXPECT_THAT(OpenPopup(1), ElementsAre("&Start Service", "-", "&Pause Service", "&Continue Service", "-",
                                          "S&top Service", "Remo&ve Service", "-", "P&roperties"));
    EXPECT_THAT(OpenPopup(3), ElementsAre("&Install Service..."));
    Command(ID_PAGE_PROCESSES);
    EXPECT_THAT(OpenPopup(2), ElementsAre("Spawn &New Process...", "&Kill process"));
    // The mark in the Application popup has moved from Information, where it stood at the start,
    // to the page chosen last.
    EXPECT_THAT(OpenPopup(0), ElementsAre("&Information", "&Shares", "&Users", "Ser&vices", "(x)&Processes", "-",
                                          "&Connect to Computer...\tCtrl+K", "Connect &As...", "(grey)&Disconnect As",
                                          "-", "E&xit"));
}

TEST_F(FrameTest, ViewStylesAreEnabledOnListPagesOnly) {
    struct Case {
        UINT page;
        bool list;
    };
    // Information and Users are not list pages, and they come between list pages here, so the
    // buttons have to change state in both directions: off, on, off, on.
    for (Case c : {Case{ID_PAGE_INFO, false}, Case{ID_PAGE_SHARES, true}, Case{ID_PAGE_USERS, false},
                   Case{ID_PAGE_SERVICES, true}, Case{ID_PAGE_PROCESSES, true}}) {
        Command(c.page);
        for (UINT id : {ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST, ID_VIEW_DETAILS}) {
            EXPECT_EQ(c.list, Enabled(id)) << c.page << " " << id;
        }
        EXPECT_TRUE(Checked(ID_VIEW_LARGEICON));  // the style in force, enabled or not
    }
    // The six placeholders under the combo box have no handler: all disabled. The rest: enabled.
    for (int i = 0; i < 6; ++i) {
        // The placeholders are addressed by position because all six carry the same command id,
        // and a lookup by id could not tell them apart.
        EXPECT_EQ(ID_PLACEHOLDER, Bar().CommandAt(i));
        EXPECT_FALSE(Bar().IsEnabledAt(i)) << i;
    }
    EXPECT_TRUE(Enabled(ID_VIEW_REFRESH));
    EXPECT_TRUE(Enabled(ID_APP_ABOUT));
}

TEST_F(FrameTest, ViewStyleChangesAllThreeListPages) {
    Command(ID_PAGE_SERVICES);
    Command(ID_VIEW_DETAILS);
    // The stored number equals the list view's own style value: 1 is LVS_REPORT, and further down
    // 3 is LVS_LIST.
    EXPECT_EQ(1, static_cast<int>(Frame().m_nViewStyle));
    // The command is given on the Services page, yet Shares (1) and Processes (4) must change as
    // well. LVS_TYPEMASK strips the other style bits, so that only the view type is compared.
    for (int page : {1, 3, 4}) EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), Host().Page(PageId(page)).Control().Style() & LVS_TYPEMASK);
    EXPECT_TRUE(Checked(ID_VIEW_DETAILS));
    EXPECT_FALSE(Checked(ID_VIEW_LARGEICON));
    // On the Services page the View popup is at position 2, after Application and Options.
    EXPECT_THAT(OpenPopup(2), ::testing::Contains("(x)&Details"));
    Command(ID_VIEW_LIST);
    EXPECT_EQ(3, static_cast<int>(Frame().m_nViewStyle));
    EXPECT_EQ(static_cast<DWORD>(LVS_LIST), Host().Page(PageId(1)).Control().Style() & LVS_TYPEMASK);
}

TEST_F(FrameTest, ShowHiddenSharesStandsOnlyOnTheSharesPage) {

    // The Information page's menu has no such item to look at, so the state is asked from the
    // frame directly. QueryState must return true even though the command comes back disabled: its
    // result and the enabled flag are separate answers.
    fw::CommandUI ui;
    ui.id = ID_SHOW_HIDDEN;
    ASSERT_TRUE(Frame().QueryState(ui));
    EXPECT_FALSE(ui.enabled);
    Command(ID_PAGE_SHARES);
    EXPECT_THAT(OpenPopup(1), ::testing::Contains("Show &Hidden Shares"));
    Command(ID_SHOW_HIDDEN);
    EXPECT_TRUE(Frame().m_bShowHidden);
    EXPECT_THAT(OpenPopup(1), ::testing::Contains("(x)Show &Hidden Shares"));
    // Every page forgets its data; the Shares page reloads at once.
    EXPECT_TRUE(Host().IsLoaded(PageId(1)));
    // The Information page was loaded at start-up, so finding it unloaded shows that the command
    // dropped its data, and that a page not in front is left empty until later.
    EXPECT_FALSE(Host().IsLoaded(PageId(0)));
}

TEST_F(FrameTest, StatusBarShowsPromptsWhileAMenuItemIsHighlighted) {
    HMENU menu = Frame().CurrentMenu();
    // WM_MENUSELECT carries the item's id in the low word, the flags in the high word and the menu
    // handle in lParam. The messages are sent by hand, so no menu has to be open on the screen.
    HMENU view = ::GetSubMenu(menu, 1);
    ::SendMessageA(Frame().Handle(), WM_MENUSELECT, MAKEWPARAM(ID_PAGE_REFRESH, MF_HILITE), reinterpret_cast<LPARAM>(view));
    EXPECT_EQ("Refresh right pane", StatusText());
    ::SendMessageA(Frame().Handle(), WM_MENUSELECT, MAKEWPARAM(ID_VIEW_REFRESH, MF_HILITE), reinterpret_cast<LPARAM>(view));
    EXPECT_EQ("Refresh Window", StatusText());
    ::SendMessageA(Frame().Handle(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu was closed, which is
    // when the idle text must return.
    EXPECT_EQ("Ready", StatusText());
    // Toolbar tooltips come from the text after the newline.
    NMTTDISPINFOA tip{};
    // For a button's tooltip, idFrom holds the command id. The same command yields two texts:
    // "Show as report" as the prompt in the status bar and "Details" as the tip. The cast is
    // needed because notification codes are negative numbers kept in an unsigned field.
    tip.hdr = NMHDR{nullptr, ID_VIEW_DETAILS, static_cast<UINT>(TTN_GETDISPINFOA)};
    ::SendMessageA(Frame().Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ("Details", tip.lpszText);
}

TEST_F(FrameTest, ThePointerOnAToolbarButtonShowsItsPromptInTheOneStatusPane) {
    // SB_GETPARTS with no room for the edges just returns the number of panes.
    EXPECT_EQ(1, static_cast<int>(Frame().Status().Send(SB_GETPARTS, 0, 0)));
    struct Case {
        UINT id;
        const char* prompt;
    };
    const Case cases[] = {
        {ID_VIEW_LARGEICON, "Show large icons"}, {ID_VIEW_SMALLICON, "Show small icons"}, {ID_VIEW_LIST, "Show list"},
        {ID_VIEW_DETAILS, "Show as report"},     {ID_VIEW_REFRESH, "Refresh Window"},
        {ID_APP_ABOUT, "Display program information, version number and copyright"},
    };
    for (const Case& c : cases) {
        // The message is aimed at the middle of the button in the toolbar's client coordinates.
        // The position is looked up by command, so the test does not depend on the order of the
        // buttons.
        RECT rc = Bar().ItemRect(IndexOf(c.id));
        ::SendMessageA(Bar().Handle(), WM_MOUSEMOVE, 0, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        EXPECT_EQ(c.prompt, StatusText()) << c.id;
    }
    ::SendMessageA(Bar().Handle(), WM_MOUSELEAVE, 0, 0);
    // WM_MOUSELEAVE must clear the last prompt; otherwise the text of the About button would stay
    // in the pane.
    EXPECT_EQ("Ready", StatusText());
}

TEST_F(FrameTest, TheSplitterBarMovesByDragAndByKeyboard) {
    // The split mode puts the pointer on the bar; later tests expect it where they left it.
    POINT pointer{};
    ::GetCursorPos(&pointer);
    // Restoring in a destructor makes it happen however the test body ends, including an early
    // return.
    struct RestorePointer {
        POINT p;
        ~RestorePointer() { ::SetCursorPos(p.x, p.y); }
    } restore{pointer};
    fw::Splitter& splitter = Frame().m_wndSplitter;
    // The width the tree takes up in the splitter: its client area plus one border on each side.
    // With borders of 1 pixel, a client width of 258 gives 260.
    auto treeWidth = [&] { return static_cast<int>(Tree().ClientRect().right) + 2 * ::GetSystemMetrics(SM_CXBORDER); };
    // The left edge of the right pane, converted from screen to splitter coordinates so that it
    // can be compared with the bar's position.
    auto viewLeft = [&] {
        RECT rc{};
        ::GetWindowRect(Frame().TabView().Handle(), &rc);
        ::MapWindowPoints(nullptr, splitter.Handle(), reinterpret_cast<POINT*>(&rc), 2);
        return static_cast<int>(rc.left);
    };
    // Dragging: the bar follows the pointer, centred on it.
    HWND bar = splitter.Handle();
    ::SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(203, 50));
    ::SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(263, 50));
    ::SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(263, 50));
    // The bar starts at 200. Pressing at 203 takes hold of it 3 pixels from its left edge, so a
    // release at 263 leaves that edge at 260. The tree must end there, and the right pane must
    // begin one bar width further on.
    EXPECT_EQ(260, splitter.BarPosition());
    EXPECT_EQ(260, treeWidth());
    EXPECT_EQ(260 + fw::Splitter::kBarWidth, viewLeft());
    ::SendMessageA(bar, WM_MOUSEMOVE, 0, MAKELPARAM(400, 50));  // no button down: nothing moves
    EXPECT_EQ(260, splitter.BarPosition());

    // Split: arrows move the bar, Enter keeps it, Esc puts it back where it was.
    struct Case {
        std::vector<UINT> keys;
        int position;
    };
    // The rows run in order, each starting where the last one ended, and an arrow moves the bar by
    // 8 pixels. From 260, two steps right give 276. Three steps left reach 252, but Esc returns to
    // 276. One step left, kept with Enter, gives 268.
    const Case cases[] = {
        {{VK_RIGHT, VK_RIGHT, VK_RETURN}, 276},
        {{VK_LEFT, VK_LEFT, VK_LEFT, VK_ESCAPE}, 276},
        {{VK_LEFT, VK_RETURN}, 268},
    };
    // The split mode takes the focus to the bar and must hand it back to the active pane, so that
    // pane is fixed before the loop starts.
    splitter.SetActivePane(&Tree());
    for (const Case& c : cases) {
        Command(ID_WINDOW_SPLIT);
        EXPECT_EQ(bar, ::GetFocus());
        // The system reports the pointer's move to the bar as a mouse move, which on a busy
        // machine comes only after the first key: it must not put the bar back.
        POINT placed{};
        ::GetCursorPos(&placed);
        ::ScreenToClient(bar, &placed);
        for (UINT key : c.keys) {
            // The same pointer position is reported again after each key, the closing Enter or Esc
            // included, so a bar that followed it would fail the position check below.
            PressKey(key);
            ::SendMessageA(bar, WM_MOUSEMOVE, 0, MAKELPARAM(placed.x, placed.y));
        }
        EXPECT_EQ(c.position, splitter.BarPosition());
        EXPECT_EQ(c.position, treeWidth());
        EXPECT_EQ(Tree().Handle(), ::GetFocus());  // back to the active pane
    }
}

TEST_F(FrameTest, TabsAndPageSelectorShowEachPageCaptionAndImage) {
    const char* captions[] = {"Information", "Shares", "Users", "Services", "Processes"};
    // The tab control must use the host's own small image list, the very same handle and not a
    // copy.
    EXPECT_EQ(Host().m_imlSmall.get(), reinterpret_cast<HIMAGELIST>(Host().Send(TCM_GETIMAGELIST)));
    for (int i = 0; i < 5; ++i) {
        char text[64] = {};
        TCITEMA item{};
        // The mask says which fields to fetch. For the text the caller supplies the buffer and its
        // size.
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(Host().Send(TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(captions[i], text);
        // Picture, tab and entry of the page selector all share the page number as their index.
        EXPECT_EQ(i, item.iImage);
        char entry[64] = {};
        Host().m_wndPageCombo.Send(CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(captions[i], entry);
    }
    // Six pictures each, small and large; the large computer and user pictures are blank.
    struct Strip {
        HIMAGELIST list;
        int size;
        std::vector<bool> drawn;
    };
    // Each strip holds one picture more than there are pages. In the large strip, 0 and 2 are
    // expected blank, the positions of Information and Users.
    const Strip strips[] = {{Host().m_imlSmall.get(), 16, {true, true, true, true, true, true}},
                            {Host().m_imlLarge.get(), 32, {false, true, false, true, true, true}}};
    for (const Strip& s : strips) {
        ASSERT_EQ(6, ImageList_GetImageCount(s.list));
        int cx = 0, cy = 0;
        ImageList_GetIconSize(s.list, &cx, &cy);
        EXPECT_EQ(s.size, cx);
        EXPECT_EQ(s.size, cy);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(s.drawn[i], DrawsSomething(s.list, i, s.size)) << s.size << " " << i;
    }
}

TEST_F(FrameTest, ToolbarAndComboBoxGeometry) {
    RECT button = Bar().ItemRect(0);
    EXPECT_EQ(23, button.right - button.left);
    EXPECT_EQ(22, button.bottom - button.top);
    EXPECT_EQ(16, Bar().ButtonCount());
    RECT combo{};
    ::GetWindowRect(Host().m_wndPageCombo.Handle(), &combo);
    ::MapWindowPoints(nullptr, Bar().Handle(), reinterpret_cast<POINT*>(&combo), 2);
    EXPECT_EQ(0, combo.left);
    // The page selector lies exactly over the six placeholder buttons: 6 times 23 pixels is 138. A
    // change to the button width or to the number of placeholders has to change the combo box too.
    EXPECT_EQ(138, combo.right - combo.left);
    EXPECT_EQ(IDC_PAGE_COMBO, ::GetDlgCtrlID(Host().m_wndPageCombo.Handle()));
    EXPECT_EQ(ID_VIEW_LARGEICON, Bar().CommandAt(7));
    EXPECT_EQ(ID_VIEW_STOP, Bar().CommandAt(13));
}

TEST_F(FrameTest, ClosingAsksFirstAndNoKeepsTheProgramRunning) {
    // The program can be closed by its menu command and by the system menu's Close; both must ask
    // the same question. Wrapping the lambdas in std::function gives them one type, which the
    // braced list needs.
    for (auto close : {std::function<void()>([&] { Command(ID_APP_EXIT); }),
                       std::function<void()>([&] { ::SendMessageA(Frame().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); })}) {
        // Recorded boxes are dropped on each pass, so that the count of one below covers this way
        // of closing only.
        net.messageBoxes.clear();
        // The answer has to be queued before closing, because the question is asked and answered
        // while close() runs.
        net.answers.push_back(IDNO);
        close();
        Pump();
        ASSERT_EQ(1u, net.messageBoxes.size());
        EXPECT_EQ("Do you want to quit Zorbel", net.messageBoxes[0].text);
        EXPECT_EQ("Zorbel", net.messageBoxes[0].caption);
        // MB_DEFBUTTON2 makes No the default, so a stray Enter does not end the program.
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), net.messageBoxes[0].flags);
        EXPECT_TRUE(::IsWindow(Frame().Handle()));
    }
}

TEST_F(FrameTest, AboutBoxOpensFromTheToolbarWhateverPaneIsActive) {
    std::string caption;
    // The handler is set up before the command is sent: a modal dialog keeps the sender waiting
    // until it is closed, so it has to be read and dismissed from inside.
    OnNextDialog([&](HWND dialog) {
        caption = WindowText(dialog);
        ClickButton(dialog, IDOK);
    });
    // With the tree as the active pane, the command must still reach its handler. The message
    // below has the form a click on a toolbar button produces, with the toolbar as the sender.
    Frame().m_wndSplitter.SetActivePane(&Tree());
    ::SendMessageA(Frame().Handle(), WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Bar().Handle()));
    EXPECT_EQ("About Zorbel", caption);
}

// A modal window or another application takes the focus; when the frame is active again the
// next key press goes to the pane that had it, not to the frame.
TEST_F(FrameTest, TheFocusComesBackToThePaneThatHadIt) {
    // Set before the Services page is first shown, since a page reads its data only then. Two
    // services give the list a last row that differs from the first.
    net.Local().services = {{L"Spooler", L"Print Spooler", SERVICE_STOPPED}, {L"Alerter", L"Alerter", SERVICE_STOPPED}};
    HWND tree = Tree().Handle();
    HWND services = Host().Services().Handle();
    auto treeSelection = [&] { return Tree().Text(Tree().Selection()); };
    // A search from -1 returns the first selected row. A result of 1 therefore means that the
    // second of the two rows is selected and row 0 is not.
    auto lastRowSelected = [&] {
        return ::SendMessageA(services, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 1;
    };
    // Starts from a known selection: the root is expanded, so one Down from it must land on its
    // first child, LAB.
    auto focusTree = [&] {
        ::SetFocus(tree);
        Tree().Select(Tree().Root());
    };
    auto pressOk = [&] { OnNextDialog([](HWND dialog) { ClickButton(dialog, IDOK); }); };
    struct Case {
        const char* what;
        HWND pane;
        std::function<void()> takeFocus;  // leaves the pane focused with a known selection
        std::function<void()> leave;
        UINT key;
        // Checks what the key did in the pane, which proves more than GetFocus alone: the press
        // really arrived there and was acted on.
        std::function<bool()> keyArrived;
    };
    const Case cases[] = {
        {"About box", tree, focusTree,
         [&] {
             pressOk();
             Command(ID_APP_ABOUT);
         },
         VK_DOWN, [&] { return treeSelection() == L"LAB"; }},
        {"service operation's message box", services,
         [&] {
             Command(ID_PAGE_SERVICES);
             ::SetFocus(services);
             SelectRow(services, "Spooler");
         },
         [&] {
             // A real message box, so that the frame loses and regains the activation.
             net.interactive = true;
             pressOk();
             Command(ID_SERVICE_START);
             // Switched off again at once, so that later boxes do not wait for a click. The ASSERT
             // below leaves only this lambda, not the whole test.
             net.interactive = false;
             ASSERT_THAT(BoxTexts(), ::testing::Contains("Operation completed successfully"));
         },
         VK_END, lastRowSelected},
        {"another window", tree, focusTree,
         [&] {
             HWND other = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                            nullptr, nullptr);
             ::SetActiveWindow(other);
             // Makes sure that the activation really moved away; if it had not, the focus checks
             // after it would prove nothing.
             ASSERT_NE(Frame().Handle(), ::GetActiveWindow());
             ::SetActiveWindow(Frame().Handle());
             ::DestroyWindow(other);
         },
         VK_DOWN, [&] { return treeSelection() == L"LAB"; }},
    };
    for (const Case& c : cases) {
        c.takeFocus();
        // A precondition: if the pane does not hold the focus beforehand, finding it there
        // afterwards says nothing about its being restored.
        ASSERT_EQ(c.pane, ::GetFocus()) << c.what;
        c.leave();
        // Lets queued messages run before the checks, so a focus change that arrives through the
        // queue has taken place.
        Pump();
        EXPECT_EQ(Frame().Handle(), ::GetActiveWindow()) << c.what;
        EXPECT_EQ(c.pane, ::GetFocus()) << c.what;
        PressKey(c.key);
        EXPECT_TRUE(c.keyArrived()) << c.what;
    }
}

TEST_F(FrameTest, HomePageIsOpenedByTheShell) {
    Command(ID_HOME_PAGE);
    const sim::Call* call = net.LastCall("ShellExecuteA");
    ASSERT_NE(nullptr, call);
    // The recorded arguments are joined by bars: verb, target, parameters, directory and show
    // command. The last one, 5, is SW_SHOW.
    EXPECT_EQ("open|https://zorbel.example.com/|(none)|(none)|5", call->detail);
}

TEST_F(FrameTest, AcceleratorsRefreshTreeAndPage) {
    Command(ID_PAGE_SERVICES);
    // Opening the page has already listed the services, so the count is taken as a base and must
    // grow. The exact number of calls is left open.
    int enumerations = net.CallCount("EnumServicesStatusW");
    PressKey(VK_F5, true);
    EXPECT_GT(net.CallCount("EnumServicesStatusW"), enumerations);
    // Plain F5 rebuilds the network tree, which shows as new network enumerations, while Ctrl+F5
    // above reloads the page.
    int opens = net.CallCount("WNetOpenEnumW");
    PressKey(VK_F5);
    EXPECT_GT(net.CallCount("WNetOpenEnumW"), opens);
}

TEST_F(FrameTest, NextPaneMovesBetweenTheTwoPanes) {
    // The active pane and the keyboard focus are two separate things; both are put on the tree so
    // that the first F6 has a definite starting point.
    Frame().m_wndSplitter.SetActivePane(&Tree());
    ::SetFocus(Tree().Handle());
    PressKey(VK_F6);
    EXPECT_EQ(&Frame().TabView(), static_cast<fw::View*>(Frame().m_wndSplitter.ActivePane()));
    // Pressed with the other modifier flag. As there are only two panes, the tree is the sole
    // place left to go.
    PressKey(VK_F6, false, true);
    EXPECT_EQ(&Tree(), static_cast<fw::View*>(Frame().m_wndSplitter.ActivePane()));
}

TEST_F(FrameTest, SplitterGivesTheTreeItsIdealWidthAndTheTabControlOverhangsByOnePixel) {
    EXPECT_EQ(200, Frame().m_wndSplitter.BarPosition());
    RECT view = Frame().TabView().ClientRect();
    RECT tabs{};
    ::GetWindowRect(Frame().TabView().m_wndTabCtrl.Handle(), &tabs);
    // The tab control is one pixel larger than the view, so its right and bottom edges are clipped
    // away. For a view 500 high, the control is 501 and the page inside it 473, which is 28 less.
    EXPECT_EQ(view.right + 1, tabs.right - tabs.left);
    EXPECT_EQ(view.bottom + 1, tabs.bottom - tabs.top);
    RECT page{};
    ::GetWindowRect(Host().Page(PageId(0)).Control().Handle(), &page);
    EXPECT_EQ(view.bottom + 1 - 28, page.bottom - page.top);
}

// The status bar (and the toolbar) are drawn after every resize of the frame, larger and smaller.
TEST_F(FrameTest, TheStatusBarIsDrawnAfterEveryResize) {
    HWND bar = Frame().Status().Handle();
    struct Size {
        int x, y, w, h;
    };
    // The order matters, since each size is a change from the one before: growing twice, shrinking
    // together with a move, then growing again.
    const Size sizes[] = {{0, 0, 600, 400}, {0, 0, 900, 650}, {0, 0, 950, 700}, {40, 30, 700, 500}, {0, 0, 1000, 700}};
    for (const Size& s : sizes) {
        ::SetWindowPos(Frame().Handle(), nullptr, s.x, s.y, s.w, s.h, SWP_NOZORDER);
        // The current pixels are taken before Repainted is called, because a fresh paint would
        // wipe out the stale parts this test looks for.
        std::vector<COLORREF> drawn = Drawn(bar);
        // The vectors are compared inside EXPECT_TRUE, so a failure prints the frame size and not
        // long lists of pixels.
        EXPECT_TRUE(drawn == Repainted(bar)) << s.w << "x" << s.h;
        drawn = Drawn(Bar().Handle());
        EXPECT_TRUE(drawn == Repainted(Bar().Handle())) << "toolbar at " << s.w << "x" << s.h;
    }
}

// The first window covers most of the work area, wholly on it, and the list pages show every
// column in the details view without scrolling.
TEST_F(FrameTest, TheFirstWindowFillsMostOfTheWorkArea) {
    RECT work{}, frame{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ::GetWindowRect(Frame().Handle(), &frame);
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);
    // At least three quarters of the work area in each direction: with a work area 1920 wide, the
    // frame must be 1440 or more.
    EXPECT_GE(frame.right - frame.left, (work.right - work.left) * 3 / 4);
    EXPECT_GE(frame.bottom - frame.top, (work.bottom - work.top) * 3 / 4);
    // One command is enough, as the view style applies to all the list pages; the loop only has to
    // bring each page to the front.
    Command(ID_VIEW_DETAILS);
    for (UINT page : {ID_PAGE_SHARES, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) {
        Command(page);
        HWND list = Host().Page(PageId(static_cast<int>(Host().CurrentPage()))).Control().Handle();
        HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
        int columns = 0;
        // The number of columns comes from the header control, which has one item for each column
        // of the list.
        for (int i = 0, n = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)); i < n; ++i) {
            columns += static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0));
        }
        RECT client{};
        ::GetClientRect(list, &client);
        // A client rectangle starts at 0, so its right edge is the width. Columns wider than that
        // in total would bring up a horizontal scroll bar.
        EXPECT_LE(columns, client.right) << page;
    }
}

}  // namespace
