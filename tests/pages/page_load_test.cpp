// The pages' loads in the background: what is shown is the latest request's, a read that fails
// part-way keeps what it read and says so, and a page that goes from view drops its read.
#include "framework/error_text.h"
#include "pages/info/info_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "pages/shares/share_ctrl.h"
#include "pages/users/user_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

namespace {

class PageLoadTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        net.Find("ALPHA")->shares = {{L"alpha1", STYPE_DISKTREE, L"", L"C:\\A1"}, {L"alpha2", STYPE_DISKTREE, L"", L"C:\\A2"},
                                     {L"alpha3", STYPE_DISKTREE, L"", L"C:\\A3"}, {L"alpha4", STYPE_DISKTREE, L"", L"C:\\A4"}};
        sim::Computer& alpha = *net.Find("ALPHA");
        alpha.globalGroups = {{L"G1", {{L"bob"}}}, {L"G2", {{L"ann"}}}};
        alpha.localGroups = {{L"L1", {{L"ALPHA\\bob"}}}, {L"L2", {{L"ALPHA\\ann"}}}};
        net.Find("SERVER1")->shares = {{L"server", STYPE_DISKTREE, L"", L"C:\\S"}};
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_SHARES);
    }
    std::vector<std::string> Shares() { return ListRows(Host().Shares().Handle(), 1); }
    // Sends a command without waiting for what it reads.
    void Send(UINT id) { ::SendMessageA(Frame().Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Chooses a computer in the tree without waiting for what its page reads.
    void Choose(const std::string& path) {
        HTREEITEM item = FindTreeItem(path);
        ASSERT_NE(nullptr, item);
        ::SendMessageA(Tree().Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    }
};

TEST_F(PageLoadTest, TheRowsShownAreTheLatestRequestsWhateverArrivesFirst) {
    Choose("Microsoft Windows Network/OFFICE/SERVER1");
    Choose("Microsoft Windows Network/OFFICE/ALPHA");
    Choose("Microsoft Windows Network/OFFICE/SERVER1");
    EXPECT_TRUE(Host().IsLoading(PageId(1)));
    EXPECT_EQ(std::vector<std::string>{}, Shares()) << "another machine's rows stay while a read runs";
    Pump();
    EXPECT_FALSE(Host().IsLoading(PageId(1)));
    EXPECT_EQ(std::vector<std::string>{"server"}, Shares());
    EXPECT_EQ("Zorbel - SERVER1", Title());
    // Each request reached the machine; only the last one's rows were made.
    EXPECT_EQ(3u, Details("NetShareEnum").size());
    EXPECT_EQ(1, CListRecord::Alive());
}

TEST_F(PageLoadTest, APageLeftWhileItReadsDropsItsReadAndReadsAgainWhenShown) {
    Send(ID_PAGE_REFRESH);
    EXPECT_TRUE(Host().IsLoading(PageId(1)));
    Send(ID_PAGE_SERVICES);
    EXPECT_FALSE(Host().IsLoading(PageId(1)));
    EXPECT_FALSE(Host().IsLoaded(PageId(1)));
    Pump();
    net.ClearRecords();
    Command(ID_PAGE_SHARES);
    EXPECT_EQ(1u, Details("NetShareEnum").size());
    EXPECT_EQ((std::vector<std::string>{"alpha1", "alpha2", "alpha3", "alpha4"}), Shares());
}

// A machine that fails in the middle of a read: the rows read stay, and the status bar says
// how many were read and what ended the read.
TEST_F(PageLoadTest, AReadThatFailsPartWayKeepsItsRowsAndSaysSo) {
    struct Case {
        const char* call;
        UINT page;
        std::string status;
        std::vector<std::string> shown;  // the first column, or the tree's lines
    };
    const std::string reason = fw::SystemErrorText(ERROR_BAD_NETPATH) + ".";
    const Case cases[] = {
        {"NetShareEnum", ID_PAGE_SHARES, "Shares of ALPHA: 2 read, then: " + reason, {"alpha1", "alpha2"}},
        // The members of L2 are not read; the groups and members read before are shown.
        {"NetLocalGroupGetMembers", ID_PAGE_USERS, "Users of ALPHA: 4 read, then: " + reason,
         {"Users", "  G1", "    bob", "  G2", "    ann", "  L1", "    ALPHA\\bob", "  L2"}},
    };
    net.batchEntries = 2;
    for (const Case& c : cases) {
        Command(c.page);
        Frame().Status().SetText("");
        net.Fail(c.call, ERROR_BAD_NETPATH, 1, 1);
        Command(ID_PAGE_REFRESH);
        EXPECT_EQ(c.status, StatusText()) << c.call;
        HWND page = c.page == ID_PAGE_SHARES ? Host().Shares().Handle() : Host().Users().Handle();
        EXPECT_EQ(c.shown, c.page == ID_PAGE_SHARES ? Shares() : TreeLines(page)) << c.call;
    }
}

}  // namespace
