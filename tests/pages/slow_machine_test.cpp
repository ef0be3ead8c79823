// The pages over a machine that takes its time, one that stops answering, and switches between
// them: the window answers throughout, a page switch is taken, and what is shown at the end is
// the latest request's. The machine's time is the simulated network's: the test moves it.
#include "framework/error_text.h"
#include "framework/strings.h"
#include "pages/info/info_ctrl.h"
#include "pages/shares/share_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <thread>

namespace {

constexpr UINT kPages[] = {ID_PAGE_INFO, ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES};

class SlowMachineTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        net.providers[0].domains[0].computers.push_back(L"SLOWSRV");
        net.providers[0].domains[0].computers.push_back(L"DROPSRV");
        sim::Computer& slow = net.AddComputer("SLOWSRV");
        slow.callMilliseconds = 2000;
        slow.shares = {{L"slowshare", STYPE_DISKTREE, L"On the slow machine", L"C:\\SLOW"}};
        slow.services = {{L"SlowSvc", L"A slow service", SERVICE_RUNNING}};
        slow.processes = {{u"slowproc", 42}, {u"Idle", 0}};
        slow.globalGroups = {{L"Slow Users", {{L"ann"}}}};
        slow.localGroups = {{L"Slow Admins", {{L"SLOWSRV\\ann"}}}};
        sim::Computer& dropping = net.AddComputer("DROPSRV");
        dropping.answersLeft = 3;
        net.providers[0].domains[0].computers.push_back(L"DEADSRV");
        sim::Computer& dead = net.AddComputer("DEADSRV");
        dead.answersLeft = 0;
        dead.ports = {{445, sim::PortAnswer::kSilent}, {139, sim::PortAnswer::kSilent}};
        dead.addresses = {{10, 0, 0, 9}};
        net.Find("ALPHA")->addresses = {{10, 0, 0, 5}};
        net.Find("ALPHA")->shares = {{L"alphashare", STYPE_DISKTREE, L"", L"C:\\A"}};
        Start();
        for (const char* name : {"ALPHA", "SLOWSRV", "DROPSRV", "DEADSRV"}) {
            m_mapItems[name] = FindTreeItem(std::string("Microsoft Windows Network/OFFICE/") + name);
        }
        ForbidMachineCallsOnWindowThread();
    }
    // Chooses a computer in the tree; its page's read starts and is not waited for. The check
    // that it answers, made the first time, is.
    void Choose(const char* name) {
        HTREEITEM item = m_mapItems[name];
        ASSERT_NE(nullptr, item);
        ::SendMessageA(Tree().Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        const std::wstring wanted = W(name);
        const ULONGLONG until = ::GetTickCount64() + 10000;
        while (Frame().CurrentMachine().Name() != wanted && ::GetTickCount64() < until) {
            app->Work().WaitForWorkers(5);
            app->Work().DeliverArrived();
            app->PumpPending();
        }
        ASSERT_EQ(wanted, Frame().CurrentMachine().Name());
    }
    void Send(UINT id) { ::SendMessageA(Frame().Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    static int PageIndex(UINT id) { return static_cast<int>(std::find(std::begin(kPages), std::end(kPages), id) - kPages); }

    // Whether the window answers a message from another thread within 100 ms, while this
    // thread (the window's) goes on taking its messages as the program's loop would.
    bool Answers() {
        std::atomic<bool> done{false};
        LRESULT answered = 0;
        HWND frame = Frame().Handle();
        std::thread probe([&] {
            DWORD_PTR result = 0;
            answered = ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 100, &result);
            done = true;
        });
        while (!done) {
            app->PumpPending();
            std::this_thread::yield();
        }
        probe.join();
        return answered != 0;
    }
    // Moves the machines' clock on in steps of half a second, probing the window at each,
    // until the page's read has arrived; how many probes that took.
    int ProbeUntilLoaded(int index) {
        int probes = 0;
        while (Host().IsLoading(PageId(index)) && probes < 400) {
            EXPECT_TRUE(Answers()) << "probe " << probes;
            net.PassTime(500);
            app->Work().DeliverArrived();
            app->PumpPending();
            ++probes;
        }
        Pump();
        return probes;
    }
    std::map<std::string, HTREEITEM> m_mapItems;  // found once, before any machine is slow to answer
    std::vector<std::string> PageLines(int index) {
        HWND page = Host().Page(PageId(index)).Control().Handle();
        return index == 1 || index == 3 || index == 4 ? ListRows(page, 1) : TreeLines(page);
    }
};

// Each page's read of the slow machine: the window answers at every probe and takes a page
// switch; the page shown at the end holds the slow machine's rows, as a read of it with no
// wait shows them.
TEST_F(SlowMachineTest, EveryPageLoadsInTheBackgroundWhileTheWindowAnswersAndSwitchesPages) {
    for (UINT page : kPages) {
        const int index = PageIndex(page);
        // What the page shows for the slow machine, read once while nothing else runs.
        Command(page);
        Choose("SLOWSRV");
        ProbeUntilLoaded(index);
        const std::vector<std::string> expected = PageLines(index);
        ASSERT_FALSE(expected.empty()) << page;

        Choose("ALPHA");
        Pump();
        Choose("SLOWSRV");
        ASSERT_TRUE(Host().IsLoading(PageId(index))) << page;
        EXPECT_TRUE(Answers()) << page;
        // Another page while it reads: the window takes it, and the read in the way is dropped.
        const UINT other = page == ID_PAGE_INFO ? ID_PAGE_SHARES : ID_PAGE_INFO;
        Send(other);
        EXPECT_EQ(PageIndex(other), Host().CurSel()) << page;
        ProbeUntilLoaded(PageIndex(other));
        Send(page);
        EXPECT_GT(ProbeUntilLoaded(index), 0) << page;
        EXPECT_EQ(expected, PageLines(index)) << page;
        EXPECT_EQ("Zorbel - SLOWSRV", Title()) << page;
        Choose("ALPHA");
        Pump();
    }
}

// While the slow machine's page reads, the status bar says what is read from where; Stop (Esc)
// stops waiting: the page keeps what it had, the status bar says the read was stopped, and
// what the read brings later is dropped.
TEST_F(SlowMachineTest, StopEndsTheWaitForThePagesRead) {
    Command(ID_PAGE_SHARES);
    Choose("SLOWSRV");
    ASSERT_TRUE(Host().IsLoading(PageId(1)));
    EXPECT_EQ(L"Reading the shares of SLOWSRV\u2026", Frame().Status().WideText().substr(0, 30));
    net.PassTime(1000);
    Send(ID_VIEW_STOP);
    EXPECT_FALSE(Host().IsLoading(PageId(1)));
    EXPECT_EQ(L"Reading the shares of SLOWSRV\u2026 stopped after 1 s.", Frame().Status().WideText());
    ProbeUntilLoaded(1);
    net.PassTime(30000);
    Pump();
    EXPECT_EQ(std::vector<std::string>{}, PageLines(1));
    EXPECT_EQ(0, CListRecord::Alive());
}

// The user goes from machine to machine faster than they answer: what is shown is the last
// one chosen, every read's buffers and handles are given back, and nothing is left alive.
TEST_F(SlowMachineTest, SwitchingMachinesManyTimesShowsTheLastOneAndLeavesNothingOpen) {
    Command(ID_PAGE_SHARES);
    const char* const machines[] = {"SLOWSRV", "ALPHA", "DROPSRV"};
    constexpr int kSwitches = 1000;
    for (int i = 0; i < kSwitches; ++i) {
        Choose(machines[i % 3]);
        app->PumpPending();
        // The machines' time moves on now and then: the reads left behind end meanwhile.
        if (i % 50 == 49) {
            net.PassTime(30000);
            app->Work().DeliverArrived();
        }
    }
    Choose("SLOWSRV");
    ProbeUntilLoaded(1);
    // Whatever the dropping machine still holds ends with its timeout.
    for (int i = 0; i < 100 && app->Work().Running() > 0; ++i) {
        net.PassTime(30000);
        app->Work().WaitForWorkers(50);
    }
    EXPECT_EQ(0, app->Work().Running());
    Pump();
    EXPECT_EQ(std::vector<std::string>{"slowshare"}, PageLines(1));
    EXPECT_EQ("Zorbel - SLOWSRV", Title());
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    EXPECT_EQ(1, CListRecord::Alive());
}

// A machine that did not answer one page is not called by the next: that page says so over its
// empty list or tree, until F5 (the tree's refresh) or Ctrl+F5 (the page's) asks again.
TEST_F(SlowMachineTest, AMachineThatDoesNotAnswerIsNotCalledByThePagesThatFollowUntilF5) {
    const std::wstring kSays = L"DROPSRV does not answer: " + fw::Widen(fw::SystemErrorText(ERROR_BAD_NETPATH)) +
                               L". Press F5 to try again.";
    struct Case {
        const char* what;
        UINT refresh;
    };
    const Case cases[] = {{"the tree's refresh", ID_VIEW_REFRESH}, {"the page's refresh", ID_PAGE_REFRESH}};
    for (const Case& c : cases) {
        sim::Computer& dropping = *net.Find("DROPSRV");
        dropping.answersLeft = 0;
        dropping.failsWith = ERROR_BAD_NETPATH;
        Command(ID_PAGE_INFO);
        Choose("DROPSRV");
        Pump();
        EXPECT_EQ(kSays, Host().Page(PageId::Info).EmptyText().Text()) << c.what;
        EXPECT_TRUE(Host().Page(PageId::Info).EmptyText().Shown()) << c.what;
        for (UINT page : {ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) {
            net.ClearRecords();
            Command(page);
            std::vector<std::string> called;
            for (const sim::Call& call : net.calls) called.push_back(call.name + " " + call.detail);
            EXPECT_THAT(called, ::testing::Not(::testing::Contains(::testing::HasSubstr("DROPSRV")))) << c.what << " " << page;
            EXPECT_EQ(kSays, Host().Page(PageId(PageIndex(page))).EmptyText().Text()) << c.what << " " << page;
            EXPECT_TRUE(Host().Page(PageId(PageIndex(page))).EmptyText().Shown()) << c.what << " " << page;
        }
        // It answers again; asked again, the page on show reads it.
        dropping.answersLeft = -1;
        dropping.shares = {{L"dropshare", STYPE_DISKTREE, L"", L"C:\\D"}};
        dropping.processes = {{u"dropproc", 7}};
        net.ClearRecords();
        Command(c.refresh);
        Pump();
        EXPECT_EQ(std::vector<std::string>{"dropproc.exe"}, PageLines(PageIndex(ID_PAGE_PROCESSES))) << c.what;
        EXPECT_FALSE(Host().Page(PageId::Processes).EmptyText().Shown()) << c.what;
        // The other pages are read when they are shown, whatever they said before.
        Command(ID_PAGE_SHARES);
        EXPECT_EQ(std::vector<std::string>{"dropshare"}, PageLines(PageIndex(ID_PAGE_SHARES))) << c.what;
        EXPECT_FALSE(Host().Page(PageId::Shares).EmptyText().Shown()) << c.what;
        // The tree's refresh made its items anew.
        for (const char* name : {"ALPHA", "DROPSRV"}) {
            m_mapItems[name] = FindTreeItem(std::string("Microsoft Windows Network/OFFICE/") + name);
        }
        Choose("ALPHA");
        Pump();
    }
}

// A computer chosen in the tree is first checked as Connect to Computer checks one, in the
// background and only the first time: one that is switched off costs the check's few seconds
// once, and its pages say that it does not answer without calling it; one that answers is
// loaded as before, and not checked again.
TEST_F(SlowMachineTest, AComputerChosenInTheTreeIsCheckedOnceBeforeItsFirstLoad) {
    Command(ID_PAGE_SHARES);
    net.ClearRecords();
    const DWORD before = net.waitedMilliseconds;
    Choose("DEADSRV");
    Pump();
    EXPECT_EQ("Zorbel - DEADSRV", Title());
    EXPECT_THAT(Details("connect"), ::testing::ElementsAre(::testing::StartsWith("10.0.0.9 445"),
                                                           ::testing::StartsWith("10.0.0.9 139")));
    EXPECT_LE(net.waitedMilliseconds - before, 9000u);  // three steps of three seconds at most
    // Its name is resolved for the check; no page calls it.
    for (const sim::Call& call : net.calls) {
        if (call.name == "StartResolution" || call.name == "ResolutionResult") continue;
        EXPECT_EQ(std::string::npos, call.detail.find("DEADSRV")) << call.name;
    }
    const std::wstring says = Host().Page(PageId::Shares).EmptyText().Text();
    EXPECT_EQ(0u, says.rfind(L"DEADSRV does not answer: ", 0)) << U8(says);
    EXPECT_TRUE(Host().Page(PageId::Shares).EmptyText().Shown());
    // A computer that answers is checked the first time it is chosen, then read.
    net.ClearRecords();
    Choose("ALPHA");
    Pump();
    EXPECT_THAT(Details("connect"), ::testing::ElementsAre(::testing::StartsWith("10.0.0.5 445")));
    EXPECT_EQ(std::vector<std::string>{"alphashare"}, PageLines(1));
    // Chosen again within the minute: neither checked nor called.
    net.ClearRecords();
    Choose("DEADSRV");
    Pump();
    EXPECT_TRUE(Details("connect").empty());
    EXPECT_EQ(0, net.CallCount("NetShareEnum"));
    EXPECT_EQ(says, Host().Page(PageId::Shares).EmptyText().Text());
    // Nor is the one that answers checked again.
    net.ClearRecords();
    Choose("ALPHA");
    Pump();
    EXPECT_TRUE(Details("connect").empty());
    EXPECT_EQ(std::vector<std::string>{"alphashare"}, PageLines(1));
}

}  // namespace
