// The Processes page and its reader over the simulated registry.
#include "framework/error_text.h"
#include "pages/processes/process_ctrl.h"
#include "pages/processes/process_reader.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <algorithm>

using ::testing::ElementsAre;

namespace {

// Starts the program on ALPHA's Processes page over a simulated registry and checks what is
// listed, in what order, and which system calls that took. Data goes from the fields of a
// simulated computer through the registry or management calls to the page's rows, which are
// compared as text. Tests of the page call StartLoad and then Pump before they look at the rows,
// while tests of the reader go through Read and need no window. The network object records calls
// and holds injected faults, so tests that loop over cases clear the records before each read to
// count that read alone.
class ProcessesTest : public AppTest {
protected:
    // ALPHA's processes have to be in place before StartOn, which opens the page on that computer.
    // Five are given but the tests expect four rows, because the "_Total" entry is a sum and is
    // left out of the list. The order is deliberately unsorted and mixes upper and lower case.
    void SetUp() override {
        BuildSmallNetwork(net);
        net.Find("ALPHA")->processes = {{u"b", 164}, {u"A", 8}, {u"_Total", 0}, {u"Idle", 0}, {u"System", 1204}};
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_PROCESSES);
    }
    CProcessCtrl& Page() { return Host().Processes(); }
    std::vector<std::string> Rows() { return ListRows(Page().Handle(), 2); }
    // Runs the reader without the page and gives "name=id" texts in the reader's own order,
    // unsorted. A refused connection and a computer without processes both give an empty result,
    // so tests that must tell them apart also look at the recorded calls. CloseRegistry runs only
    // after a successful connection.
    std::vector<std::string> Read(const std::string& machine) {
        std::vector<std::string> names;
        HKEY local = nullptr, performance = nullptr;
        if (ConnectRegistry(W(machine), local, performance) != ERROR_SUCCESS) return names;
        for (const ProcessEntry& e : ReadProcessList(local, performance)) names.push_back(U8(NameOf(e)) + "=" + std::to_string(e.id));
        CloseRegistry(local, performance);
        return names;
    }
};

TEST_F(ProcessesTest, ListsNamesWithExeAndPaddedIds) {
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    // Ids are padded with spaces to five characters, so 8 becomes four spaces and "8", and 1204
    // gets one space. The names are sorted without regard to case: by bytes "b.exe" would come
    // last, after "System.exe".
    EXPECT_THAT(Rows(), ElementsAre("A.exe |     8", "b.exe |   164", "Idle.exe |     0", "System.exe |  1204"));
    EXPECT_EQ(4, RowImage(Page().Handle(), 0));
    // The A form of the structure goes with the A form of the message; the mask asks for the
    // format alone, so no text buffer is needed.
    LVCOLUMNA column{};
    column.mask = LVCF_FMT;
    Page().Send(LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
    // The format field can carry other flags besides the alignment, so it is masked before the
    // comparison.
    EXPECT_EQ(LVCFMT_RIGHT, column.fmt & LVCFMT_JUSTIFYMASK);
    // The English name table, then the process object alone.
    EXPECT_THAT(Details("RegOpenKeyExA"),
                ElementsAre("software\\microsoft\\windows nt\\currentversion\\perflib\\009 0 131097"));
    // The record reads value name, buffer size, kind of query: the process object is asked for by
    // its index 230, with a first buffer of 51200 bytes.
    EXPECT_EQ("230 51200 data", Details("RegQueryValueExA").back());
    EXPECT_THAT(Details("RegConnectRegistryW"), ElementsAre("\\\\ALPHA local", "\\\\ALPHA performance"));
}

TEST_F(ProcessesTest, TheLocalComputerInAnyCaseOpensNoConnection) {
    net.Local().processes = {{u"Idle", 0}};
    // The simulated computer is matched without regard to case, and an empty name means the local
    // computer too. Both go to the predefined roots, which is why the connection count below stays
    // at zero.
    EXPECT_THAT(Read("\\\\localpc"), ElementsAre("Idle.exe=0"));
    EXPECT_THAT(Read(""), ElementsAre("Idle.exe=0"));
    EXPECT_EQ(0, net.CallCount("RegConnectRegistryW"));
    // The predefined roots are never closed.
    EXPECT_THAT(Details("RegCloseKey"), ::testing::Not(::testing::Contains("predefined")));
}

TEST_F(ProcessesTest, ARemoteRegistryRefusingOneRootYieldsNothingAndClosesTheOther) {
    struct Case {
        int refused;  // 0 the local-machine root, 1 the performance root
        const char* closed;
    };
    net.Find("ALPHA")->managementReachable = false;  // no other source of the processes either
    for (const Case& c : {Case{0, "performance"}, Case{1, "local"}}) {
        net.ClearRecords();
        // The last argument is the number of calls let through before the failing one. With 0 the
        // local-machine root is refused and the performance root is left to close; with 1 it is
        // the other way round.
        net.Fail("RegConnectRegistryW", ERROR_ACCESS_DENIED, 1, c.refused);
        Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
        Pump();
        EXPECT_TRUE(Rows().empty()) << c.closed;
        // The second connection is tried even when the first was refused; the one made is
        // closed, and nothing more is asked of the machine.
        EXPECT_THAT(Details("RegConnectRegistryW"), ElementsAre("\\\\ALPHA local", "\\\\ALPHA performance")) << c.closed;
        // Exactly one close: the refused root gave no handle, and the one that was opened must not
        // leak.
        EXPECT_EQ(1, net.CallCount("RegCloseKey")) << c.closed;
        EXPECT_EQ(0, net.CallCount("RegOpenKeyExA") + net.CallCount("RegQueryValueExA")) << c.closed;
        EXPECT_TRUE(net.OpenResources().empty()) << c.closed;
        EXPECT_TRUE(net.messageBoxes.empty() && net.beeps.empty()) << c.closed;
    }
}

// Another computer whose performance data cannot be read (Remote Registry stopped, as on client
// Windows, or its counters off) is listed through its management service with the one fixed
// query; the status bar says which source the list came from, and when both fail, both reasons.
TEST_F(ProcessesTest, WithoutItsPerformanceDataAnotherComputerIsListedThroughItsManagementService) {
    // The recorded call is its name, the computer, the query text and then the properties asked
    // for, in that order.
    const std::string kQuery = "ManagementExecQuery ALPHA SELECT Name, ProcessId FROM Win32_Process Name ProcessId";
    const std::string kBadPath = fw::SystemErrorText(ERROR_BAD_NETPATH);
    // In the order of their bytes.
    const std::vector<std::string> kFromManagement = {"A.exe |     8", "System Idle Process |     0",
                                                      "System.exe |  1204", "b.exe |   164"};
    const std::vector<std::string> kFromPerformance = {"A.exe |     8", "Idle.exe |     0", "System.exe |  1204",
                                                       "b.exe |   164"};
    struct Case {
        const char* what;
        // Applied to ALPHA after its switches have been reset, so a case states just what differs
        // from a healthy computer.
        std::function<void(sim::Computer&)> arrange;
        std::vector<std::string> rows;
        std::vector<std::string> managementCalls;  // "ConnectManagement ..." and the query
        std::string status;
    };
    const std::string kConnect = "ConnectManagement \\\\ALPHA root\\cimv2";
    const Case cases[] = {
        {"performance data", [](sim::Computer&) {}, kFromPerformance, {}, "Processes of ALPHA: from its performance data."},
        {"Remote Registry stopped", [](sim::Computer& c) { c.remoteRegistry = false; }, kFromManagement,
         {kConnect, kQuery},
         "Processes of ALPHA: from its management service (WMI); its performance data could not be read (" + kBadPath +
             ")."},
        {"counters off", [](sim::Computer& c) { c.perfData = perf::BuildEmptyBlock(); },
         kFromManagement, {kConnect, kQuery},
         "Processes of ALPHA: from its management service (WMI); its performance data holds no processes."},
        {"both refused", [](sim::Computer& c) {
             // With the connection itself failing there is nothing to send a query to, so the
             // expected calls end at the connect.
             c.remoteRegistry = false;
             c.managementReachable = false;
         },
         {}, {kConnect},
         "Processes of ALPHA: none read: its performance data could not be read (" + kBadPath +
             "), nor its management service (WMI) (" + fw::SystemErrorText(RPC_S_SERVER_UNAVAILABLE) + ")."},
        {"another account", [](sim::Computer& c) {
             // The management service answers but refuses this account at the connect, so the
             // second reason is access denied and again no query follows.
             c.remoteRegistry = false;
             c.callerIsAdministrator = false;
         },
         {}, {kConnect},
         "Processes of ALPHA: none read: its performance data could not be read (" + kBadPath +
             "), nor its management service (WMI) (" + fw::SystemErrorText(ERROR_ACCESS_DENIED) + ")."},
        {"the query refused", [&](sim::Computer& c) {
             // Here the connect succeeds and the query fails, so both calls are expected. The
             // reason is looked up from the HRESULT form of the error, as the management interface
             // returns it.
             c.remoteRegistry = false;
             net.Fail("ManagementExecQuery", ERROR_GEN_FAILURE);
         },
         {}, {kConnect, kQuery},
         "Processes of ALPHA: none read: its performance data could not be read (" + kBadPath +
             "), nor its management service (WMI) (" + fw::SystemErrorText(HRESULT_FROM_WIN32(ERROR_GEN_FAILURE)) + ")."},
    };
    for (const Case& c : cases) {
        sim::Computer& alpha = *net.Find("ALPHA");
        // The cases share one ALPHA, so whatever the previous one switched off is switched on
        // again. With perfData empty, the performance data comes from the computer's process list.
        alpha.remoteRegistry = alpha.managementReachable = alpha.callerIsAdministrator = true;
        alpha.perfData.clear();
        c.arrange(alpha);
        // Drops the recorded calls but not the faults: the last case sets its fault in arrange,
        // before this line, and depends on it during the load.
        net.ClearRecords();
        Host().Page(PageId::Processes).LoadForMachine(netapi::Machine(L"\\\\ALPHA"));
        Pump();
        std::vector<std::string> rows = Rows();
        // Sorted here so that the comparison does not depend on the page's own order, which other
        // tests cover.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(c.rows, rows) << c.what;
        std::vector<std::string> management;
        for (const sim::Call& call : net.calls) {
            // A position of 0 from rfind means the name starts with "Management".
            // "ConnectManagement" does not, so it is named separately.
            if (call.name.rfind("Management", 0) == 0 || call.name == "ConnectManagement") {
                management.push_back(call.name + " " + call.detail);
            }
        }
        EXPECT_EQ(c.managementCalls, management) << c.what;
        EXPECT_EQ(c.status, StatusText()) << c.what;
        EXPECT_TRUE(net.OpenResources().empty()) << c.what;
        EXPECT_TRUE(net.messageBoxes.empty()) << c.what;
        net.ClearFaults();
    }
}

// The seam's query answers only the program's own one: another is refused as the service
// refuses a query it cannot parse, and a failed query holds no rows.
TEST_F(ProcessesTest, TheManagementServiceAnswersTheFixedQuery) {
    {  // the connection is released at the end of the block
        platform::ManagementConnection service;
        ASSERT_EQ(S_OK, net.ConnectManagement(L"\\\\ALPHA", L"root\\cimv2", nullptr, nullptr, service.put()));
        std::vector<platform::NamedValues> rows;
        // The values come back in the order of the names given here, not in the order of the
        // SELECT: the id is asked for first and so stands at index 0, the name at index 1.
        ASSERT_EQ(S_OK, service->ExecQuery(platform::kProcessListQuery, {L"ProcessId", L"Name"}, rows));
        // Five processes were set up and "_Total" is not among the service's rows. An ASSERT,
        // because the lines below index into the first row.
        ASSERT_EQ(4u, rows.size());
        EXPECT_EQ(L"ProcessId", rows[0][0].name);
        EXPECT_EQ(platform::ManagementValue(uint32_t{164}), rows[0][0].value);
        EXPECT_EQ(platform::ManagementValue(std::wstring(L"b.exe")), rows[0][1].value);
        // The rows still hold the four results from above, so finding them empty afterwards shows
        // that a failed query clears its output.
        EXPECT_EQ(static_cast<HRESULT>(0x80041017), service->ExecQuery(L"SELECT * FROM Win32_Service", {L"Name"}, rows));
        EXPECT_TRUE(rows.empty());
        net.Fail("ManagementExecQuery", ERROR_ACCESS_DENIED);
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), service->ExecQuery(platform::kProcessListQuery, {L"Name"}, rows));
        EXPECT_TRUE(rows.empty());
    }
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(ProcessesTest, NamesTooLongForThePageAreUnknown) {
    sim::Computer& alpha = *net.Find("ALPHA");
    // The two sides of the limit: 259 characters are shown in full with ".exe" added, while 260
    // turn the whole name into "unknown", without ".exe". The id is kept in both cases.
    alpha.processes = {{std::u16string(259, u'a'), 1}, {std::u16string(260, u'b'), 2}, {u"Idle", 0}};
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_THAT(Rows(), ElementsAre(std::string(259, 'a') + ".exe |     1", "Idle.exe |     0", "unknown |     2"));
}

TEST_F(ProcessesTest, AHostileBlockOfTheLargestSizeGivesUnknownNames) {
    sim::Computer& alpha = *net.Find("ALPHA");
    // The reader asks for the reported size plus 25600 bytes, so a block this much below the limit
    // makes the last buffer exactly kLargestValue, the largest still allowed.
    alpha.perfData = perf::BuildHostileBlock(perf::kLargestValue - 25600);
    std::vector<std::string> names = Read("\\\\ALPHA");
    // The list stops at 255 entries however many the block offers.
    ASSERT_EQ(255u, names.size());
    EXPECT_EQ("unknown=4", names.front());
    EXPECT_EQ("unknown=4", names.back());
    EXPECT_EQ("230 " + std::to_string(perf::kLargestValue) + " data", Details("RegQueryValueExA").back());
}

TEST_F(ProcessesTest, ACounterTableClaimedLargerThanTheLargestIsNotRead) {
    // One byte over the limit, and the largest DWORD, to which nothing can be added without
    // wrapping round.
    for (DWORD claimed : {DWORD{perf::kLargestValue + 1}, DWORD{0xFFFFFFFF}}) {
        net.Find("ALPHA")->reportedTableSize = claimed;
        net.ClearRecords();
        EXPECT_TRUE(Read("\\\\ALPHA").empty()) << claimed;
        // The size query is the sole call: the claim is rejected before a buffer is made or the
        // table is read.
        EXPECT_THAT(Details("RegQueryValueExA"), ElementsAre("Counters 0 size")) << claimed;
        EXPECT_TRUE(net.OpenResources().empty()) << claimed;
    }
    // The largest size itself is read.
    net.Find("ALPHA")->counterTable.resize(perf::kLargestValue, 0);
    net.Find("ALPHA")->reportedTableSize = 0;
    EXPECT_EQ(4u, Read("\\\\ALPHA").size());
}

TEST_F(ProcessesTest, TheBufferGrowsOverTheReportedSize) {
    std::vector<perf::ProcessSample> many;
    for (int i = 0; i < 3000; ++i) many.push_back({u"worker-process-with-a-long-name", i});
    sim::Computer& alpha = *net.Find("ALPHA");
    alpha.perfData = perf::BuildProcessBlock(many);
    // The block must be larger than the size reported below, or the second query would have no
    // reason to fail.
    ASSERT_GT(alpha.perfData.size(), 100000u);
    alpha.reportedPerfSize = 100000;
    EXPECT_EQ(255u, Read("\\\\ALPHA").size());
    std::vector<std::string> queries;
    for (const std::string& d : Details("RegQueryValueExA")) {
        // Keeps the queries for the process object and skips those for the counter table.
        if (d.rfind("230 ", 0) == 0) queries.push_back(d);
    }
    ASSERT_GE(queries.size(), 3u);
    EXPECT_EQ("230 51200 data", queries[0]);
    // Each retry takes the size last reported plus 25600: 100000 + 25600 = 125600. That is still
    // too small, and the next buffer follows from the block's true size.
    EXPECT_EQ("230 125600 data", queries[1]);
    EXPECT_EQ("230 " + std::to_string(alpha.perfData.size() + 25600) + " data", queries[2]);
}

TEST_F(ProcessesTest, TableCasesFromTheCounterNames) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> table;
        std::vector<std::string> expected;
        const char* query;  // the value name of the performance query, if one is made
    };
    // "_total" in small letters is left out as well, and ".exe" is added even to a name that
    // already ends in it, giving "x.exe.exe".
    net.Find("ALPHA")->processes = {{u"_total", 0}, {u"Idle", 0}, {u"x.exe", 7}};
    const std::vector<std::string> all = {"Idle.exe=0", "x.exe.exe=7"};
    const Case cases[] = {
        {"index as written", {{"0230", "Process"}, {"784", "ID Process"}}, all, "0230"},
        {"last id wins", {{"230", "Process"}, {"6", "ID Process"}, {"784", "ID Process"}}, all, "230"},
        // The later index names the processor-time counter: its value stands where the id would.
        {"later index used", {{"230", "Process"}, {"784", "ID Process"}, {"6", "ID Process"}},
         {"Idle.exe=0", "x.exe.exe=0"}, "230"},
        {"no id counter", {{"230", "Process"}}, {}, nullptr},
        {"no process", {{"784", "ID Process"}}, {}, nullptr},
    };
    for (const Case& c : cases) {
        net.Find("ALPHA")->counterTable = perf::BuildCounterTable(c.table);
        net.ClearRecords();
        EXPECT_EQ(c.expected, Read("\\\\ALPHA")) << c.what;
        std::vector<std::string> queries = Details("RegQueryValueExA");
        // Without the process object or the id counter in the table, nothing can be asked for, so
        // no performance query may follow.
        if (c.query) {
            EXPECT_EQ(std::string(c.query) + " 51200 data", queries.back()) << c.what;
        } else {
            EXPECT_EQ(2u, queries.size()) << c.what;  // the table's size and the table
        }
        EXPECT_TRUE(net.OpenResources().empty());
    }
}

TEST_F(ProcessesTest, SortsByTheTextsAndKeepsTheStateAcrossLoads) {
    net.Find("ALPHA")->processes = {{u"a", 99999}, {u"b", 100000}, {u"c", 8}, {u"d", 164}, {u"e", 1204}};
    Command(ID_VIEW_DETAILS);
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_EQ("a.exe | 99999", Rows()[0]);
    ClickColumn(Page().Handle(), 1);  // first click: descending
    // The texts are compared: "100000" sorts before "99999", spaces before digits.
    EXPECT_THAT(Rows(), ElementsAre("a.exe | 99999", "b.exe | 100000", "e.exe |  1204", "d.exe |   164", "c.exe |     8"));
    // The reload fills the list afresh, and the chosen column and direction must be applied to the
    // new rows.
    Command(ID_PAGE_REFRESH);
    ASSERT_EQ(5u, Rows().size());
    EXPECT_EQ("a.exe | 99999", Rows()[0]);
    EXPECT_EQ("c.exe |     8", Rows()[4]);
    // The direction turns with each click, even when the column changes: descending by id before,
    // ascending by name here, descending by name at the next click.
    ClickColumn(Page().Handle(), 0);
    EXPECT_EQ("a.exe | 99999", Rows()[0]);
    ClickColumn(Page().Handle(), 0);
    EXPECT_EQ("e.exe |  1204", Rows()[0]);
    // In the large-icon view a reload is not sorted.
    Command(ID_VIEW_LARGEICON);
    ClickColumn(Page().Handle(), 1);
    Command(ID_PAGE_REFRESH);
    // This is the order in which the registry holds the processes; the name sort above had left
    // "e.exe" first.
    EXPECT_EQ("a.exe | 99999", Rows()[0]);
}

TEST_F(ProcessesTest, NamesFoldCaseWhenSorted) {
    // Given in the wrong order, so the page has to sort the names on loading, before any column is
    // clicked.
    net.Find("ALPHA")->processes = {{u"b", 1}, {u"A", 2}};
    Command(ID_VIEW_DETAILS);
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_THAT(Rows(), ElementsAre("A.exe |     2", "b.exe |     1"));
}

TEST_F(ProcessesTest, AnUnreachableMachineGivesAnEmptyListQuietly) {
    Page().StartLoad(netapi::Machine(L"\\\\NOWHERE"), nullptr);
    Pump();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(net.beeps.empty());
    EXPECT_TRUE(net.messageBoxes.empty());
}

TEST_F(ProcessesTest, RightClickMenuOnlyOffTheRows) {
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    SelectRow(Page().Handle(), "A.exe");
    // The second argument says whether the click lands on a row. A row has no menu, even when
    // selected; the empty area offers the views and the refresh.
    RightClick(Page().Handle(), true);
    EXPECT_TRUE(net.popups.empty());
    RightClick(Page().Handle(), false);
    EXPECT_THAT(LastPopup(), ElementsAre("&Large Icons", "&Small Icons", "Lis&t", "&Details", "-",
                                         "Refresh Processes\tCtrl+F5"));
}

}  // namespace
