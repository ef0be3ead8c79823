// Item records belong to their items: as many records live as items are on show, a list that
// refuses a row frees its record at once, and windows destroyed by the system free them all.
#include "pages/info/info_ctrl.h"
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "pages/users/user_ctrl.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"
#include "support/app_fixture.h"

#include <cstring>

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

// A list that refuses the row "b.exe", and notes how many records were alive when each row came.
WNDPROC g_listProc = nullptr;
std::vector<int> g_aliveAtInsert;

LRESULT CALLBACK RefusingList(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == LVM_INSERTITEMW) {
        g_aliveAtInsert.push_back(CListRecord::Alive());
        if (std::wcscmp(reinterpret_cast<const LVITEMW*>(lp)->pszText, L"b.exe") == 0) return -1;
    }
    return ::CallWindowProcA(g_listProc, hwnd, msg, wp, lp);
}

std::unique_ptr<CProcessItem> Process(const wchar_t* name, const wchar_t* id) {
    auto record = std::make_unique<CProcessItem>();
    record->m_strName = name;
    record->m_strId = id;
    return record;
}

TEST(ListFill, ARefusedRowFreesItsRecordAtOnceAndTheRestGoWithTheWindow) {
    static const char kParentClass[] = "ZorbelRecordsTestParent";
    fw::Window::RegisterClass(kParentClass, 0, nullptr, nullptr);
    fw::Window parent;  // passes the list's notifications back to the list, as every parent does
    ASSERT_TRUE(parent.Create(kParentClass, "", WS_POPUP, RECT{0, 0, 300, 200}, nullptr, 0));
    HWND hwnd = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | LVS_SORTASCENDING, 0, 0, 300, 200,
                                  parent.Handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hwnd);
    g_listProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusingList)));
    g_aliveAtInsert.clear();
    CListPage list;
    list.Subclass(hwnd);
    list.InsertColumn(0, "Process Name", 170);
    list.InsertColumn(1, "Process ID", 70);
    {
        CRowBatch rows(2);
        rows.Add(Process(L"c.exe", L"    3"), 4);
        rows.Add(Process(L"b.exe", L"    2"), 4);
        rows.Add(Process(L"a.exe", L"    1"), 4);
        rows.AddTo(list);
        // Rows come in text order; the refused record was gone before c.exe came.
        EXPECT_THAT(g_aliveAtInsert, ElementsAre(3, 3, 2));
        EXPECT_EQ(2, CListRecord::Alive());
    }
    std::vector<std::string> shown;
    for (int row = 0; row < list.Count(); ++row) shown.push_back(U8(list.Text(row, 0) + L" |" + list.Text(row, 1)));
    EXPECT_THAT(shown, ElementsAre("a.exe |    1", "c.exe |    3"));
    EXPECT_EQ(2, CListRecord::Alive());
    ::DestroyWindow(parent.Handle());
    EXPECT_EQ(0, CListRecord::Alive());
}

// A parent that counts the delete notifications its list sends, and passes them on.
WNDPROC g_parentProc = nullptr;
int g_deleteNotifications = 0;

LRESULT CALLBACK CountingParent(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == static_cast<UINT>(LVN_DELETEITEM)) {
        ++g_deleteNotifications;
    }
    return ::CallWindowProcA(g_parentProc, hwnd, msg, wp, lp);
}

TEST(ListFill, EmptyingTheListFreesEveryRecordOnceWithoutANotificationPerRow) {
    static const char kParentClass[] = "ZorbelRecordsCountingParent";
    fw::Window::RegisterClass(kParentClass, 0, nullptr, nullptr);
    fw::Window parent;
    ASSERT_TRUE(parent.Create(kParentClass, "", WS_POPUP, RECT{0, 0, 300, 200}, nullptr, 0));
    g_parentProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(parent.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingParent)));
    HWND hwnd = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | LVS_SORTASCENDING, 0, 0, 300, 200,
                                  parent.Handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hwnd);
    CListPage list;
    list.Subclass(hwnd);
    list.InsertColumn(0, "Process Name", 170);
    list.InsertColumn(1, "Process ID", 70);
    auto fill = [&] {
        CRowBatch rows(2);
        for (const wchar_t* name : {L"a.exe", L"b.exe", L"c.exe"}) rows.Add(Process(name, L"    1"), 4);
        rows.AddTo(list);
    };
    fill();
    ASSERT_EQ(3, CListRecord::Alive());
    g_deleteNotifications = 0;
    DeleteAllRows(list);
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(0, CListRecord::Alive());
    EXPECT_EQ(0, g_deleteNotifications);
    // One row deleted alone still frees its record in its own notification.
    fill();
    g_deleteNotifications = 0;
    list.Send(LVM_DELETEITEM, 1);
    EXPECT_EQ(1, g_deleteNotifications);
    EXPECT_EQ(2, CListRecord::Alive());
    // And the rest go with the window.
    ::DestroyWindow(parent.Handle());
    EXPECT_EQ(0, CListRecord::Alive());
}

}  // namespace
