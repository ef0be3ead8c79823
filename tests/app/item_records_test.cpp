// Item records belong to their items: as many records live as items are on show in the whole
// program, and windows destroyed by the system free them all.
#include "pages/info/info_ctrl.h"
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "pages/users/user_ctrl.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

class ItemRecordsTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        for (const char* name : {"ALPHA", "BETA"}) {
            sim::Computer& c = *net.Find(name);
            c.shares = {{L"public", STYPE_DISKTREE, L"Everyone"}, {L"C$", STYPE_SPECIAL, L"Default share"}};
            c.services = {{L"Alerter", L"Alerter", SERVICE_RUNNING}, {L"Browser", L"Computer Browser", SERVICE_STOPPED}};
            c.processes = {{u"explorer", 120}, {u"winlogon", 24}};
            c.globalGroups = {{L"Domain Users", {{L"jsmith"}}}};
        }
        net.Find("BETA")->services.pop_back();
    }

    int RowsOnShow() {
        return Host().Shares().Count() + Host().Services().Count() + Host().Processes().Count();
    }
    void LoadAllPages() {
        for (UINT page : {ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES, ID_PAGE_INFO}) Command(page);
    }
    // Every record alive stands for an item on show, and every item on show has its record.
    void ExpectRecordsOfWhatIsOnShow(const std::string& step) {
        int treeItems = static_cast<int>(TreeLines(Tree().Handle()).size());
        int userNodes = static_cast<int>(TreeLines(Host().Users().Handle()).size());
        EXPECT_EQ(treeItems, CNetItem::Alive()) << step;
        EXPECT_EQ(RowsOnShow(), CListRecord::Alive()) << step;
        EXPECT_EQ(userNodes, CUserNode::Alive()) << step;
        EXPECT_EQ(treeItems + RowsOnShow() + userNodes, fw::ItemRecord::Alive()) << step;
    }
    // The Information tree keeps what it shows in its items alone; every node of the Users
    // tree has the record of the names it stands for.
    static bool AnyItemData(const fw::TreeCtrl& tree, HTREEITEM item) {
        for (; item; item = tree.Sibling(item)) {
            if (tree.Data(item) != 0 || AnyItemData(tree, tree.Child(item))) return true;
        }
        return false;
    }
};

TEST_F(ItemRecordsTest, AsManyRecordsLiveAsItemsAreOnShow) {
    Start();
    ExpectRecordsOfWhatIsOnShow("start");
    ExpandTreePath("Microsoft Windows Network/OFFICE");
    ExpandTreePath("Second Network/FAR");
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    LoadAllPages();
    ASSERT_EQ(5, RowsOnShow());
    ExpectRecordsOfWhatIsOnShow("ALPHA's pages");
    EXPECT_FALSE(AnyItemData(Host().Info(), Host().Info().Root()));
    EXPECT_TRUE(AnyItemData(Host().Users(), Host().Users().Root()));

    for (UINT page : {ID_PAGE_SHARES, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) {
        Command(page);
        Command(ID_PAGE_REFRESH);
        ExpectRecordsOfWhatIsOnShow("page reloaded: " + std::to_string(page));
    }
    Command(ID_PAGE_SHARES);
    Command(ID_SHOW_HIDDEN);
    ASSERT_EQ(2, Host().Shares().Count());
    ExpectRecordsOfWhatIsOnShow("hidden shares shown");

    ExpandTreePath("Microsoft Windows Network/LAB");
    Command(ID_VIEW_REFRESH);  // rebuilds the tree, open domains and all
    ExpectRecordsOfWhatIsOnShow("tree refreshed");

    // Another machine with fewer rows, then one that answers nothing.
    SelectTreePath("Microsoft Windows Network/LAB/BETA");
    LoadAllPages();
    ASSERT_EQ(5, RowsOnShow());
    ExpectRecordsOfWhatIsOnShow("BETA's pages");
    net.Find("BETA")->reachable = false;
    Command(ID_PAGE_SERVICES);
    Command(ID_PAGE_REFRESH);
    ExpectRecordsOfWhatIsOnShow("unreachable");
}

TEST_F(ItemRecordsTest, WindowsDestroyedByTheSystemFreeEveryRecord) {
    Start();
    ExpandTreePath("Microsoft Windows Network/OFFICE");
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    LoadAllPages();
    ASSERT_GT(CNetItem::Alive(), 0);
    ASSERT_GT(CListRecord::Alive(), 0);
    // The frame goes without its own closing steps: its child windows go with it, the system's way.
    ::DestroyWindow(Frame().Handle());
    EXPECT_EQ("", RecordsAlive());
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) app->DispatchOne(msg);
    }
}

}  // namespace
