// The Users page: global and local groups with their members.
#include "res/resource.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

// Tests change or break the simulated network, call Load, then compare the tree as text lines,
// where each two spaces of indent mark one level.
class UsersTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        sim::Computer& alpha = *net.Find("ALPHA");
        alpha.globalGroups = {{L"Domain Users", {{L"jsmith"}, {L"Administrator"}}}, {L"nOnE", {{L"backup"}}}};
        // The name type decides the text shown: a deleted account gets "(Deleted account)" after
        // its name, and the nameless one of unknown type is listed as "Account Unknown".
        alpha.localGroups = {{L"Administrators", {{L"SALES\\Administrator"}, {L"SALES\\old", SidTypeDeletedAccount}}},
                             {L"Guests", {{L"SALES\\Guest"}, {L"", SidTypeUnknown}}}};
        Start();
    }
    HWND PageWindow() { return Host().Page(PageId(2)).Control().Handle(); }
    std::vector<std::string> Page(bool images = false) { return TreeLines(PageWindow(), images); }
    void Load(const std::string& machine) {
        // Dropping earlier beeps makes a test's beep check cover its latest load only.
        net.beeps.clear();
        Host().Page(PageId(2)).LoadForMachine(netapi::Machine(W(machine)));
        Pump();
    }
};

TEST_F(UsersTest, GroupsAndMembersInterleaveAlphabetically) {
    Load("\\\\ALPHA");
    // Groups from both passes share one sorted list. The number in brackets is the image: 8 for a
    // global group, 7 for a local one, but Local Accounts gets 7 although it comes from the global
    // groups. Account Unknown sorts by the text shown, hence ahead of SALES\Guest.
    EXPECT_THAT(Page(true), ElementsAre("Users [9]", "  Administrators [7]", "    SALES\\Administrator [6]",
                                        "    SALES\\old(Deleted account) [6]", "  Domain Users [8]",
                                        "    Administrator [6]", "    jsmith [6]", "  Guests [7]",
                                        "    Account Unknown [10]", "    SALES\\Guest [6]", "  Local Accounts [7]",
                                        "    backup [6]"));
    // The group shown as "Local Accounts" is asked for under its own name.
    EXPECT_EQ("\\\\ALPHA nOnE 1 65536", net.LastCall("NetGroupGetUsers")->detail);
    EXPECT_EQ("\\\\ALPHA 3 0 10 10000", Details("NetQueryDisplayInformation").front());
    EXPECT_EQ("\\\\ALPHA 0 512", net.LastCall("NetLocalGroupEnum")->detail);
    EXPECT_EQ("\\\\ALPHA Guests 2 65536", net.LastCall("NetLocalGroupGetMembers")->detail);
    EXPECT_THAT(TreeLines(PageWindow(), false, true),
                ElementsAre("Users", "  Administrators", "  Domain Users", "  Guests", "  Local Accounts"));
}

TEST_F(UsersTest, ExactlyTheFirstHundredGroupsOfEachPass) {
    sim::Computer& alpha = *net.Find("ALPHA");
    alpha.globalGroups.clear();
    alpha.localGroups.clear();
    // Three-digit numbers keep alphabetical and numeric order the same, and G before L puts the
    // global groups ahead of the local ones.
    for (int i = 0; i < 150; ++i) {
        wchar_t name[16];
        swprintf(name, 16, L"G%03d", i);
        alpha.globalGroups.push_back({name, {}});
        swprintf(name, 16, L"L%03d", i);
        alpha.localGroups.push_back({name, {}});
    }
    Load("\\\\ALPHA");
    std::vector<std::string> lines = Page();
    // One root line plus 100 global and 100 local groups. The ASSERT guards the fixed indexes that
    // follow.
    ASSERT_EQ(201u, lines.size());
    EXPECT_EQ("  G000", lines[1]);
    EXPECT_EQ("  G099", lines[100]);
    EXPECT_EQ("  L099", lines[200]);
    // Ten entries a call, the running count as the index.
    std::vector<std::string> calls = Details("NetQueryDisplayInformation");
    // Indexes 0, 10 and so on up to 100 make eleven calls; the last one starts beyond the hundred
    // groups shown.
    ASSERT_EQ(11u, calls.size());
    EXPECT_EQ("\\\\ALPHA 3 0 10 10000", calls[0]);
    EXPECT_EQ("\\\\ALPHA 3 100 10 10000", calls[10]);
}

TEST_F(UsersTest, AMemberListLargerThanOneCallLeavesTheGroupEmpty) {
    sim::Computer& alpha = *net.Find("ALPHA");
    // jsmith still leads the list, so its absence below means that nothing of an incomplete answer
    // is shown, not even its first entry.
    for (int i = 0; i < 3000; ++i) alpha.globalGroups[0].members.push_back({L"member" + std::to_wstring(i)});
    Load("\\\\ALPHA");
    EXPECT_THAT(Page(), ::testing::Contains("  Domain Users"));
    EXPECT_THAT(Page(), ::testing::Not(::testing::Contains("    jsmith")));
}

TEST_F(UsersTest, OnePassFailingKeepsTheOther) {
    net.Fail("NetQueryDisplayInformation", ERROR_ACCESS_DENIED);
    Load("\\\\ALPHA");
    EXPECT_THAT(TreeLines(PageWindow(), false, true), ElementsAre("Users", "  Administrators", "  Guests"));
    net.Fail("NetLocalGroupEnum", ERROR_ACCESS_DENIED);
    net.Fail("NetLocalGroupGetMembers", ERROR_ACCESS_DENIED, -1);
    // The global groups are back, so the failure set for the first load no longer applies in this
    // one.
    Load("\\\\ALPHA");
    EXPECT_THAT(TreeLines(PageWindow(), false, true), ElementsAre("Users", "  Domain Users", "  Local Accounts"));
    EXPECT_TRUE(net.beeps.empty());
}

// The host says why over the empty tree; no beep.
TEST_F(UsersTest, NoGroupAtAllGivesAnEmptyTreeWithoutABeep) {
    Load("\\\\NOWHERE");
    EXPECT_TRUE(Page().empty());
    EXPECT_THAT(net.beeps, ::testing::IsEmpty());
}

TEST_F(UsersTest, RightClickShowsTheRefreshMenuOnlyOffTheItems) {
    Command(ID_PAGE_USERS);
    Load("\\\\ALPHA");
    // The click on an item comes first, as popups would otherwise already hold the menu of the
    // other click.
    RightClick(PageWindow(), true);
    EXPECT_TRUE(net.popups.empty());
    RightClick(PageWindow(), false);
    EXPECT_THAT(LastPopup(), ElementsAre("Refresh Users\tCtrl+F5"));
}

}  // namespace
