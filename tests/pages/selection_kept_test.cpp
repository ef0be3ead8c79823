// A reload keeps the user's place: the row or node that was selected is selected again by its
// name and scrolled into view; when it is gone, the one that took its place (the next one, at
// the end the one before); and a tree's open nodes are open again.
#include "pages/info/info_ctrl.h"
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "pages/users/user_ctrl.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"
#include "support/app_fixture.h"

#include <algorithm>
#include <cstdio>

namespace {

class SelectionKeptTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        sim::Computer& local = net.Local();
        // Enough rows that the ones asked about lie below the first screenful.
        for (int i = 0; i < 80; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Svc%02d", i);
            local.services.push_back({W(name), W(std::string("Service ") + name), SERVICE_STOPPED});
            std::snprintf(name, sizeof name, "share%02d", i);
            local.shares.push_back({std::wstring(name, name + 7), STYPE_DISKTREE, L"", L"C:\\X"});
        }
        local.processes = {{u"Idle", 0}, {u"System", 4}, {u"svchost", 700}, {u"svchost", 900}, {u"notepad", 1200}};
        local.drives = {L"A:", L"C:", L"D:"};
        local.localGroups = {{L"Administrators", {{L"LOCALPC\\admin"}, {L"LOCALPC\\jsmith"}}},
                             {L"Users", {{L"LOCALPC\\guest"}}}};
        Start();
        Command(ID_VIEW_DETAILS);
    }
    HWND Page(int index) { return Host().Page(PageId(index)).Control().Handle(); }
    // The selected row's first `columns` texts joined with "|", and whether the row shows.
    std::string SelectedRow(int index, int columns, bool* shown = nullptr) {
        HWND list = Page(index);
        int row = static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        if (row < 0) return "(none)";
        if (shown) {
            RECT item{}, client{};
            item.left = LVIR_BOUNDS;
            ::SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
            ::GetClientRect(list, &client);
            *shown = item.top >= 0 && item.bottom <= client.bottom;
        }
        std::string text = ListRows(list, columns)[row];
        return text;
    }
    std::string SelectedNode(int index) {
        fw::TreeCtrl& tree = static_cast<fw::TreeCtrl&>(Host().Page(PageId(index)).Control());
        std::string path;
        for (HTREEITEM item = tree.Selection(); item; item = tree.Parent(item)) path = "/" + U8(tree.Text(item)) + path;
        return path.empty() ? "(none)" : path.substr(1);
    }
    void SelectNode(int index, const std::string& path) {
        fw::TreeCtrl& tree = static_cast<fw::TreeCtrl&>(Host().Page(PageId(index)).Control());
        HTREEITEM item = tree.Root(), found = nullptr;
        size_t start = 0;
        while (item && start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            for (found = nullptr; item; item = tree.Sibling(item)) {
                if (U8(tree.Text(item)) == part) {
                    found = item;
                    break;
                }
            }
            if (!found || slash == std::string::npos) break;
            item = tree.Child(found);
            start = slash + 1;
        }
        ASSERT_NE(nullptr, found) << path;
        tree.Select(found);
    }
};

TEST_F(SelectionKeptTest, ListRowsAreFoundAgainByNameAfterEveryReload) {
    struct Case {
        const char* what;
        UINT page;
        int index;
        int columns;  // the texts compared
        const char* select;
        std::function<void()> reload;
        const char* selectedAfter;
    };
    const Case cases[] = {
        {"refresh, Services", ID_PAGE_SERVICES, 3, 1, "Svc70", [&] { Command(ID_PAGE_REFRESH); }, "Svc70"},
        {"a service started", ID_PAGE_SERVICES, 3, 3, "Svc65",
         [&] { Command(ID_SERVICE_START); }, "Svc65 | Service Svc65 | Running"},
        {"a service removed", ID_PAGE_SERVICES, 3, 1, "Svc60",
         [&] {
             net.answers.push_back(IDYES);
             Command(ID_SERVICE_REMOVE);
         },
         "Svc61"},
        // Sorted the other way by a click; the reload sorts by name again: the row that followed
        // it as the user saw them.
        {"a service removed from a list sorted the other way", ID_PAGE_SERVICES, 3, 1, "Svc50",
         [&] {
             ClickColumn(Page(3), 0);
             net.answers.push_back(IDYES);
             Command(ID_SERVICE_REMOVE);
         },
         "Svc49"},
        {"refresh, Shares", ID_PAGE_SHARES, 1, 1, "share75", [&] { Command(ID_PAGE_REFRESH); }, "share75"},
        {"a share no longer shared", ID_PAGE_SHARES, 1, 1, "share50",
         [&] {
             net.answers.push_back(IDYES);
             Command(ID_STOP_SHARING);
         },
         "share51"},
        {"the last share no longer shared", ID_PAGE_SHARES, 1, 1, "share79",
         [&] {
             net.answers.push_back(IDYES);
             Command(ID_STOP_SHARING);
         },
         "share78"},
        {"a share gone by the refresh", ID_PAGE_SHARES, 1, 1, "share40",
         [&] {
             auto& shares = net.Local().shares;
             shares.erase(shares.begin() + 40);
             Command(ID_PAGE_REFRESH);
         },
         "share41"},
        {"a share gone with both its neighbours", ID_PAGE_SHARES, 1, 1, "share30",
         [&] {
             auto& shares = net.Local().shares;
             shares.erase(shares.begin() + 29, shares.begin() + 32);
             Command(ID_PAGE_REFRESH);
         },
         "share33"},  // the row at its place
        {"the second of two processes with one name", ID_PAGE_PROCESSES, 4, 2, "svchost.exe",
         [&] { Command(ID_PAGE_REFRESH); }, "svchost.exe |   900"},
        {"a process killed", ID_PAGE_PROCESSES, 4, 2, "notepad.exe",
         [&] {
             net.answers.push_back(IDYES);
             Command(ID_PROCESS_KILL);
         },
         "svchost.exe |   700"},
    };
    for (const Case& c : cases) {
        Command(c.page);
        HWND list = Page(c.index);
        SelectRow(list, c.select);
        if (c.index == 4 && std::string(c.select) == "svchost.exe") {
            // The second row of the name.
            ClearSelection(list);
            int row = static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_ALL));
            for (; row >= 0; row = static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, row, LVNI_ALL))) {
                if (ListRows(list, 2)[row] == "svchost.exe |   900") break;
            }
            LVITEMA state{};
            state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        }
        ::SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE);  // the user scrolled back to the top
        c.reload();
        bool shown = false;
        EXPECT_EQ(c.selectedAfter, SelectedRow(c.index, c.columns, &shown)) << c.what;
        EXPECT_TRUE(shown) << c.what;
    }
}

TEST_F(SelectionKeptTest, NothingSelectedStaysSo) {
    for (UINT page : {ID_PAGE_SHARES, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) {
        Command(page);
        ClearSelection(Page(static_cast<int>(Host().CurrentPage())));
        Command(ID_PAGE_REFRESH);
        EXPECT_EQ("(none)", SelectedRow(static_cast<int>(Host().CurrentPage()), 1)) << page;
    }
    EXPECT_EQ("(none)", SelectedNode(2));
}

TEST_F(SelectionKeptTest, TreeNodesAreFoundAgainByTheirPath) {
    Command(ID_PAGE_INFO);
    SelectNode(0, "Computer : LOCALPC/Drives/D:");
    Command(ID_PAGE_REFRESH);
    EXPECT_EQ("Computer : LOCALPC/Drives/D:", SelectedNode(0));

    Command(ID_PAGE_USERS);
    SelectNode(2, std::string(TreeLines(Page(2))[0]) + "/Administrators/LOCALPC\\jsmith");
    std::string before = SelectedNode(2);
    Command(ID_PAGE_REFRESH);
    EXPECT_EQ(before, SelectedNode(2));
    // The member left the group: the one before it took its place, as it was the last one.
    net.Local().localGroups[0].members.pop_back();
    Command(ID_PAGE_REFRESH);
    EXPECT_EQ(TreeLines(Page(2))[0] + "/Administrators/LOCALPC\\admin", SelectedNode(2));
    // Its group went as well: the deepest node of its path still there.
    net.Local().localGroups.erase(net.Local().localGroups.begin());
    Command(ID_PAGE_REFRESH);
    EXPECT_EQ(TreeLines(Page(2))[0], SelectedNode(2));
}

TEST_F(SelectionKeptTest, TreeReloadsKeepTheNodesThatWereOpenAndClosed) {
    net.Local().localGroups.push_back({L"Guests", {{L"LOCALPC\\guest"}}});
    Command(ID_PAGE_USERS);
    fw::TreeCtrl& users = static_cast<fw::TreeCtrl&>(Host().Page(PageId(2)).Control());
    // Two groups opened by the administrator, the third left closed; a node of one selected.
    for (const char* group : {"Administrators", "Users"}) {
        SelectNode(2, "Users/" + std::string(group));
        users.Expand(users.Selection());
    }
    SelectNode(2, "Users/Administrators/LOCALPC\\admin");
    std::vector<std::string> shown = TreeLines(Page(2), false, true);
    // The guest shows under Users only: Guests is closed.
    ASSERT_EQ(1, std::count(shown.begin(), shown.end(), "    LOCALPC\\guest"));
    Command(ID_PAGE_REFRESH);
    EXPECT_EQ(shown, TreeLines(Page(2), false, true));
    EXPECT_EQ("Users/Administrators/LOCALPC\\admin", SelectedNode(2));
    // With nothing selected, and the root closed by the user: it stays closed.
    users.Select(nullptr);
    users.Expand(users.Root(), TVE_COLLAPSE);
    Command(ID_PAGE_REFRESH);
    EXPECT_THAT(TreeLines(Page(2), false, true), ::testing::ElementsAre("Users"));
    EXPECT_EQ("(none)", SelectedNode(2));

    // The Information tree: a node the user closed stays closed.
    Command(ID_PAGE_INFO);
    SelectNode(0, "Computer : LOCALPC/Drives");
    fw::TreeCtrl& info = static_cast<fw::TreeCtrl&>(Host().Page(PageId(0)).Control());
    info.Expand(info.Selection(), TVE_COLLAPSE);
    shown = TreeLines(Page(0), false, true);
    ASSERT_THAT(shown, ::testing::Not(::testing::Contains(::testing::HasSubstr("D:"))));
    Command(ID_PAGE_REFRESH);
    EXPECT_EQ(shown, TreeLines(Page(0), false, true));
}

}  // namespace
