// The routing of commands: a page's commands reach that page, for the current machine,
// whichever page is on show; the update handlers are those of the page on show.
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

// A page's commands reach it whichever page is on show, the host's own every page has; the
// commands of no page reach nothing.
TEST_F(PageRoutingTest, APageCommandReachesItsPageWhicheverPageIsOnShow) {
    const UINT commands[] = {ID_SHUTDOWN,      ID_ABORT_SHUTDOWN,   ID_STOP_SHARING,      ID_MANAGE_SHARES,
                             ID_MAP_DRIVE,     ID_DISCONNECT_DRIVE, ID_SHARE_PROPERTIES,  ID_SHARE_CONNECTIONS,
                             ID_USER_NEW,      ID_USER_DELETE,      ID_AUDIT_POLICIES,    ID_SERVICE_START,
                             ID_SERVICE_CONTINUE, ID_SERVICE_REMOVE, ID_SERVICE_PROPERTIES, ID_SERVICE_INSTALL,
                             ID_PROCESS_NEW,   ID_PROCESS_KILL,     ID_PAGE_REFRESH,      ID_EDIT_COPY,
                             ID_EXPORT_LIST};
    for (int shown = 0; shown < kPageCount; ++shown) {
        Command(kPageCommands[shown]);
        ASSERT_EQ(shown, static_cast<int>(Host().CurrentPage()));
        for (UINT command : commands) {
            State state = StateOf(command);
            EXPECT_TRUE(state.handled && state.enabled) << "command " << command << " with page " << shown << " on show";
        }
        EXPECT_FALSE(StateOf(ID_PLACEHOLDER).handled) << shown;
    }
}

// Every page is handed the current machine, loaded or not: a command of a page that has not
// loaded since the machine changed acts on the current machine, and so does its page on show.
TEST_F(PageRoutingTest, EveryPageIsHandedTheCurrentMachine) {
    Command(ID_PAGE_SHARES);
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    ASSERT_FALSE(Host().IsLoaded(PageId::Info));
    net.ClearRecords();
    Command(ID_ABORT_SHUTDOWN);
    EXPECT_THAT(Details("AbortSystemShutdownW"), ::testing::ElementsAre("\\\\SERVER1"));
    EXPECT_EQ(0, net.CallCount("NetServerGetInfo"));  // the Information page is not read for it
    Command(ID_PAGE_INFO);
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    net.ClearRecords();
    Command(ID_ABORT_SHUTDOWN);
    EXPECT_THAT(Details("AbortSystemShutdownW"), ::testing::ElementsAre("\\\\ALPHA"));
    for (int page = 0; page < kPageCount; ++page) {
        EXPECT_EQ("\\\\ALPHA", U8(Host().Page(PageId(page)).PageMachine().Server())) << page;
    }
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
