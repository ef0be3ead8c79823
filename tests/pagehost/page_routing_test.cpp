// The routing of commands: a page's commands reach that page only while it is on show, the
// host's own reach whichever page is on show, and the update handlers follow the page on show.
#include "res/resource.h"
#include "support/app_fixture.h"

#include <vector>

namespace {

class PageRoutingTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        Start();
        SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    }
    // What the route says of a command: handled at all, and enabled and checked.
    struct State {
        bool handled;
        bool enabled;
        int checked;
    };
    State StateOf(UINT id) {
        fw::CommandUI ui;
        ui.id = id;
        bool handled = Frame().QueryState(ui);
        return {handled, ui.enabled, ui.checked};
    }
};

constexpr UINT kPageCommands[] = {ID_PAGE_INFO, ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES};

// Each page's commands are its own: they reach it while it is on show, or while it holds the
// current machine behind another page; a page that does not hold it takes none of them.
TEST_F(PageRoutingTest, APageCommandReachesOnlyItsPageAndOnlyForTheCurrentMachine) {
    struct Case {
        UINT command;
        int page;  // the page that owns it; -1 for the host's commands, which every page has
    };
    const Case cases[] = {
        {ID_SHUTDOWN, 0},         {ID_ABORT_SHUTDOWN, 0},    {ID_STOP_SHARING, 1},       {ID_MANAGE_SHARES, 1},
        {ID_MAP_DRIVE, 1},        {ID_DISCONNECT_DRIVE, 1},  {ID_SHARE_PROPERTIES, 1},   {ID_SHARE_CONNECTIONS, 1},
        {ID_USER_NEW, 2},         {ID_USER_DELETE, 2},       {ID_AUDIT_POLICIES, 2},     {ID_SERVICE_START, 3},
        {ID_SERVICE_CONTINUE, 3}, {ID_SERVICE_REMOVE, 3},    {ID_SERVICE_PROPERTIES, 3}, {ID_SERVICE_INSTALL, 3},
        {ID_PROCESS_NEW, 4},      {ID_PROCESS_KILL, 4},      {ID_PAGE_REFRESH, -1},      {ID_EDIT_COPY, -1},
        {ID_EXPORT_LIST, -1},
    };
    // Shown one after the other, the pages up to the one on show hold ALPHA; those after it
    // have not been loaded yet.
    for (int shown = 0; shown < kPageCount; ++shown) {
        Command(kPageCommands[shown]);
        ASSERT_EQ(shown, static_cast<int>(Host().CurrentPage()));
        for (const Case& c : cases) {
            bool reached = c.page <= shown;
            State state = StateOf(c.command);
            EXPECT_EQ(reached, state.handled) << "command " << c.command << " with page " << shown << " on show";
            EXPECT_TRUE(state.enabled) << "command " << c.command << " with page " << shown << " on show";
        }
    }
    // Another machine: only the page on show holds it.
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    for (const Case& c : cases) EXPECT_EQ(c.page == -1 || c.page == 4, StateOf(c.command).handled) << c.command;
}

TEST_F(PageRoutingTest, ACommandOfAPageThatDoesNotHoldTheMachineReachesNothing) {
    // Each command sent while its page holds another machine than the one on show: no call,
    // no box, no dialog.
    Command(ID_PAGE_SHARES);
    Command(ID_PAGE_SERVICES);
    Command(ID_PAGE_USERS);
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    Command(ID_PAGE_PROCESSES);
    const UINT commands[] = {ID_ABORT_SHUTDOWN, ID_STOP_SHARING, ID_SERVICE_STOP, ID_SERVICE_REMOVE, ID_USER_DELETE};
    for (UINT command : commands) {
        net.ClearRecords();
        Command(command);
        EXPECT_TRUE(net.messageBoxes.empty()) << command;
        EXPECT_TRUE(net.calls.empty()) << command << ": " << net.calls.front().name;
    }
    // The page that holds the machine takes its command, for that machine, on show or not.
    Command(ID_PAGE_INFO);
    Command(ID_PAGE_PROCESSES);
    net.ClearRecords();
    Command(ID_ABORT_SHUTDOWN);
    EXPECT_THAT(Details("AbortSystemShutdownW"), ::testing::ElementsAre("\\\\SERVER1"));
    Command(ID_PAGE_INFO);
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    net.ClearRecords();
    Command(ID_ABORT_SHUTDOWN);
    EXPECT_THAT(Details("AbortSystemShutdownW"), ::testing::ElementsAre("\\\\ALPHA"));
}

TEST_F(PageRoutingTest, TheUpdateHandlersFollowThePageOnShow) {
    for (int shown = 0; shown < kPageCount; ++shown) {
        Command(kPageCommands[shown]);
        bool list = shown == 1 || shown == 3 || shown == 4;
        EXPECT_EQ(list, StateOf(ID_VIEW_DETAILS).enabled) << shown;
        EXPECT_EQ(list, StateOf(ID_VIEW_LARGEICON).enabled) << shown;
        EXPECT_EQ(shown == 1, StateOf(ID_SHOW_HIDDEN).enabled) << shown;
        for (int page = 0; page < kPageCount; ++page) {
            EXPECT_EQ(page == shown ? 1 : -1, StateOf(kPageCommands[page]).checked) << shown << " " << page;
        }
        EXPECT_EQ(Host().Menu(PageId(shown)), Frame().CurrentMenu()) << shown;
    }
    // The Information page's own menu offers its shutdown commands, enabled.
    Command(ID_PAGE_INFO);
    EXPECT_THAT(OpenPopup(2), ::testing::IsSupersetOf({"&Control...", "&Abort shutdown"}));
}

}  // namespace
