// The keyboard reaches everything: the focus at start, the F6 round, Tab within a pane, the
// context-menu keys and Alt+Enter, each as a table of keys and what they reach.
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"
#include "support/app_fixture.h"

#include <cstdio>

using ::testing::ElementsAre;

namespace {

// Each test starts from the running program with a small network whose local machine has known
// shares, services and processes. Keys go in through PressKey or PressAltKey, and the tests then
// read the real focus, the popups recorded by the network and its call records.
class KeyboardTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        // One row of each kind the context-menu table needs: the printer share gets no Map Network
        // Drive entry, and a stopped service offers Start where a running one offers Pause and
        // Stop.
        net.Local().shares = {{L"public", STYPE_DISKTREE, L"", L"C:\\PUBLIC"}, {L"laser", STYPE_PRINTQ, L"", L""}};
        net.Local().services = {{L"Alerter", L"Alerter", SERVICE_STOPPED}, {L"Spooler", L"Print Spooler", SERVICE_RUNNING}};
        net.Local().processes = {{u"Idle", 0}, {u"notepad", 300}};
        Start();
    }
    // The index is the numeric value of PageId; the tests use 0 for the page shown at start, 1 for
    // Shares and 3 for Services.
    HWND Page(int index) { return Host().Page(PageId(index)).Control().Handle(); }
    HWND Combo() { return Host().m_wndPageCombo.Handle(); }
    // A key pressed with Alt, as the system sends it.
    void PressAltKey(UINT vk, bool shift = false) {
        BYTE keys[256] = {}, saved[256];
        ::GetKeyboardState(keys);
        // Saved before the modifiers are changed, so that they do not stay down for the keys that
        // follow.
        std::copy(keys, keys + 256, saved);
        // 0x80 is the bit that marks a key as down. F10 arrives as WM_SYSKEYDOWN even without Alt,
        // so for it Alt is left up.
        keys[VK_MENU] = vk == VK_F10 ? 0 : 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        // The low word is the repeat count, 1, and bit 29 says that Alt is down: Alt+Enter carries
        // 0x20000001, F10 just 1.
        MSG msg{::GetFocus(), WM_SYSKEYDOWN, vk, vk == VK_F10 ? 1 : (1 | (1 << 29)), ::GetTickCount(), {}};
        // Dispatched directly, not posted, so the key is handled while the changed keyboard state
        // is still in force.
        app->DispatchOne(msg);
        ::SetKeyboardState(saved);
        Pump();
    }
    // The position the last popup was shown at.
    POINT PopupPoint() {
        const sim::Call* call = net.LastCall("TrackPopupMenu");
        POINT p{-1, -1};
        // The first number of the detail is skipped and the next two are x and y: "0 120 85" gives
        // 120, 85. Without a recorded popup the point stays at -1, -1.
        if (call) std::sscanf(call->detail.c_str(), "%*u %ld %ld", &p.x, &p.y);
        return p;
    }
};

TEST_F(KeyboardTest, AtStartThePageOnShowHasTheFocusAndTheTreeNoSelection) {
    EXPECT_EQ(Page(0), ::GetFocus());
    EXPECT_EQ(&Frame().TabView(), static_cast<fw::View*>(Frame().m_wndSplitter.ActivePane()));
    EXPECT_EQ(nullptr, Tree().Selection());
    // The arrow keys work at once.
    PressKey(VK_DOWN);
    EXPECT_EQ(Page(0), ::GetFocus());
}

TEST_F(KeyboardTest, F6GoesRoundTreeSelectorAndPageAndTabStaysInThePane) {
    struct Step {
        const char* keys;
        UINT vk;
        bool shift;
        // A function, not a window, because the expected page must be looked up after the key: the
        // right arrow on the strip changes the current page midway through the table.
        std::function<HWND()> focused;
    };
    auto tree = [&] { return Tree().Handle(); };
    auto combo = [&] { return Combo(); };
    auto page = [&] { return Page(static_cast<int>(Host().CurrentPage())); };
    auto strip = [&] { return Host().Handle(); };
    // The rows form one walk: each key is pressed where the row before left the focus, so a row
    // added, removed or moved changes what the later ones mean.
    const Step steps[] = {
        {"F6 from the page", VK_F6, false, tree},
        {"F6", VK_F6, false, combo},
        {"F6", VK_F6, false, page},
        {"Shift+F6", VK_F6, true, combo},
        {"Shift+F6", VK_F6, true, tree},
        {"Tab in the tree", VK_TAB, false, tree},
        {"Shift+F6 from the tree", VK_F6, true, page},
        {"F6", VK_F6, false, tree},
        {"F6", VK_F6, false, combo},
        {"Tab in the page selector", VK_TAB, false, tree},
        {"Shift+F6", VK_F6, true, page},
        {"Tab in the page", VK_TAB, false, strip},
        {"Tab in the tab strip", VK_TAB, false, page},
        {"Shift+Tab in the page", VK_TAB, true, strip},
        {"Shift+Tab in the tab strip", VK_TAB, true, page},
        {"Shift+Tab", VK_TAB, true, strip},
        {"right arrow on the tab strip", VK_RIGHT, false, strip},
        {"F6 from the tab strip", VK_F6, false, page},
        {"F6", VK_F6, false, tree},
        {"F6", VK_F6, false, combo},
    };
    for (const Step& step : steps) {
        PressKey(step.vk, false, step.shift);
        EXPECT_EQ(step.focused(), ::GetFocus()) << step.keys;
    }
    // The right arrow on the strip showed the Shares page, which F6 reached.
    EXPECT_EQ(1, static_cast<int>(Host().CurrentPage()));
    // The pane of the focus is the active one: commands reach the tree's and the pages' views.
    PressKey(VK_F6, false, true);
    // The table ends on the page selector, so one Shift+F6 steps back to the tree and the second
    // wraps round to the page.
    EXPECT_EQ(&Tree(), static_cast<fw::View*>(Frame().m_wndSplitter.ActivePane()));
    PressKey(VK_F6, false, true);
    EXPECT_EQ(Page(1), ::GetFocus());
    EXPECT_EQ(&Frame().TabView(), static_cast<fw::View*>(Frame().m_wndSplitter.ActivePane()));
}

TEST_F(KeyboardTest, ContextMenuKeysOpenTheRightClickMenuAtTheSelectedRowOrNode) {
    const std::vector<std::string> viewStyles = {"&Large Icons", "&Small Icons", "Lis&t", "&Details", "-"};
    // The menu expected on a list page when no row is selected, and for a process row too: the
    // view styles, then that page's own refresh command.
    auto with = [&](const char* refresh) {
        std::vector<std::string> lines = viewStyles;
        lines.push_back(refresh);
        return lines;
    };
    struct Case {
        const char* what;
        UINT page;
        const char* row;  // selected first; null: no row selected
        bool menuKey;     // the context-menu key, else Shift+F10
        std::vector<std::string> popup;
    };
    const Case cases[] = {
        {"a disk share", ID_PAGE_SHARES, "public", false,
         {"&Map Network Drive...", "P&roperties...\tAlt+Enter", "&Connections...", "-", "S&top Sharing"}},
        {"a printer share", ID_PAGE_SHARES, "laser", true,
         {"P&roperties...\tAlt+Enter", "&Connections...", "-", "S&top Sharing"}},
        {"no share", ID_PAGE_SHARES, nullptr, true, with("Refresh Shares\tCtrl+F5")},
        {"a running service", ID_PAGE_SERVICES, "Spooler", true,
         {"&Pause Service", "S&top Service", "-", "&Remove Service"}},
        {"a stopped service", ID_PAGE_SERVICES, "Alerter", false, {"&Start Service", "-", "&Remove Service"}},
        {"no service", ID_PAGE_SERVICES, nullptr, false, with("Refresh Services\tCtrl+F5")},
        {"a process", ID_PAGE_PROCESSES, "notepad.exe", false, with("Refresh Processes\tCtrl+F5")},
        {"the Information page", ID_PAGE_INFO, nullptr, false, {"Refresh Information\tCtrl+F5"}},
        {"the Users page", ID_PAGE_USERS, nullptr, true, {"Refresh Users\tCtrl+F5"}},
    };
    for (const Case& c : cases) {
        Command(c.page);
        HWND page = Page(static_cast<int>(Host().CurrentPage()));
        ::SetFocus(page);
        bool list = c.page == ID_PAGE_SHARES || c.page == ID_PAGE_SERVICES || c.page == ID_PAGE_PROCESSES;
        if (list) {
            // Cases on the same page follow one another, so without this the row selected for
            // "laser" would still be selected in the "no share" case.
            ClearSelection(page);
            if (c.row) SelectRow(page, c.row);
        }
        // LastPopup would still return an earlier case's menu if the key opened nothing; the count
        // proves that this key opened exactly one.
        size_t before = net.popups.size();
        if (c.menuKey) PressKey(VK_APPS);
        else PressKey(VK_F10, false, true);
        ASSERT_EQ(before + 1, net.popups.size()) << c.what;
        EXPECT_EQ(c.popup, LastPopup()) << c.what;
        // At the row, or at the page's top left corner.
        POINT at = PopupPoint();
        ::ScreenToClient(page, &at);
        if (c.row) {
            // Searching from -1 starts before the first row, so this finds the first selected one.
            int row = static_cast<int>(::SendMessageA(page, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            RECT rc{};
            // LVM_GETITEMRECT reads from left which rectangle is wanted, then overwrites the
            // structure with it, so this must be set before the call.
            rc.left = LVIR_BOUNDS;
            ::SendMessageA(page, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rc));
            // The vertical range leaves out the top edge and takes in the bottom one, so a menu
            // opened right at the row's lower edge passes: for a row from 17 to 34, y may be 18 to
            // 34.
            EXPECT_TRUE(at.x >= rc.left && at.x < rc.right && at.y > rc.top && at.y <= rc.bottom) << c.what;
        } else if (list) {
            EXPECT_EQ(0, at.x) << c.what;
            EXPECT_EQ(0, at.y) << c.what;
        }
    }
    // The system's own form of Shift+F10, and a command chosen from the keyboard's menu: the
    // same route as the right click's.
    Command(ID_PAGE_SERVICES);
    ::SetFocus(Page(3));
    SelectRow(Page(3), "Spooler");
    // Stands in for the user's pick and has to be set before the key, as the popup opens while the
    // key is handled. Stop is on offer because Spooler is running.
    net.popupChoices = {ID_SERVICE_STOP};
    PressAltKey(VK_F10, true);
    Pump();
    EXPECT_THAT(LastPopup(), ElementsAre("&Pause Service", "S&top Service", "-", "&Remove Service"));
    // Exactly one control request, carrying the stop code, shows that the chosen command ran once.
    EXPECT_THAT(Details("ControlService"), ElementsAre(std::to_string(SERVICE_CONTROL_STOP)));
    // The network tree has no context menu.
    ::SetFocus(Tree().Handle());
    size_t before = net.popups.size();
    PressKey(VK_APPS);
    EXPECT_EQ(before, net.popups.size());
}

TEST_F(KeyboardTest, AltEnterOnAShareRowOpensItsPropertySheet) {
    Command(ID_PAGE_SHARES);
    HWND shares = Page(1);
    ::SetFocus(shares);
    SelectRow(shares, "public");
    std::string caption;
    // Registered before the key so that it is ready when the sheet opens. It notes the caption and
    // cancels the sheet; if none opened, the caption would stay empty and the comparison below
    // would fail.
    OnNextDialog([&](HWND sheet) {
        caption = WindowText(sheet);
        ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    PressAltKey(VK_RETURN);
    EXPECT_EQ("Share - public", caption);
    // Without a row, nothing opens and nothing beeps.
    ForgetDialogActions();
    ClearSelection(shares);
    // Drops the calls recorded while the sheet was opened above, so the zero counts below speak
    // for the second Alt+Enter alone.
    net.ClearRecords();
    PressAltKey(VK_RETURN);
    EXPECT_EQ(0, net.CallCount("NetShareGetInfo"));
    EXPECT_EQ(0, net.CallCount("MessageBeep"));
}

}  // namespace
