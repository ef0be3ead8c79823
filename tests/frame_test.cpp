// The main window: start-up, title, menus and their enabling, toolbar, status bar, closing.
#include "framework/ui.h"
#include "res/resource.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

// Each test runs against a freshly started program on a simulated network: it sends menu commands,
// keys or window messages to the frame, then reads the result back from the frame, its page host,
// its toolbar and the calls recorded in `net`.
class FrameTest : public AppTest {
protected:
    void SetUp() override {
        // The network is filled before Start(), because the tree is expected to list its domains
        // straight after start-up, with no refresh in between.
        BuildSmallNetwork(net);
        Start();
    }
    fw::ToolBar& Bar() { return Frame().Bar(); }
};

TEST_F(FrameTest, StartsOnTheLocalComputerWithTheInformationPage) {
    EXPECT_EQ("Zorbel - LOCALPC", Title());
    // The escapes yield two leading backslashes: the frame keeps the UNC form of the name, while
    // the title shows it bare.
    EXPECT_EQ("\\\\LOCALPC", Frame().m_strMachine);
    EXPECT_EQ(0, Frame().m_nCurPage);
    EXPECT_FALSE(Frame().m_bListPage);
    // The frame shows the menu belonging to the current page, so a popup index means something
    // only together with the page.
    EXPECT_EQ(Host().Menu(0), Frame().CurrentMenu());
    EXPECT_TRUE(Host().IsLoaded(0));
    // Pages load on first showing: page 0 is on screen and loaded, page 1 has not been visited.
    EXPECT_FALSE(Host().IsLoaded(1));
    // The tree shows the providers with the first one expanded, and nothing is selected.
    EXPECT_THAT(TreeLines(Tree().Handle(), true),
                ElementsAre("Microsoft Windows Network [1]", "  LAB [2]", "  OFFICE [2]", "Second Network [1]"));
    EXPECT_EQ(nullptr, Tree().Selection());
    // OpenPopup marks a checked item with a leading "(x)"; here that is the page on show.
    EXPECT_THAT(OpenPopup(0), ElementsAre("(x)&Information", "&Shares", "&Users", "Ser&vices", "&Processes", "-",
                                          "&Connect to Computer...\tCtrl+K", "-", "E&xit"));
    EXPECT_EQ("Ready", StatusText());
}

TEST_F(FrameTest, PageMenusStandAsListed) {
    EXPECT_THAT(OpenPopup(1), ElementsAre("(x)&Toolbar", "(x)&Status Bar", "-", "S&plit", "-", "&Refresh\tF5",
                                          "Refresh Information\tCtrl+F5", "-", "E&xport List..."));
    EXPECT_THAT(OpenPopup(2), ElementsAre("&Control...", "&Abort shutdown"));
    EXPECT_THAT(OpenPopup(3), ElementsAre("Zorbel &Home Page", "-", "&About Zorbel..."));
    // From here on the order of commands matters, since each page command swaps the menu. Popup 1
    // is the view menu on Information and Shares, but holds the user commands on Users and the
    // service commands on Services.
    Command(ID_PAGE_SHARES);
    EXPECT_THAT(OpenPopup(1), ElementsAre("(x)&Toolbar", "(x)&Status Bar", "-", "(x)&Large Icons", "&Small Icons",
                                          "Lis&t", "&Details", "-", "S&plit", "-", "Show &Hidden Shares", "S&top Sharing",
                                          "-", "&Refresh\tF5", "Refresh Shares\tCtrl+F5", "-",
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
    // The first popup has the same items as at start-up; only the check mark has moved from
    // Information to Processes.
    EXPECT_THAT(OpenPopup(0), ElementsAre("&Information", "&Shares", "&Users", "Ser&vices", "(x)&Processes", "-",
                                          "&Connect to Computer...\tCtrl+K", "-", "E&xit"));
}

TEST_F(FrameTest, ViewStylesAreEnabledOnListPagesOnly) {
    struct Case {
        UINT page;
        bool list;
    };
    // Users counts as a page without a list here, so the four style commands must go grey on it
    // just as on Information. The order switches from disabled to enabled and back, which shows
    // that the state follows each page change.
    for (Case c : {Case{ID_PAGE_INFO, false}, Case{ID_PAGE_SHARES, true}, Case{ID_PAGE_USERS, false},
                   Case{ID_PAGE_SERVICES, true}, Case{ID_PAGE_PROCESSES, true}}) {
        Command(c.page);
        for (UINT id : {ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST, ID_VIEW_DETAILS}) {
            EXPECT_EQ(c.list, Bar().IsEnabled(id)) << c.page << " " << id;
        }
        EXPECT_TRUE(Bar().IsChecked(ID_VIEW_LARGEICON));  // the style in force, enabled or not
    }
    // The placeholders under the combo box have no handler: disabled. The rest: enabled.
    EXPECT_FALSE(Bar().IsEnabled(ID_PLACEHOLDER));
    EXPECT_TRUE(Bar().IsEnabled(ID_VIEW_REFRESH));
    EXPECT_TRUE(Bar().IsEnabled(ID_APP_ABOUT));
}

TEST_F(FrameTest, ViewStyleChangesAllThreeListPages) {
    Command(ID_PAGE_SERVICES);
    Command(ID_VIEW_DETAILS);
    // The stored number equals the list view's own type value: LVS_REPORT is 1 and LVS_LIST,
    // tested below, is 3.
    EXPECT_EQ(1, Frame().m_nViewStyle);
    // Pages 1, 3 and 4 are Shares, Services and Processes. Only Services has been opened, so the
    // style must also reach pages not yet visited. The mask strips the other style bits before the
    // comparison.
    for (int page : {1, 3, 4}) EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), Host().m_pPages[page]->Style() & LVS_TYPEMASK);
    EXPECT_TRUE(Bar().IsChecked(ID_VIEW_DETAILS));
    EXPECT_FALSE(Bar().IsChecked(ID_VIEW_LARGEICON));
    EXPECT_THAT(OpenPopup(2), ::testing::Contains("(x)&Details"));
    Command(ID_VIEW_LIST);
    EXPECT_EQ(3, Frame().m_nViewStyle);
    // Services is still on screen, so this again checks a page in the background.
    EXPECT_EQ(static_cast<DWORD>(LVS_LIST), Host().m_pPages[1]->Style() & LVS_TYPEMASK);
}

TEST_F(FrameTest, ShowHiddenSharesStandsOnlyOnTheSharesPage) {

    // The state is queried directly because the Information page's view popup has no such item to
    // look at. QueryState must return true, meaning the command was answered, before `enabled`
    // says anything.
    fw::CommandUI ui;
    ui.id = ID_SHOW_HIDDEN;
    ASSERT_TRUE(Frame().QueryState(ui));
    EXPECT_FALSE(ui.enabled);
    Command(ID_PAGE_SHARES);
    // Contains compares whole strings, so this matches only the unchecked item; after the command
    // the same text must carry the "(x)".
    EXPECT_THAT(OpenPopup(1), ::testing::Contains("Show &Hidden Shares"));
    Command(ID_SHOW_HIDDEN);
    EXPECT_TRUE(Frame().m_bShowHidden);
    EXPECT_THAT(OpenPopup(1), ::testing::Contains("(x)Show &Hidden Shares"));
    // Every page forgets its data; the Shares page reloads at once.
    EXPECT_TRUE(Host().IsLoaded(1));
    // Page 0 was loaded at start-up, so false here means its data was dropped, not that it was
    // never read.
    EXPECT_FALSE(Host().IsLoaded(0));
}

TEST_F(FrameTest, StatusBarShowsPromptsWhileAMenuItemIsHighlighted) {
    HMENU menu = Frame().CurrentMenu();
    // WM_MENUSELECT carries the item's id in the low word, the flags in the high word and the menu
    // handle in lParam, so the highlight can be imitated without opening a menu.
    HMENU view = ::GetSubMenu(menu, 1);
    ::SendMessageA(Frame().Handle(), WM_MENUSELECT, MAKEWPARAM(ID_PAGE_REFRESH, MF_HILITE), reinterpret_cast<LPARAM>(view));
    EXPECT_EQ("Refresh right pane", StatusText());
    ::SendMessageA(Frame().Handle(), WM_MENUSELECT, MAKEWPARAM(ID_VIEW_REFRESH, MF_HILITE), reinterpret_cast<LPARAM>(view));
    EXPECT_EQ("Refresh Window", StatusText());
    ::SendMessageA(Frame().Handle(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed, and the
    // idle text must return.
    EXPECT_EQ("Ready", StatusText());
    // Toolbar tooltips come from the text after the newline.
    NMTTDISPINFOA tip{};
    // The tooltip control asks for its text by notification: the command id travels in the header,
    // and the frame leaves its answer in the same structure.
    tip.hdr = NMHDR{nullptr, ID_VIEW_DETAILS, static_cast<UINT>(TTN_GETDISPINFOA)};
    ::SendMessageA(Frame().Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ("Details", tip.lpszText);
}

TEST_F(FrameTest, ToolbarAndComboBoxGeometry) {
    RECT button = Bar().ItemRect(0);
    EXPECT_EQ(23, button.right - button.left);
    EXPECT_EQ(22, button.bottom - button.top);
    EXPECT_EQ(15, Bar().ButtonCount());
    // The combo box's rectangle comes in screen coordinates. Mapping it as two points makes it
    // relative to the toolbar, so a left of 0 is the toolbar's own edge. The width of 138 equals
    // six buttons of 23.
    RECT combo{};
    ::GetWindowRect(Host().m_wndPageCombo.Handle(), &combo);
    ::MapWindowPoints(nullptr, Bar().Handle(), reinterpret_cast<POINT*>(&combo), 2);
    EXPECT_EQ(0, combo.left);
    EXPECT_EQ(138, combo.right - combo.left);
    EXPECT_EQ(IDC_PAGE_COMBO, ::GetDlgCtrlID(Host().m_wndPageCombo.Handle()));
    EXPECT_EQ(ID_VIEW_LARGEICON, Bar().CommandAt(7));
}

TEST_F(FrameTest, ClosingAsksFirstAndNoKeepsTheProgramRunning) {
    for (auto close : {std::function<void()>([&] { Command(ID_APP_EXIT); }),
                       std::function<void()>([&] { ::SendMessageA(Frame().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); })}) {
        // Cleared on each round so that the count of one below covers this way of closing alone.
        net.messageBoxes.clear();
        // The answer is queued before closing, as the question is asked while the close is being
        // handled.
        net.answers.push_back(IDNO);
        close();
        Pump();
        ASSERT_EQ(1u, net.messageBoxes.size());
        EXPECT_EQ("Do you want to quit Zorbel", net.messageBoxes[0].text);
        EXPECT_EQ("Zorbel", net.messageBoxes[0].caption);
        // The second button, No, is the default, so a stray Enter does not end the program.
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), net.messageBoxes[0].flags);
        EXPECT_TRUE(::IsWindow(Frame().Handle()));
    }
}

TEST_F(FrameTest, AboutBoxOpensFromTheToolbarWhateverPaneIsActive) {
    std::string caption;
    // The handler is set up before the command is sent: the caption is checked as soon as
    // SendMessage returns, so the dialog must be read and dismissed within that call.
    OnNextDialog([&](HWND dialog) {
        caption = WindowText(dialog);
        ClickButton(dialog, IDOK);
    });
    // With the tree active, the command must reach its handler without help from the tab view.
    Frame().m_wndSplitter.SetActivePane(&Tree());
    ::SendMessageA(Frame().Handle(), WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Bar().Handle()));
    EXPECT_EQ("About Zorbel", caption);
}

TEST_F(FrameTest, HomePageIsOpenedByTheShell) {
    Command(ID_HOME_PAGE);
    const sim::Call* call = net.LastCall("ShellExecuteA");
    ASSERT_NE(nullptr, call);
    // The recorded call joins its arguments with bars: verb, address, no parameters, no directory,
    // and 5, which is SW_SHOW.
    EXPECT_EQ("open|https://zorbel.example.com/|(none)|(none)|5", call->detail);
}

TEST_F(FrameTest, AcceleratorsRefreshTreeAndPage) {
    Command(ID_PAGE_SERVICES);
    // Counted after the page is opened, so that its first load is not mistaken for the refresh.
    int enumerations = net.CallCount("EnumServicesStatusA");
    PressKey(VK_F5, true);
    EXPECT_GT(net.CallCount("EnumServicesStatusA"), enumerations);
    // Ctrl+F5 read the services again; plain F5 must enumerate the network for the tree, so its
    // count starts afresh here.
    int opens = net.CallCount("WNetOpenEnumA");
    PressKey(VK_F5);
    EXPECT_GT(net.CallCount("WNetOpenEnumA"), opens);
}

TEST_F(FrameTest, NextPaneMovesBetweenTheTwoPanes) {
    Frame().m_wndSplitter.SetActivePane(&Tree());
    PressKey(VK_F6);
    EXPECT_EQ(&Frame().TabView(), static_cast<fw::View*>(Frame().m_wndSplitter.ActivePane()));
    // The first F6 went from the tree to the tab view; this one, with the last argument set, must
    // come back.
    PressKey(VK_F6, false, true);
    EXPECT_EQ(&Tree(), static_cast<fw::View*>(Frame().m_wndSplitter.ActivePane()));
}

TEST_F(FrameTest, SplitterGivesTheTreeItsIdealWidthAndTheTabControlOverhangsByOnePixel) {
    EXPECT_EQ(200, Frame().m_wndSplitter.BarPosition());
    // A client rectangle starts at 0,0, so right and bottom are its width and height. With a view
    // 400 high, the tab control is 401 and the page 401 - 28 = 373.
    RECT view = Frame().TabView().ClientRect();
    RECT tabs{};
    ::GetWindowRect(Frame().TabView().m_tabCtrl.Handle(), &tabs);
    EXPECT_EQ(view.right + 1, tabs.right - tabs.left);
    EXPECT_EQ(view.bottom + 1, tabs.bottom - tabs.top);
    RECT page{};
    ::GetWindowRect(Host().m_pPages[0]->Handle(), &page);
    EXPECT_EQ(view.bottom + 1 - 28, page.bottom - page.top);
}

}  // namespace

namespace {

// The icon is added only if the flags name none and the buttons are OK, OK/Cancel, Yes/No or
// Yes/No/Cancel. Other bits must survive: MB_YESNO | MB_DEFBUTTON2 is 0x104 and becomes 0x134,
// while MB_YESNO | MB_ICONQUESTION, 0x24, stays as it is.
TEST(AppMessageBoxRule, AddsTheExclamationIconOnlyToPlainButtonSetsWithoutAnIcon) {
    struct Case {
        UINT asked;
        UINT shown;
    };
    const Case cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO | MB_DEFBUTTON2, MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION},
        {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONEXCLAMATION},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
        {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
        {MB_OK | MB_ICONSTOP, MB_OK | MB_ICONSTOP},
        {MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, fw::AddDefaultIcon(c.asked)) << c.asked;
}

}  // namespace
