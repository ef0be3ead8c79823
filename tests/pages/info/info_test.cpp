// The Information page as the user sees it, section by section.
#include "framework/error_text.h"
#include "res/resource.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

// Loads the Information page against a simulated network and compares the tree it builds, line by
// line, with what a user should read. SetUp shapes ALPHA before Start(), so the application starts
// with that data in place. Each test then changes the machine or makes a call fail, calls Load,
// and reads the tree back through Page as text indented two spaces per level. The simulation's
// records of calls, beeps and boxes show what the page asked for on the way.
class InfoTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        sim::Computer& alpha = *net.Find("ALPHA");
        alpha.type = SV_TYPE_NT | SV_TYPE_WORKSTATION;
        alpha.major = 4 | 0x40;  // flags above the low four bits are not part of the version
        alpha.minor = 0;
        // Two addresses are given, but the page is expected to show just the first, 192.168.1.20.
        alpha.addresses = {{192, 168, 1, 20}, {10, 0, 0, 1}};
        // The entry without a user name must give no line, while the repeated jsmith must give
        // two: duplicates are not merged.
        alpha.loggedOn = {{L"SALES", L"jsmith"}, {L"SALES", L""}, {L"SALES", L"jsmith"}};
        // The lower-case b: must get the same image as A:, 7, where C: and D: get 8.
        alpha.drives = {L"A:", L"b:", L"C:", L"D:"};
        Start();
    }
    std::vector<std::string> Page(bool images = false) { return TreeLines(Host().Page(PageId(0)).Control().Handle(), images); }
    void Load(const std::string& machine) {
        net.beeps.clear();
        Host().Page(PageId(0)).LoadForMachine(netapi::Machine(W(machine)));
        // The page reads in the background, so the tree is complete only after the messages are
        // pumped.
        Pump();
    }
};

TEST_F(InfoTest, AnNtWorkstationShowsAllFourSections) {
    Load("\\\\ALPHA");
    EXPECT_THAT(Page(true), ElementsAre("Computer : ALPHA [0]", "  Operating System [3]", "    Windows NT 4.0 [4]",
                                        "    Workstation [4]", "  Information [3]", "    ALPHA.office.example [4]",
                                        "    192.168.1.20 [5]", "  Logged on Users [10]", "    SALES\\jsmith [11]",
                                        "    SALES\\jsmith [11]", "  Drives [6]", "    A: [7]", "    b: [7]",
                                        "    C: [8]", "    D: [8]"));
    EXPECT_TRUE(net.beeps.empty());
    // Only the root is expanded.
    EXPECT_THAT(TreeLines(Host().Page(PageId(0)).Control().Handle(), false, true),
                ElementsAre("Computer : ALPHA", "  Operating System", "  Information", "  Logged on Users", "  Drives"));
    EXPECT_EQ("\\\\ALPHA 101", net.LastCall("NetServerGetInfo")->detail);
    EXPECT_EQ("\\\\ALPHA 1 1000", net.LastCall("NetWkstaUserEnum")->detail);
    EXPECT_EQ("\\\\ALPHA 0 200", net.LastCall("NetServerDiskEnum")->detail);
    // The name lookup takes the bare name, where the Net calls above take it with the leading
    // backslashes.
    EXPECT_EQ("ALPHA", net.LastCall("GetAddrInfoW")->detail);
}

TEST_F(InfoTest, RolesFollowTheTypeBits) {
    struct Case {
        DWORD type;
        std::vector<std::string> os;
    };
    const Case cases[] = {
        {SV_TYPE_NT | SV_TYPE_DOMAIN_CTRL, {"Windows NT 4.0", "Primary Domain Controler"}},
        {SV_TYPE_NT | SV_TYPE_SERVER_NT, {"Windows NT 4.0", "Standalone Server"}},
        {SV_TYPE_NT | SV_TYPE_DOMAIN_CTRL | SV_TYPE_DOMAIN_BAKCTRL | SV_TYPE_SERVER_NT,
         {"Windows NT 4.0", "Primary Domain ControlerBackup Domain ControlerStandalone Server"}},
        {SV_TYPE_WINDOWS, {"Windows 95/98"}},
        {SV_TYPE_WORKSTATION, {"Operating System"}},
    };
    for (const Case& c : cases) {
        net.Find("ALPHA")->type = c.type;
        Load("\\\\ALPHA");
        std::vector<std::string> lines = Page();
        std::vector<std::string> os;
        for (size_t i = 2; i < lines.size() && lines[i].rfind("    ", 0) == 0; ++i) os.push_back(lines[i].substr(4));
        EXPECT_EQ(c.os, os) << c.type;
        bool nt = (c.type & SV_TYPE_NT) != 0;
        // The Drives section is expected exactly when the NT bit is set.
        EXPECT_EQ(nt, std::find(lines.begin(), lines.end(), "  Drives") != lines.end()) << c.type;
    }
}

TEST_F(InfoTest, AFailingSectionSaysWhyInItsOwnPlaceOnly) {
    net.Fail("NetServerGetInfo", ERROR_ACCESS_DENIED);
    Load("\\\\ALPHA");
    const std::string denied = "    Not available: " + fw::ErrorSentence(ERROR_ACCESS_DENIED);
    std::vector<std::string> lines = Page();
    // Stops the test here if the tree is too short, since lines[3] is read below.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("  Operating System", lines[1]);
    EXPECT_EQ(denied, lines[2]);
    EXPECT_EQ("  Information", lines[3]);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Drives"), lines.end());

    net.Fail("NetServerDiskEnum", ERROR_ACCESS_DENIED);
    // A failed lookup is expected to leave out the whole Information section, whereas the refused
    // drive read keeps its heading with the reason under it. The failure set for NetServerGetInfo
    // above no longer acts in this load.
    net.Fail("GetAddrInfoW", WSAHOST_NOT_FOUND);
    Load("\\\\ALPHA");
    EXPECT_THAT(Page(), ElementsAre("Computer : ALPHA", "  Operating System", "    Windows NT 4.0", "    Workstation",
                                    "  Logged on Users", "    SALES\\jsmith", "    SALES\\jsmith", "  Drives", denied));

    net.Fail("NetWkstaUserEnum", ERROR_MORE_DATA, 1, 0);
    // With no address to show, the Information section goes too, and so does the users section
    // whose read ended without entries.
    net.Find("ALPHA")->addresses.clear();
    Load("\\\\ALPHA");
    EXPECT_THAT(Page(), ElementsAre("Computer : ALPHA", "  Operating System", "    Windows NT 4.0", "    Workstation",
                                    "  Drives", "    A:", "    b:", "    C:", "    D:"));
}

// A machine that answers nothing leaves the tree empty for the host's text over it; no beep.
TEST_F(InfoTest, NothingAtAllGivesAnEmptyTreeWithoutABeep) {
    Load("\\\\NOWHERE");
    EXPECT_TRUE(Page().empty());
    EXPECT_THAT(net.beeps, ::testing::IsEmpty());
    EXPECT_TRUE(net.messageBoxes.empty());
}

TEST_F(InfoTest, MachineTextsAreShownWholeAndNullsShowEmpty) {
    sim::Computer& alpha = *net.Find("ALPHA");
    alpha.loggedOn = {{std::wstring(400, L'D'), std::wstring(600, L'u')}};
    net.overstateCounts = 5;
    Load("\\\\ALPHA");
    std::vector<std::string> lines = Page();
    auto users = std::find(lines.begin(), lines.end(), "  Logged on Users");
    ASSERT_NE(users, lines.end());
    ASSERT_NE(users + 1, lines.end());
    // Four spaces of indent, the domain, one backslash and the user name: 4 + 400 + 1 + 600 = 1005
    // characters.
    EXPECT_EQ(4u + 400 + 1 + 600, (users + 1)->size());  // each name whole
    // The overstated count must not produce further rows for the single user.
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("    DDD", 0) == 0; }));
}

TEST_F(InfoTest, RightClickOffTheItemsShowsTheRefreshMenu) {
    Load("\\\\ALPHA");
    RightClick(Host().Page(PageId(0)).Control().Handle(), true);
    EXPECT_TRUE(net.popups.empty());
    // The choice has to be queued before the click, because the menu takes it while the click is
    // being handled.
    net.popupChoices.push_back(ID_PAGE_REFRESH);
    int loads = net.CallCount("NetServerGetInfo");
    RightClick(Host().Page(PageId(0)).Control().Handle(), false);
    EXPECT_THAT(LastPopup(), ElementsAre("Refresh Information\tCtrl+F5"));
    // One more call than before the click shows that the chosen command reloaded the page once.
    EXPECT_EQ(loads + 1, net.CallCount("NetServerGetInfo"));
}

}  // namespace
