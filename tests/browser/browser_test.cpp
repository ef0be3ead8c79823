// The network tree: lazy reading, the current machine, refresh and restore, and the progress
// of its reads in the frame.
#include "framework/error_text.h"
#include "framework/read_texts.h"
#include "framework/strings.h"
#include "res/resource.h"
#include "support/app_fixture.h"
#include "support/held_call.h"

#include <algorithm>
#include <functional>

using ::testing::ElementsAre;

namespace {

class BrowserTest : public AppTest {
protected:
    void SetUp() override { BuildSmallNetwork(net); }
};

TEST_F(BrowserTest, ReadsEachNodeOnceWithTheUsagesGiven) {
    Start();
    // The top level and the first provider's domains have been read.
    std::vector<std::string> opens, batches;
    for (const sim::Call& call : net.calls) {
        if (call.name == "WNetOpenEnumW") opens.push_back(call.detail);
        if (call.name == "WNetEnumResourceW") batches.push_back(call.detail);
    }
    EXPECT_THAT(opens, ElementsAre("2 0 19 (top)", "2 0 19 Microsoft Windows Network 2147483667"));
    // 50 entries asked for first, then as many as the call before returned.
    EXPECT_THAT(batches, ElementsAre("50 1600", "2 1600", "50 1600", "2 1600"));
    ExpandTreePath("Microsoft Windows Network/OFFICE");
    EXPECT_EQ("2 0 19 OFFICE 19", net.LastCall("WNetOpenEnumW")->detail);
    EXPECT_THAT(TreeLines(Tree().Handle(), true),
                ElementsAre("Microsoft Windows Network [1]", "  LAB [2]", "  OFFICE [2]", "    ALPHA [3]",
                            "    LOCALPC [3]", "    SERVER1 [3]", "Second Network [1]"));
    // Collapsing and expanding again reads nothing.
    int reads = net.CallCount("WNetOpenEnumW");
    HTREEITEM office = FindTreeItem("Microsoft Windows Network/OFFICE");
    ::SendMessageA(Tree().Handle(), TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(office));
    ::SendMessageA(Tree().Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(office));
    EXPECT_EQ(reads, net.CallCount("WNetOpenEnumW"));
    EXPECT_EQ(0, Tree().ChildrenFlag(FindTreeItem("Microsoft Windows Network/OFFICE/ALPHA")));
    EXPECT_EQ(net.CallCount("WNetOpenEnumW"), net.CallCount("WNetCloseEnum"));
}

TEST_F(BrowserTest, ADomainWithoutComputersLosesItsExpandButtonOnce) {
    net.providers[0].domains.push_back({L"EMPTY", {}});
    net.providers[0].domains.push_back({L"BROKEN", {}});
    Start();
    net.Fail("WNetOpenEnumW", ERROR_NO_NETWORK);
    ExpandTreePath("Microsoft Windows Network/BROKEN");
    ExpandTreePath("Microsoft Windows Network/EMPTY");
    for (const char* path : {"Microsoft Windows Network/BROKEN", "Microsoft Windows Network/EMPTY"}) {
        EXPECT_EQ(0, Tree().ChildrenFlag(FindTreeItem(path))) << path;
    }
    int opens = net.CallCount("WNetOpenEnumW");
    ExpandTreePath("Microsoft Windows Network/EMPTY");
    EXPECT_EQ(opens, net.CallCount("WNetOpenEnumW"));
}

TEST_F(BrowserTest, EntriesOfOtherDisplayTypesAreLeftOut) {
    net.providers[0].domains.push_back({L"PRINTERS", {}, RESOURCEDISPLAYTYPE_SHARE});
    Start();
    EXPECT_EQ(nullptr, FindTreeItem("Microsoft Windows Network/PRINTERS"));
}

TEST_F(BrowserTest, SelectingAComputerMakesItTheCurrentMachine) {
    Start();
    Command(ID_PAGE_SERVICES);
    int shares = net.CallCount("NetShareEnum");
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    EXPECT_EQ("Zorbel - SERVER1", Title());
    EXPECT_EQ(L"\\\\SERVER1", Frame().CurrentMachine().Server());
    EXPECT_EQ("\\\\SERVER1 4", net.LastCall("OpenSCManagerW")->detail);  // SC_MANAGER_ENUMERATE_SERVICE
    EXPECT_EQ(0, net.waitCursors);  // read in the background
    EXPECT_EQ(shares, net.CallCount("NetShareEnum"));  // only the page on show loads
    EXPECT_FALSE(Host().IsLoaded(PageId(0)));
    // The drop highlight follows the selection.
    EXPECT_EQ(Tree().Selection(), Tree().Next(nullptr, TVGN_DROPHILITE));

    // Again the same computer, or a domain: nothing changes.
    int loads = net.CallCount("OpenSCManagerW");
    SelectTreePath("Microsoft Windows Network/OFFICE");
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    EXPECT_EQ(loads, net.CallCount("OpenSCManagerW"));
    EXPECT_EQ("Zorbel - SERVER1", Title());
}

TEST_F(BrowserTest, RefreshRestoresTheSelectedComputerAndReloadsThePage) {
    Start();
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    int loads = net.CallCount("NetServerGetInfo");
    Command(ID_VIEW_REFRESH);
    EXPECT_EQ(L"ALPHA", Tree().Text(Tree().Selection()));
    EXPECT_EQ(L"\\\\ALPHA", Frame().CurrentMachine().Server());
    EXPECT_EQ(loads + 1, net.CallCount("NetServerGetInfo"));
    EXPECT_EQ("Zorbel - ALPHA", Title());
}

TEST_F(BrowserTest, RefreshWithoutAComputerKeepsTheMachineOnShow) {
    Start();
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    SelectTreePath("Microsoft Windows Network/LAB");
    int loads = net.CallCount("NetServerGetInfo");
    Command(ID_VIEW_REFRESH);
    EXPECT_EQ(L"LAB", Tree().Text(Tree().Selection()));
    EXPECT_EQ(L"\\\\ALPHA", Frame().CurrentMachine().Server());
    EXPECT_EQ(loads, net.CallCount("NetServerGetInfo"));
}

TEST_F(BrowserTest, RefreshOpensAgainWhatWasOpenAndReadsNothingElse) {
    Start();
    ExpandTreePath("Microsoft Windows Network/OFFICE");
    ExpandTreePath("Second Network/FAR");
    // LAB was opened and closed again: it stays closed and is not read.
    ExpandTreePath("Microsoft Windows Network/LAB");
    ::SendMessageA(Tree().Handle(), TVM_EXPAND, TVE_COLLAPSE,
                   reinterpret_cast<LPARAM>(FindTreeItem("Microsoft Windows Network/LAB")));
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    std::vector<std::string> shown = TreeLines(Tree().Handle(), false, true);
    ASSERT_THAT(shown, ::testing::Contains("    GAMMA"));
    net.ClearRecords();
    Command(ID_VIEW_REFRESH);
    EXPECT_EQ(shown, TreeLines(Tree().Handle(), false, true));
    EXPECT_EQ(L"ALPHA", Tree().Text(Tree().Selection()));
    std::vector<std::string> opens;
    for (const sim::Call& call : net.calls) {
        if (call.name == "WNetOpenEnumW") opens.push_back(call.detail);
    }
    EXPECT_THAT(opens, ElementsAre("2 0 19 (top)", "2 0 19 Microsoft Windows Network 2147483667", "2 0 19 OFFICE 19",
                                   "2 0 19 Second Network 2147483667", "2 0 19 FAR 19"));
    // A domain gone from the network is not looked for again.
    net.providers[1].domains.clear();
    Command(ID_VIEW_REFRESH);
    EXPECT_THAT(TreeLines(Tree().Handle(), false, true), ::testing::Contains("Second Network"));
    EXPECT_THAT(TreeLines(Tree().Handle(), false, true), ::testing::Not(::testing::Contains("  FAR")));
}

TEST_F(BrowserTest, OfNodesOfOneNameARefreshOpensAsManyAsWereOpen) {
    net.providers[0].domains.push_back({L"TWIN", {L"DELTA"}});
    net.providers[0].domains.push_back({L"TWIN", {L"EPSILON"}});
    Start();
    ExpandTreePath("Microsoft Windows Network/TWIN");  // the first of the two
    std::vector<std::string> shown = TreeLines(Tree().Handle(), false, true);
    ASSERT_EQ(1, std::count(shown.begin(), shown.end(), "    DELTA"));
    Command(ID_VIEW_REFRESH);
    EXPECT_EQ(shown, TreeLines(Tree().Handle(), false, true));
}

TEST_F(BrowserTest, RestoreLooksUnderTheFirstProviderAndFailsQuietly) {
    Start();
    SelectTreePath("Second Network/FAR/GAMMA");
    Command(ID_VIEW_REFRESH);
    // The first component is not compared: FAR is looked for under the first provider.
    EXPECT_EQ(nullptr, Tree().Selection());
    EXPECT_EQ(L"\\\\GAMMA", Frame().CurrentMachine().Server());

    SelectTreePath("Second Network");
    Command(ID_VIEW_REFRESH);
    EXPECT_EQ(L"Microsoft Windows Network", Tree().Text(Tree().Selection()));
}

TEST_F(BrowserTest, FindPathTakesAnyLength) {
    // Longer than the 1,024-byte working buffer the path was once copied into, and still one
    // entry of the 1,600-byte enumeration buffer.
    std::wstring longName(700, L'N');
    net.providers[0].domains.push_back({longName, {L"DEEP"}});
    net.AddComputer("DEEP");
    Start();
    CallTheNetworkFromTheTest();  // FindPath reads at once, for the tests and the benchmark
    const wchar_t mark = CCompView::kPathSeparator;
    std::wstring path = L"x" + std::wstring(1, mark) + longName + mark + L"DEEP" + mark;
    HTREEITEM found = Tree().FindPath(path);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(L"DEEP", Tree().Text(found));
    EXPECT_EQ(Tree().Root(), Tree().FindPath(L"anything"));
}

// The tree's reads in the background show in the frame's progress like the pages' own: the
// status bar says what is read, Esc stops waiting, and what the tree shows stays as it was.
class TreeProgressTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        Start();
        ForbidMachineCallsOnWindowThread();
    }
    std::wstring Status() { return Frame().Status().WideText(); }
    // Answers the window until `done`, at most ten seconds; no read is waited for.
    bool AnswerUntil(const std::function<bool()>& done) {
        const ULONGLONG until = ::GetTickCount64() + 10000;
        while (!done() && ::GetTickCount64() < until) {
            app->PumpPending();
            app->Work().DeliverArrived();
            ::Sleep(5);
        }
        return done();
    }
    // Esc as the frame takes it, without waiting for the reads it stops.
    void Escape() {
        MSG msg{::GetFocus() ? ::GetFocus() : Frame().Handle(), WM_KEYDOWN, VK_ESCAPE, 1, ::GetTickCount(), {}};
        app->DispatchOne(msg);
    }
    // The read let go after it was stopped: what it brings is dropped.
    void LetGoAfterStop(HeldCall& held) {
        ASSERT_TRUE(held.LetGo());
        app->Work().DeliverArrived();
        Pump();
    }
    int Opens(const std::string& detail) {
        return static_cast<int>(std::count_if(net.calls.begin(), net.calls.end(), [&](const sim::Call& call) {
            return call.name == "WNetOpenEnumW" && call.detail == detail;
        }));
    }
};

TEST_F(TreeProgressTest, AnItemOpenedShowsItsReadAndEscClosesItToBeReadAgain) {
    const std::string office = "Microsoft Windows Network/OFFICE";
    HTREEITEM item = FindTreeItem(office);
    ASSERT_NE(nullptr, item);
    {
        HeldCall held(net, "WNetOpenEnumW");
        ::SendMessageA(Tree().Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        ASSERT_TRUE(AnswerUntil([&] { return held.Waiting() == 1; }));
        EXPECT_EQ(Status(), L"Reading the computers of OFFICE\u2026");
        EXPECT_TRUE(Frame().Reads().Running());
        Escape();
        EXPECT_EQ(Status(), L"Reading the computers of OFFICE\u2026 stopped after 0 s.");
        EXPECT_FALSE(Frame().Reads().Running());
        // Closed, and not marked as opened once, so that opening it asks for its children.
        EXPECT_EQ(0, ::SendMessageA(Tree().Handle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                                    TVIS_EXPANDED | TVIS_EXPANDEDONCE));
        LetGoAfterStop(held);
        EXPECT_EQ(nullptr, Tree().Child(item));
        EXPECT_FALSE(Tree().IsExpanded(item));
    }
    // Opened again, it is read again and shows its computers.
    ExpandTreePath(office);
    EXPECT_EQ(2, Opens("2 0 19 OFFICE 19"));
    EXPECT_NE(nullptr, FindTreeItem(office + "/ALPHA"));
    EXPECT_TRUE(Tree().IsExpanded(item));
    EXPECT_EQ(Status(), L"Ready");

    // A provider's level is named for what it holds.
    HeldCall held(net, "WNetOpenEnumW");
    ::SendMessageA(Tree().Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(FindTreeItem("Second Network")));
    ASSERT_TRUE(AnswerUntil([&] { return held.Waiting() == 1; }));
    EXPECT_EQ(Status(), L"Reading the domains and workgroups of Second Network\u2026");
}

TEST_F(TreeProgressTest, ARefreshShowsItsReadAndStoppedKeepsTheTreeAsItWas) {
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    const std::vector<std::string> shown = TreeLines(Tree().Handle(), true);
    net.ClearRecords();
    {
        HeldCall held(net, "WNetOpenEnumW");
        ::SendMessageA(Frame().Handle(), WM_COMMAND, ID_VIEW_REFRESH, 0);
        ASSERT_TRUE(AnswerUntil([&] { return held.Waiting() == 1; }));
        EXPECT_EQ(Status(), L"Reading the network\u2026");
        EXPECT_EQ(shown, TreeLines(Tree().Handle(), true));
        Escape();
        EXPECT_EQ(Status(), L"Reading the network\u2026 stopped after 0 s.");
        LetGoAfterStop(held);
    }
    EXPECT_EQ(shown, TreeLines(Tree().Handle(), true));
    EXPECT_EQ(L"ALPHA", Tree().Text(Tree().Selection()));
    EXPECT_EQ(L"\\\\ALPHA", Frame().CurrentMachine().Server());
    // The levels under the top one were never asked for.
    EXPECT_EQ(1, Opens("2 0 19 (top)"));
    EXPECT_EQ(1, net.CallCount("WNetOpenEnumW"));
    EXPECT_FALSE(Frame().Reads().Running());
    // Not stopped, the refresh ends with the status bar ready.
    Command(ID_VIEW_REFRESH);
    EXPECT_EQ(shown, TreeLines(Tree().Handle(), true));
    EXPECT_EQ(Status(), L"Ready");
}

// A level that cannot be read says why in the status bar (it loses its button, as one that
// holds nothing); a refresh says the same of the first level it could not read whole.
TEST_F(TreeProgressTest, ALevelThatCannotBeReadSaysWhy) {
    const std::string office = "Microsoft Windows Network/OFFICE";
    const std::wstring reason = fw::Widen(fw::ErrorSentence(ERROR_BAD_NETPATH));
    net.Fail("WNetOpenEnumW", ERROR_BAD_NETPATH);
    ExpandTreePath(office);
    EXPECT_EQ(Status(), L"The computers of OFFICE: " + reason);
    EXPECT_EQ(0, Tree().ChildrenFlag(FindTreeItem(office)));
    Command(ID_VIEW_REFRESH);
    EXPECT_EQ(Status(), L"Ready");

    // The refresh reads the top level (two batches), then the first provider's level, which
    // fails after its first batch.
    net.Fail("WNetEnumResourceW", ERROR_BAD_NETPATH, 1, 3);
    Command(ID_VIEW_REFRESH);
    EXPECT_EQ(Status(), fw::PartialReadText(L"The domains and workgroups of Microsoft Windows Network",
                                            net.providers[0].domains.size(), ERROR_BAD_NETPATH));
    EXPECT_NE(nullptr, FindTreeItem(office));

    net.Fail("WNetOpenEnumW", ERROR_NO_NETWORK);
    Command(ID_VIEW_REFRESH);
    EXPECT_EQ(Status(), L"The network: " + fw::Widen(fw::ErrorSentence(ERROR_NO_NETWORK)));
    EXPECT_EQ(nullptr, Tree().Root());
}

}  // namespace
