// How the pages read their lists from a machine: batches through the resume handle, more
// data to follow, failures part-way, machines whose batches never end, and the ceiling.
#include "framework/error_text.h"
#include "netapi/netapi.h"
#include "pages/shares/share_manage.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <cstdio>
#include <set>

using ::testing::ElementsAre;

namespace {

using Endless = sim::Network::Endless;

constexpr int kListed = 30;      // entries of each list on the machine
constexpr DWORD kCeiling = 150;  // the ceiling the tests put in force
// Lies below kCeiling, so the number of rows shown tells which of the two limits ended a loop;
// kListed lies below both, so an honest list reaches neither.
constexpr size_t kGroupLimit = 100;

// Two digits at least, so that text order is number order up to 99. From 100 on the names grow
// longer and "m100" would sort before "m11".
std::string Numbered(const char* prefix, int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%02d", prefix, i);
    return text;
}
// Widens char by char without a code page, which is right for the ASCII names used here.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The lines below `parent` in a tree's lines, one level deeper.
std::vector<std::string> ChildrenOf(const std::vector<std::string>& lines, const std::string& parent) {
    // The parent is given with its own leading blanks, and its first match is used. For "  Drives"
    // the indent is 2 + 2 = 4: "    C:" is returned as "C:", a line indented by 6 is passed over,
    // and one indented by 2 ends the walk. A missing parent gives an empty result, just like a
    // parent without children, so a test that expects none should check for the parent as well.
    std::vector<std::string> children;
    auto it = std::find(lines.begin(), lines.end(), parent);
    if (it == lines.end()) return children;
    size_t indent = parent.find_first_not_of(' ') + 2;
    for (++it; it != lines.end() && it->find_first_not_of(' ') >= indent; ++it) {
        if (it->find_first_not_of(' ') == indent) children.push_back(it->substr(indent));
    }
    return children;
}

std::vector<std::string> StartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        // Searching backwards from position 0 can match only at the start of the line, so leading
        // blanks in the prefix count as part of it.
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

class EnumerationTest : public AppTest {
public:
    void SetUp() override {
        // Comes first because Alpha() dereferences what Find returns, so the computer must exist
        // by then.
        BuildSmallNetwork(net);
        sim::Computer& alpha = Alpha();
        sim::Domain big{L"BIG", {}};
        for (int i = 0; i < kListed; ++i) {
            alpha.loggedOn.push_back({L"SALES", Wide(Numbered("user", i))});
            alpha.shares.push_back({Wide(Numbered("share", i)), STYPE_DISKTREE, L"remark"});
            alpha.globalGroups.push_back({Wide(Numbered("G", i)), {}});
            alpha.localGroups.push_back({Wide(Numbered("L", i)), {}});
            alpha.services.push_back({Wide(Numbered("Svc", i)), Wide(Numbered("Service ", i)), SERVICE_RUNNING});
            big.computers.push_back(Wide(Numbered("PC", i)));
        }
        // The domain is copied into the network, so its computers have to be filled in before
        // this.
        net.providers[0].domains.push_back(big);
        net.hasShareLibrary = true;
        // Sends the simulated library's call to the program's own dialog, which is the one
        // ManagedShares reads.
        net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };
        // Comes last, so that the application starts on a network that is already complete.
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_SHARES);
    }
    sim::Computer& Alpha() { return *net.Find("ALPHA"); }

    // What one read of a list shows, and how many calls of its enumeration it made.
    struct Read {
        int calls;
        std::vector<std::string> shown;
    };
    // Counts only the calls made by this one load. The contents are passed as a function because
    // the page is not filled until the workers are done and the messages pumped. The braces of the
    // return evaluate left to right, so the calls are counted before the page is looked at.
    Read Load(int page, const char* call, const std::function<std::vector<std::string>()>& shown) {
        int before = net.CallCount(call);
        Host().Page(PageId(page)).LoadForMachine(netapi::Machine(L"\\\\ALPHA"));
        // A read of a million entries takes longer on a busy machine than the pump waits.
        app->Work().WaitForWorkers(120000);
        Pump();
        return {net.CallCount(call) - before, shown()};
    }
    std::vector<std::string> PageLines(int page) { return TreeLines(Host().Page(PageId(page)).Control().Handle()); }

    Read LoggedOnUsers() {
        return Load(0, "NetWkstaUserEnum", [&] { return ChildrenOf(PageLines(0), "  Logged on Users"); });
    }
    Read Shares() { return Load(1, "NetShareEnum", [&] { return ListRows(Host().Page(PageId(1)).Control().Handle(), 1); }); }
    // Global and local groups share page 2; the first letters given in SetUp tell them apart.
    // Members are indented further, so the two-blank prefix does not match them.
    Read GlobalGroups() { return Load(2, "NetQueryDisplayInformation", [&] { return StartingWith(PageLines(2), "  G"); }); }
    Read LocalGroups() { return Load(2, "NetLocalGroupEnum", [&] { return StartingWith(PageLines(2), "  L"); }); }
    Read Services() { return Load(3, "EnumServicesStatusW", [&] { return ListRows(Host().Page(PageId(3)).Control().Handle(), 1); }); }
    // The share-management dialog's list, read while the dialog is open.
    Read ManagedShares() {
        // Filled in by the dialog action through a reference, while Command is still running. If
        // no dialog came up it would stay at no calls and no names, which the tests' expectations
        // would catch.
        Read read{0, {}};
        int before = net.CallCount("NetShareEnum");
        OnNextDialog([&](HWND dialog) {
            // Taken before Cancel is clicked, so calls made after the dialog closes are not
            // counted.
            read.calls = net.CallCount("NetShareEnum") - before;
            HWND list = ::GetDlgItem(dialog, IDC_SM_LIST);
            for (LRESULT i = 0, n = ::SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
                // LB_GETTEXT is not told the buffer's size, so a name must fit in 299 characters
                // and its NUL.
                char name[300] = {};
                ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
                read.shown.push_back(name);
            }
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_MANAGE_SHARES);
        ForgetDialogActions();
        return read;
    }
    // The computers of domain BIG, read afresh after a refresh of the tree.
    Read Computers() {
        // The refresh runs with well-behaved batches, and the endless mode is put back only for
        // the expansion being measured; otherwise the refresh itself would meet the endless
        // answers.
        Endless mode = std::exchange(net.endless, Endless::kNone);
        // BIG closed first, so that the refresh does not open it again before the reading asked for.
        if (HTREEITEM big = FindTreeItem("Microsoft Windows Network/BIG")) {
            ::SendMessageA(Tree().Handle(), TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(big));
        }
        Command(ID_VIEW_REFRESH);
        net.endless = mode;
        // Counted from after the refresh, which enumerates the network too.
        int before = net.CallCount("WNetEnumResourceW");
        ExpandTreePath("Microsoft Windows Network/BIG");
        return {net.CallCount("WNetEnumResourceW") - before,
                ChildrenOf(TreeLines(Tree().Handle()), "  BIG")};
    }

    struct Loop {
        const char* name;
        // A pointer to a member, so that one test body can run every loop on the fixture it
        // belongs to.
        Read (EnumerationTest::*read)();
    };
    // The loops whose calls carry a resume handle.
    const std::vector<Loop> kResumeLoops = {
        {"logged-on users", &EnumerationTest::LoggedOnUsers}, {"shares", &EnumerationTest::Shares},
        {"share-management list", &EnumerationTest::ManagedShares}, {"local groups", &EnumerationTest::LocalGroups},
        {"services", &EnumerationTest::Services},
    };
};

TEST_F(EnumerationTest, AResumeHandleThatStaysPutEndsTheLoopWithoutTakingABatchTwice) {
    netapi::ScopedEntryCeiling ceiling(kCeiling);  // what would end the loop otherwise
    net.endless = Endless::kStuck;
    // Far fewer than the 30 entries, so no list can be complete after its first batch.
    net.batchEntries = 5;
    for (const Loop& loop : kResumeLoops) {
        Read read = (this->*loop.read)();
        if (std::string(loop.name) == "services") {
            // The service manager says how many bytes all its entries take (Wine's never moves
            // its handle): they are read once more, whole, from where the batch began.
            EXPECT_EQ(2, read.calls);
            EXPECT_EQ(static_cast<size_t>(kListed), read.shown.size());
        } else {
            // One call is enough: its batch is kept, the handle is seen not to have moved, and the
            // loop ends without asking again.
            EXPECT_EQ(1, read.calls) << loop.name;
            EXPECT_GT(read.shown.size(), 0u) << loop.name;
            EXPECT_LT(read.shown.size(), static_cast<size_t>(kListed)) << loop.name;
        }
        // A set drops duplicates, so equal sizes mean that no entry was shown twice.
        EXPECT_EQ(read.shown.size(), std::set<std::string>(read.shown.begin(), read.shown.end()).size())
            << loop.name << ": " << ::testing::PrintToString(read.shown);
    }
    // Ending a loop early must still release what its calls opened or allocated.
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(EnumerationTest, EveryLoopStopsAtTheCeilingAndKeepsWhatItRead) {
    netapi::ScopedEntryCeiling ceiling(kCeiling);
    // Neither limit is a multiple of 40, so a batch has to be cut in the middle. For 150 the
    // fourth batch gives only 30 of its 40; a loop that checked only between batches would end
    // with 160.
    net.batchEntries = 40;
    struct Case {
        const char* name;
        Read (EnumerationTest::*read)();
        Endless mode;
        size_t shown;
    };
    const Case cases[] = {
        {"logged-on users", &EnumerationTest::LoggedOnUsers, Endless::kForever, kCeiling},
        {"shares", &EnumerationTest::Shares, Endless::kForever, kCeiling},
        {"share-management list", &EnumerationTest::ManagedShares, Endless::kForever, kCeiling},
        {"services", &EnumerationTest::Services, Endless::kForever, kCeiling},
        // The network tree has no resume handle: the same entries again, or ever new ones.
        {"computers", &EnumerationTest::Computers, Endless::kForever, kCeiling},
        {"computers, stuck", &EnumerationTest::Computers, Endless::kStuck, kCeiling},
        // The group passes end at their own limit first.
        {"local groups", &EnumerationTest::LocalGroups, Endless::kForever, kGroupLimit},
        {"global groups", &EnumerationTest::GlobalGroups, Endless::kForever, kGroupLimit},
        {"global groups, stuck", &EnumerationTest::GlobalGroups, Endless::kStuck, kGroupLimit},
    };
    for (const Case& c : cases) {
        net.endless = c.mode;
        Read read = (this->*c.read)();
        EXPECT_EQ(c.shown, read.shown.size()) << c.name;
        // More than one call shows that the limit holds over the batches together, not just within
        // one.
        EXPECT_GT(read.calls, 1) << c.name;
    }
    net.endless = Endless::kNone;
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(EnumerationTest, ListsReadInOneCallTakeNoMoreThanTheCeiling) {
    netapi::ScopedEntryCeiling ceiling(kCeiling);
    // 160 entries, ten past the ceiling, so a list that is not cut shows up in the count.
    const size_t many = kCeiling + 10;
    sim::Computer& alpha = Alpha();
    alpha.drives.assign(many, L"C:");
    alpha.globalGroups = {{L"Crowd", {}}};
    alpha.localGroups = {{L"Throng", {}}};
    for (size_t i = 0; i < many; ++i) {
        std::wstring n = Wide(Numbered("m", static_cast<int>(i)));
        alpha.globalGroups[0].members.push_back({n});
        alpha.localGroups[0].members.push_back({L"SALES\\" + n});
        alpha.connections.push_back({L"share00", n, L"PC" + n});
        alpha.files.push_back({static_cast<DWORD>(i + 1), L"C:\\DATA\\" + n, L"jsmith", L"STATION9"});
    }
    // The open files lie under C:\DATA; this path is what ties them to the share.
    alpha.shares[0].path = L"C:\\DATA";
    // Added after the 160 others, so it is the 161st connection and falls beyond the ceiling.
    alpha.connections.push_back({L"share00", L"jsmith", L"STATION9"});

    Host().Page(PageId(0)).LoadForMachine(netapi::Machine(L"\\\\ALPHA"));

    Pump();
    EXPECT_EQ(kCeiling, ChildrenOf(PageLines(0), "  Drives").size());
    Host().Page(PageId(2)).LoadForMachine(netapi::Machine(L"\\\\ALPHA"));
    Pump();
    EXPECT_EQ(kCeiling, ChildrenOf(PageLines(2), "  Crowd").size());
    EXPECT_EQ(kCeiling, ChildrenOf(PageLines(2), "  Throng").size());

    std::vector<std::string> connections;
    std::vector<std::string> files;
    Host().Page(PageId(1)).LoadForMachine(netapi::Machine(L"\\\\ALPHA"));
    Pump();
    // The connections command works on the selected share, so the row is selected first.
    SelectRow(Host().Page(PageId(1)).Control().Handle(), "share00");
    OnNextDialog([&](HWND sheet) {
        // The tree belongs to the page inside the property sheet, so its control has to be looked
        // up there and not on the sheet.
        HWND page = reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        std::vector<std::string> lines = TreeLines(::GetDlgItem(page, IDC_CONNECTION_TREE));
        connections = StartingWith(lines, "m");
        files = ChildrenOf(lines, "jsmith from STATION9");
        ::PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    Command(ID_SHARE_CONNECTIONS);
    ForgetDialogActions();
    // The connection list is cut at the ceiling before jsmith's (the last) comes.
    EXPECT_EQ(kCeiling, connections.size());
    // The files are listed below their user's connection; with jsmith cut off there is no line for
    // them to hang from.
    EXPECT_TRUE(files.empty());
    // Removes the 160 others and leaves jsmith alone, so that the second reading reaches his files
    // and their own cut from 160 to 150 can be seen.
    alpha.connections.erase(alpha.connections.begin(), alpha.connections.begin() + many);
    OnNextDialog([&](HWND sheet) {
        HWND page = reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        files = ChildrenOf(TreeLines(::GetDlgItem(page, IDC_CONNECTION_TREE)), "jsmith from STATION9");
        ::PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    Command(ID_SHARE_CONNECTIONS);
    ForgetDialogActions();
    EXPECT_EQ(kCeiling, files.size());
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(EnumerationTest, TheCeilingIsAMillionEntries) {
    // One share in every hundred thousand is shown; the rest are hidden ones.
    Alpha().shares.assign(100000, sim::Share{L"h$"});
    Alpha().shares.back().name = L"public";
    // A batch is as long as the list, so each call brings exactly one "public" and the visible
    // rows count the batches taken.
    net.batchEntries = 100000;
    net.endless = Endless::kForever;
    Read read = Shares();
    // No smaller ceiling is in force here: 10 calls of 100000 entries make the million.
    EXPECT_EQ(10, read.calls);
    EXPECT_EQ(10u, read.shown.size());
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(EnumerationTest, LoggedOnUsersComeOverSeveralBatchesThroughTheResumeHandle) {
    Read read = LoggedOnUsers();
    EXPECT_GT(read.calls, 1);
    std::vector<std::string> all;
    for (int i = 0; i < kListed; ++i) all.push_back("SALES\\" + Numbered("user", i));
    // Compares the whole list in order, so an entry lost, repeated or moved where two batches meet
    // would fail.
    EXPECT_EQ(all, read.shown);
}

TEST_F(EnumerationTest, TheLoggedOnUsersNodeIsMadeAtTheFirstEntry) {
    // Nothing else answers: the section alone keeps the page from being empty.
    net.FailAlways("NetServerGetInfo", ERROR_ACCESS_DENIED);
    net.FailAlways("NetServerDiskEnum", ERROR_ACCESS_DENIED);
    Alpha().addresses.clear();
    struct Case {
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        // Only the lines expected between the operating system and the drives; the loop below puts
        // the refused sections around them.
        std::vector<std::string> page;
    };
    // The sections refused say why, around the users' section.
    const Case cases[] = {
        {{}, {}},
        {{{L"SALES", L""}}, {"  Logged on Users"}},
        {{{L"SALES", L""}, {L"SALES", L"bob"}}, {"  Logged on Users", "    SALES\\bob"}},
    };
    for (const Case& c : cases) {
        // An empty user name still makes the section's heading but no line under it, while no
        // entries at all leave the heading out.
        Alpha().loggedOn = c.entries;
        net.beeps.clear();
        Host().Page(PageId(0)).LoadForMachine(netapi::Machine(L"\\\\ALPHA"));
        Pump();
        const std::string denied = "    Not available: " + fw::ErrorSentence(ERROR_ACCESS_DENIED);
        std::vector<std::string> page = {"Computer : ALPHA", "  Operating System", denied};
        page.insert(page.end(), c.page.begin(), c.page.end());
        page.insert(page.end(), {"  Drives", denied});
        EXPECT_EQ(page, PageLines(0)) << c.entries.size();
        // The page is not empty even when both other sections are refused, so the load must stay
        // silent.
        EXPECT_THAT(net.beeps, ::testing::IsEmpty()) << c.entries.size();
    }
}

TEST_F(EnumerationTest, DrivesAreShownWhenMoreDataIsToFollow) {
    Alpha().drives = {L"A:", L"C:"};
    // The answer says that more is to follow; the drives that came with it must be kept all the
    // same.
    Alpha().drivesMoreData = true;
    Host().Page(PageId(0)).LoadForMachine(netapi::Machine(L"\\\\ALPHA"));
    Pump();
    EXPECT_THAT(ChildrenOf(PageLines(0), "  Drives"), ElementsAre("A:", "C:"));
}

TEST_F(EnumerationTest, ALocalGroupWhoseMembersAreMoreThanOneCallShowsNone) {
    sim::Computer& alpha = Alpha();
    alpha.localGroups = {{L"Crowd", {}}, {L"Few", {{L"SALES\\jsmith"}}}};
    // 3000 members are more than one call returns. The group itself stays in the list, and the
    // next one is still read normally.
    for (int i = 0; i < 3000; ++i) alpha.localGroups[0].members.push_back({L"SALES\\member" + std::to_wstring(i)});
    Host().Page(PageId(2)).LoadForMachine(netapi::Machine(L"\\\\ALPHA"));
    Pump();
    // Checked first because ChildrenOf also returns nothing when the parent line is missing, which
    // would let the next check pass for the wrong reason.
    EXPECT_THAT(PageLines(2), ::testing::Contains("  Crowd"));
    EXPECT_TRUE(ChildrenOf(PageLines(2), "  Crowd").empty());
    EXPECT_THAT(ChildrenOf(PageLines(2), "  Few"), ElementsAre("SALES\\jsmith"));
}

TEST_F(EnumerationTest, ANetworkTreeEnumerationFailingPartWayKeepsTheItemsRead) {
    Command(ID_VIEW_REFRESH);
    net.ClearRecords();
    net.Fail("WNetEnumResourceW", ERROR_NO_NETWORK, 1, 1);
    ExpandTreePath("Microsoft Windows Network/BIG");
    std::vector<std::string> shown = ChildrenOf(TreeLines(Tree().Handle()), "  BIG");
    // An assertion, since with no rows the comparison loop below would pass without checking
    // anything.
    ASSERT_GT(shown.size(), 0u);
    EXPECT_LT(shown.size(), static_cast<size_t>(kListed));
    // The rows kept are the first ones in the machine's order, from PC00 on without a gap.
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(Numbered("PC", static_cast<int>(i)), shown[i]);
    // One call that succeeds and one that fails: the enumeration is not tried again after the
    // error.
    EXPECT_EQ(2, net.CallCount("WNetEnumResourceW"));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(EnumerationTest, AServiceEnumerationFailingPartWayKeepsAndSortsItsRows) {
    Command(ID_PAGE_SERVICES);
    Command(ID_VIEW_DETAILS);
    ClickColumn(Host().Page(PageId(3)).Control().Handle(), 1);  // by display name, descending
    // The machine lists them in no order of their own.
    std::reverse(Alpha().services.begin(), Alpha().services.end());
    net.ClearRecords();
    net.Fail("EnumServicesStatusW", ERROR_ACCESS_DENIED, 1, 2);
    Read read = Services();
    EXPECT_EQ(3, read.calls);
    // Needs several rows, because a list of one or none is sorted in any case.
    ASSERT_GT(read.shown.size(), 2u);
    std::vector<std::string> sorted = read.shown;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, read.shown);
    // The machine now lists Svc29 first, so it is in the batch that was read. Finding it in the
    // last row shows that the rows were sorted although the reading failed.
    EXPECT_EQ(Numbered("Svc", kListed - 1), read.shown.back());
    // A list that is only partly read is shown without a sound or a message box.
    EXPECT_TRUE(net.beeps.empty());
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_TRUE(net.OpenResources().empty());
}

}  // namespace
