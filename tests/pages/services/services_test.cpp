// The Services page and the five service operations.
#include "pages/services/service_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <algorithm>
#include <cstdio>
#include <set>

using ::testing::ElementsAre;

namespace {

// Drives the Services page against a simulated network. Each case changes the simulated machine
// ALPHA, reloads the page when the list must show the change, then sends a command, menu click or
// direct call and checks what came of it. The results are read from two sides: the rows on the
// page, and what `net` recorded, namely calls, message boxes, beeps, sleeps and handles still
// open. The page's list is a copy taken at load time, so a change to the machine stays unseen
// there until a reload; some cases depend on that gap.
class ServicesTest : public AppTest {
protected:
    void SetUp() override {
        // The order matters: the network must exist before ResetServices dereferences ALPHA, and
        // the services must be in place before StartOn opens the page. Several cases select a row
        // straight away, without loading the list themselves.
        BuildSmallNetwork(net);
        ResetServices();
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_SERVICES);
    }
    // ALPHA's three services, as every case starts from them.
    void ResetServices() {
        // Assigning the whole vector drops added services as well as changed states, refusals,
        // granted rights and deletion marks, since the fields not given here return to their
        // defaults. The page is not told; a case that resets in a loop must load again before it
        // selects a row. The services are deliberately out of name order here, while the rows come
        // back sorted.
        net.Find("ALPHA")->services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING},
                                       {L"Alerter", L"Alerter", SERVICE_STOPPED},
                                       {L"Messenger", L"Messenger", SERVICE_PAUSED}};
    }
    CServiceCtrl& Page() { return Host().Services(); }
    std::vector<std::string> Rows() { return ListRows(Page().Handle(), 3); }
    // The reference points into the vector, so it does not survive a push_back or ResetServices;
    // callers look the service up again each time. A name not in the list throws, which fails the
    // case with that name instead of reading a null pointer. A removed service throws too.
    sim::Service& Service(const std::string& name) {
        for (sim::Service& s : net.Find("ALPHA")->services) {
            if (s.name == W(name)) return s;
        }
        throw std::runtime_error(name);
    }
    // The qualification is needed: this one-argument overload hides the inherited one of the same
    // name, so an unqualified call with two arguments would not compile.
    void SelectRow(const std::string& name) { AppTest::SelectRow(Page().Handle(), name); }
    // Zero stands for "no box shown", but MB_OK is zero as well. The expected values therefore
    // carry an icon flag, so that a box that never appeared cannot pass for a plain one.
    UINT LastFlags() const { return net.messageBoxes.empty() ? 0 : net.messageBoxes.back().flags; }
    // The calls to the service control manager, and the waits, each as "name arguments".
    std::vector<std::string> ManagerCalls() const {
        static const std::set<std::string> kNames = {"OpenSCManagerW", "OpenServiceW",   "QueryServiceStatus",
                                                      "StartServiceA",  "ControlService", "DeleteService",
                                                      "EnumServicesStatusW", "CloseServiceHandle", "Sleep"};
        std::vector<std::string> lines;
        for (const sim::Call& call : net.calls) {
            // The separating space is added only when there is something to separate, so a call
            // without arguments is compared as "QueryServiceStatus" and one with them as
            // "StartServiceA 0". The lines keep the order in which the calls were recorded.
            if (kNames.count(call.name)) lines.push_back(call.detail.empty() ? call.name : call.name + " " + call.detail);
        }
        return lines;
    }
};

TEST_F(ServicesTest, ListsEveryServiceInBatchesOf360Bytes) {
    sim::Computer& alpha = *net.Find("ALPHA");
    // Forty services join the three of the fixture, which gives the 43 rows expected below.
    // Counting from 100 keeps the names equally long, Svc100 to Svc139, and after Alerter in the
    // sort order.
    for (int i = 0; i < 40; ++i) alpha.services.push_back({L"Svc" + std::to_wstring(100 + i), L"Service number " + std::to_wstring(i), SERVICE_RUNNING});
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    // StartLoad only begins the load; the rows are read after Pump has let it finish.
    Pump();
    EXPECT_EQ(43u, Rows().size());
    EXPECT_EQ("Alerter | Alerter | Stopped", Rows()[0]);
    std::vector<std::string> calls = Details("EnumServicesStatusW");
    // An ENUM_SERVICE_STATUSW takes at least 36 bytes before its strings, so 360 bytes hold ten
    // entries at the very most, and 43 entries need five batches even then. The names stored
    // beside the entries push the count above that.
    ASSERT_GT(calls.size(), 5u);
    EXPECT_EQ("48 3 360 0", calls[0]);  // SERVICE_WIN32, SERVICE_STATE_ALL
    EXPECT_EQ(3, RowImage(Page().Handle(), 0));
    EXPECT_TRUE(net.OpenResources().empty());
}

// A manager that never moves its resume handle on (Wine's) hands out its first batch again and
// again: the list is read once more, whole, with the room the call asks for.
TEST_F(ServicesTest, AManagerThatNeverMovesOnIsReadWholeAtOnce) {
    sim::Computer& alpha = *net.Find("ALPHA");
    for (int i = 0; i < 40; ++i) alpha.services.push_back({L"Svc" + std::to_wstring(100 + i), L"Service number " + std::to_wstring(i), SERVICE_RUNNING});
    net.endless = sim::Network::Endless::kStuck;
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_EQ(43u, Rows().size());
    std::vector<std::string> calls = Details("EnumServicesStatusW");
    // One call finds out that the manager is stuck and a second reads everything; more would mean
    // that the page went on asking for the same batch.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("48 3 360 0", calls[0]);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test. The size that follows is left open, because it depends on how much room the manager
    // asks for.
    EXPECT_EQ(0u, calls[1].rfind("48 3 ", 0));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(ServicesTest, EveryStateHasItsText) {
    sim::Computer& alpha = *net.Find("ALPHA");
    alpha.services.clear();
    // The values 1 to 7 run from SERVICE_STOPPED to SERVICE_PAUSED, and 8 is no defined state, so
    // its text must come out empty. The names S1 to S8 sort in the same order as the states, which
    // lets the expected rows be listed by value.
    for (DWORD state = 1; state <= 8; ++state) alpha.services.push_back({L"S" + std::to_wstring(state), L"D", state});
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_THAT(Rows(), ElementsAre("S1 | D | Stopped", "S2 | D | Starting", "S3 | D | Stopping", "S4 | D | Running",
                                    "S5 | D | Continue pennding", "S6 | D | Pause pending", "S7 | D | Paused", "S8 | D | "));
}

// The empty list takes the host's text of the refusal; no beep.
TEST_F(ServicesTest, AManagerThatRefusesGivesAnEmptyListWithItsErrorAndNoBeep) {
    // The page already shows three rows when this fault is set, so the empty list below also
    // proves that a failed load clears the old rows. The error is kept in the page's outcome
    // instead of being shown in a box.
    net.Fail("OpenSCManagerW", ERROR_ACCESS_DENIED);
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), Page().Outcome().m_dwError);
    EXPECT_THAT(net.beeps, ::testing::IsEmpty());
    EXPECT_TRUE(net.messageBoxes.empty());
}

TEST_F(ServicesTest, NamesLongerThanOneBatchAreReadWithALargerBuffer) {
    // The two strings alone come to 502 characters with their terminators, 1004 bytes in UTF-16,
    // so this entry can never fit a 360-byte batch. A reader that kept repeating the same size
    // would make no progress. The fourth row shows that it was read all the same.
    net.Find(L"ALPHA")->services.push_back({std::wstring(300, L'L'), std::wstring(200, L'D'), SERVICE_STOPPED});
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_EQ(4u, Rows().size());
    // The one entry that does not fit 360 bytes is read once with the size the manager asks for.
    EXPECT_THAT(Details("EnumServicesStatusW"), ::testing::Contains(::testing::Not(::testing::StartsWith("48 3 360 "))));
}

TEST_F(ServicesTest, InconsistentBatchesNeitherHangNorShowGarbage) {
    net.serviceBatchesClaimUnwritten = true;
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    // The rows must be exactly the three real services, whatever the batches claim: an entry taken
    // on trust would show up here as an extra or unreadable row.
    EXPECT_THAT(Rows(), ElementsAre("Alerter | Alerter | Stopped", "Messenger | Messenger | Paused",
                                    "Spooler | Print Spooler | Running"));
    net.serviceBatchesClaimUnwritten = false;
    net.endless = sim::Network::Endless::kStuck;
    for (int i = 0; i < 30; ++i) net.Find(L"ALPHA")->services.push_back({L"More" + std::to_wstring(i), L"x", SERVICE_STOPPED});
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    // No ClearRecords comes between the two loads, so the limit covers both. It is a bound against
    // endless reading, not an exact count: with 33 services and a resume handle that stands still,
    // a loop without a stop condition would go far beyond it.
    EXPECT_LT(net.CallCount("EnumServicesStatusW"), 10);
    EXPECT_TRUE(net.OpenResources().empty());
}

// The menu is picked from the state shown in the row. Stopped, running and paused each have their
// own set of requests, while a pending state and the unknown value 99 offer removal alone. Item
// texts are compared whole, mnemonics included, so the running and paused menus differ even in
// their stop item.
TEST_F(ServicesTest, RowMenusFollowTheStateText) {
    struct Case {
        const char* service;
        std::vector<std::string> menu;
    };
    Service("Alerter").state = SERVICE_STOPPED;
    net.Find(L"ALPHA")->services.push_back({L"Pending", L"P", SERVICE_CONTINUE_PENDING});
    net.Find(L"ALPHA")->services.push_back({L"Odd", L"O", 99});
    // The added services are only on the machine so far; without this load there would be no
    // Pending or Odd row to select.
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    const Case cases[] = {
        {"Alerter", {"&Start Service", "-", "&Remove Service"}},
        {"Spooler", {"&Pause Service", "S&top Service", "-", "&Remove Service"}},
        {"Messenger", {"&Continue Service", "&Stop Service", "-", "&Remove Service"}},
        {"Pending", {"&Remove Service"}},
        {"Odd", {"&Remove Service"}},
    };
    for (const Case& c : cases) {
        SelectRow(c.service);
        RightClick(Page().Handle(), true);
        EXPECT_EQ(c.menu, LastPopup()) << c.service;
    }
    // With false the click lands off the rows, and the page answers with its view menu in place of
    // the service menu, even though a row was selected just before.
    RightClick(Page().Handle(), false);
    EXPECT_THAT(LastPopup(), ElementsAre("&Large Icons", "&Small Icons", "Lis&t", "&Details", "-",
                                         "Refresh Services\tCtrl+F5"));
}

// The first click sorts by state in descending order (Stopped, Running, Paused) and the second by
// display name in ascending order (Alerter, Messenger, Print Spooler). The refresh between them
// restores the name order but does not restart the alternation, otherwise the second click would
// sort descending again.
TEST_F(ServicesTest, ColumnClicksFlipTheDirectionAndCtrlF5SortsByNameInDetails) {
    Command(ID_VIEW_DETAILS);
    ClickColumn(Page().Handle(), 2);
    EXPECT_THAT(Rows(), ElementsAre("Alerter | Alerter | Stopped", "Spooler | Print Spooler | Running",
                                    "Messenger | Messenger | Paused"));
    Command(ID_PAGE_REFRESH);
    EXPECT_THAT(Rows(), ElementsAre("Alerter | Alerter | Stopped", "Messenger | Messenger | Paused",
                                    "Spooler | Print Spooler | Running"));
    ClickColumn(Page().Handle(), 1);
    EXPECT_THAT(Rows(), ElementsAre("Alerter | Alerter | Stopped", "Messenger | Messenger | Paused",
                                    "Spooler | Print Spooler | Running"));
    EXPECT_EQ(1, Page().m_nSortState);
}

TEST_F(ServicesTest, StartStopPauseContinueSucceedAndReload) {
    struct Case {
        const char* service;
        UINT command;
        DWORD after;
    };
    // The cases run in sequence on the same machine, without a reset. Spooler is paused by the
    // second and can be continued by the third only because of that, so reordering them would
    // break the run.
    for (Case c : {Case{"Alerter", ID_SERVICE_START, SERVICE_RUNNING}, Case{"Spooler", ID_SERVICE_PAUSE, SERVICE_PAUSED},
                   Case{"Spooler", ID_SERVICE_CONTINUE, SERVICE_RUNNING}, Case{"Messenger", ID_SERVICE_STOP, SERVICE_STOPPED}}) {
        // Clearing inside the loop makes the box, the flags and the count of two openings belong
        // to this operation alone.
        net.ClearRecords();
        SelectRow(c.service);
        Command(c.command);
        EXPECT_THAT(BoxTexts(), ElementsAre("Operation completed successfully")) << c.service;
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), LastFlags());
        EXPECT_EQ(c.after, Service(c.service).state);
        EXPECT_EQ(2, net.CallCount("OpenSCManagerW")) << "one open for the operation, one for the reload";
        // The first opening is the operation's own, made only to connect; the second belongs to
        // the reload and asks for a different right.
        EXPECT_EQ("\\\\ALPHA 1", Details("OpenSCManagerW")[0]);  // SC_MANAGER_CONNECT
        EXPECT_TRUE(net.OpenResources().empty());
    }
}

// A refusal falls into one of three kinds. An already running service needs no message and just
// refreshes the list. Running dependents give an exclamation and a reload. The other errors give a
// stop icon with the reason and leave the list alone.
TEST_F(ServicesTest, RefusalsAreToldApart) {
    struct Case {
        const char* service;
        const char* request;
        DWORD error;
        UINT command;
        const char* message;
        UINT icon;
        bool reload;
    };
    // A null message means that no box may appear, and the icon is then not looked at. The three
    // Spooler cases can follow one another because a refused request leaves the service running,
    // and the second Alerter case likewise finds it still stopped.
    const Case cases[] = {
        {"Alerter", "start", ERROR_SERVICE_ALREADY_RUNNING, ID_SERVICE_START, nullptr, 0, true},
        {"Alerter", "start", ERROR_ACCESS_DENIED, ID_SERVICE_START, "Unable to start Alerter on ALPHA:\nAccess is denied.",
         MB_ICONSTOP, false},
        {"Spooler", "stop", ERROR_DEPENDENT_SERVICES_RUNNING, ID_SERVICE_STOP,
         "Stopping service is in Progress\nA stop control has been sent to a service that other running services are "
         "dependent on.",
         MB_ICONEXCLAMATION, true},
        {"Spooler", "stop", ERROR_INVALID_SERVICE_CONTROL, ID_SERVICE_STOP,
         "Unable to stop Spooler on ALPHA:\nFailed to control because\nthe requested control is not valid for this service",
         MB_ICONSTOP, false},
        {"Spooler", "pause", ERROR_INVALID_SERVICE_CONTROL, ID_SERVICE_PAUSE,
         "Unable to pause Spooler on ALPHA:\nFailed to control because\nthe requested control is not valid for this "
         "service",
         MB_ICONSTOP, false},
        {"Messenger", "continue", ERROR_SERVICE_REQUEST_TIMEOUT, ID_SERVICE_CONTINUE,
         "Unable to continue Messenger on ALPHA:\nThe service did not respond to the start or control request in a "
         "timely fashion.",
         MB_ICONSTOP, false},
    };
    for (const Case& c : cases) {
        // The refusal is set on the machine and not through the page, so the row still shows the
        // earlier state and the command gets as far as making the request.
        Service(c.service).refusals = {{c.request, c.error}};
        net.ClearRecords();
        SelectRow(c.service);
        Command(c.command);
        if (c.message) {
            EXPECT_THAT(BoxTexts(), ElementsAre(c.message)) << c.request << c.error;
            EXPECT_EQ(MB_OK | c.icon, LastFlags());
        } else {
            EXPECT_TRUE(net.messageBoxes.empty());
        }
        // Both sides are reduced to 0 or 1, since what matters is whether a reload took place, not
        // how many batches it needed.
        EXPECT_EQ(c.reload ? 1 : 0, net.CallCount("EnumServicesStatusW") > 0 ? 1 : 0) << c.request << c.error;
        EXPECT_TRUE(net.OpenResources().empty());
        Service(c.service).refusals.clear();
    }
}

// Before it sends a request, the page compares the state in the row with the one the manager
// reports. If they differ it beeps and leaves it at that: no request, no box and no reload.
TEST_F(ServicesTest, AStaleStateOnlyBeepsAndNoSelectionAsksForOne) {
    Service("Alerter").state = SERVICE_RUNNING;  // started meanwhile; the list still says Stopped
    SelectRow("Alerter");
    Command(ID_SERVICE_START);
    EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK)));
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_EQ(0, net.CallCount("StartServiceA"));
    EXPECT_EQ(0, net.CallCount("EnumServicesStatusW"));

    net.ClearRecords();
    // Alerter is still selected from the first half and has to be deselected, or the commands
    // would act on it.
    AppTest::ClearSelection(Page().Handle());
    for (UINT command : {ID_SERVICE_START, ID_SERVICE_STOP, ID_SERVICE_PAUSE, ID_SERVICE_CONTINUE, ID_SERVICE_REMOVE}) {
        // Cleared for each command, because ElementsAre expects exactly one beep and one box, and
        // the previous round left its own.
        net.ClearRecords();
        Command(command);
        EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK)));
        EXPECT_THAT(BoxTexts(), ElementsAre("Select one service for this operation"));
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), LastFlags());
        // The selection is checked before the manager is opened. For removal this also means that
        // the question about deleting is not asked when there is nothing to delete.
        EXPECT_EQ(0, net.CallCount("OpenSCManagerW"));
    }
}

// A manager that cannot be opened gives a box and a beep, and the reason carries an extra phrase
// about connecting. A service that cannot be opened behaves differently: RemoveRefusals expects
// the box without any beep.
TEST_F(ServicesTest, NoAccessToTheManagerSaysSoThenBeeps) {
    net.Fail("OpenSCManagerW", ERROR_ACCESS_DENIED);
    SelectRow("Spooler");
    Command(ID_SERVICE_STOP);
    EXPECT_THAT(BoxTexts(),
                ElementsAre("Unable to stop Spooler on ALPHA:\nFailed to connect service control manager: Access is denied."));
    EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK)));
}

TEST_F(ServicesTest, RemoveStopsTheServiceFirstAndWaitsWhileItIsStopping) {
    SelectRow("Spooler");
    Command(ID_SERVICE_REMOVE);  // answered No
    EXPECT_THAT(BoxTexts(), ElementsAre("Are you sure you want to remove service Spooler on ALPHA ?"));
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), LastFlags());
    // Answering No ends the removal before anything is asked of the machine.
    EXPECT_EQ(0, net.CallCount("OpenSCManagerW"));

    net.ClearRecords();
    Service("Spooler").stopPendingQueries = 3;
    net.answers.push_back(IDYES);
    SelectRow("Spooler");
    Command(ID_SERVICE_REMOVE);
    EXPECT_THAT(BoxTexts(),
                ElementsAre("Are you sure you want to remove service Spooler on ALPHA ?", "Service is removed successfully"));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), LastFlags());
    // Each round sleeps 100 ms and then queries. Three queries still report the stop as pending
    // and the fourth finds it finished, which makes four sleeps, or 400 ms. The wait comes before
    // the query, so even a stop that ends quickly costs one sleep.
    EXPECT_EQ(400u, net.sleptMilliseconds);
    EXPECT_THAT(Rows(), ElementsAre("Alerter | Alerter | Stopped", "Messenger | Messenger | Paused"));
    EXPECT_TRUE(net.OpenResources().empty());
}

// The wait for a stop is bounded. At 100 ms a round, the 30000 ms expected here are 300 rounds,
// after which the removal gives up without calling DeleteService. The list is still reloaded,
// because the accepted stop request changed the state: the row now reads Stopping.
TEST_F(ServicesTest, RemoveGivesUpOnAStopThatNeverEnds) {
    Service("Spooler").neverStops = true;
    net.answers.push_back(IDYES);
    SelectRow("Spooler");
    Command(ID_SERVICE_REMOVE);
    EXPECT_THAT(BoxTexts(), ElementsAre("Are you sure you want to remove service Spooler on ALPHA ?",
                                        "Unable to remove Spooler on ALPHA:\nThe service is still stopping; remove it "
                                        "once it has stopped."));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), LastFlags());
    EXPECT_EQ(30000u, net.sleptMilliseconds);
    EXPECT_EQ(0, net.CallCount("DeleteService"));
    EXPECT_THAT(Rows(), ::testing::Contains("Spooler | Print Spooler | Stopping"));
}

TEST_F(ServicesTest, RemoveRefusals) {
    // Running dependents are treated as they are for a stop: an exclamation and a reload, where
    // access denied below gives a stop icon and no reload.
    Service("Alerter").refusals = {{"delete", ERROR_DEPENDENT_SERVICES_RUNNING}};
    net.answers.push_back(IDYES);
    SelectRow("Alerter");
    Command(ID_SERVICE_REMOVE);
    // Two boxes: the question answered with Yes, then the outcome. LastFlags therefore refers to
    // the outcome.
    EXPECT_EQ(2u, net.messageBoxes.size());
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), LastFlags());
    EXPECT_GT(net.CallCount("EnumServicesStatusW"), 0);

    net.ClearRecords();
    Service("Alerter").refusals = {{"delete", ERROR_ACCESS_DENIED}};
    net.answers.push_back(IDYES);
    SelectRow("Alerter");
    Command(ID_SERVICE_REMOVE);
    EXPECT_EQ("Unable to remove Alerter on ALPHA:\nAccess is denied.", BoxTexts().back());
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), LastFlags());
    EXPECT_EQ(0, net.CallCount("EnumServicesStatusW"));

    net.ClearRecords();
    // The service's refusal of deletion is still set, but it is never reached: opening the service
    // fails first, and its error is the one shown.
    net.Fail("OpenServiceW", ERROR_SERVICE_DOES_NOT_EXIST);
    net.answers.push_back(IDYES);
    SelectRow("Alerter");
    Command(ID_SERVICE_REMOVE);
    // A service that cannot be opened is told with the system's reason, not a bare beep.
    EXPECT_EQ("Unable to remove Alerter on ALPHA:\nThe specified service does not exist as an installed service.",
              BoxTexts().back());
    EXPECT_TRUE(net.beeps.empty());
    EXPECT_TRUE(net.OpenResources().empty());
}

// What each operation asks of the machine, in order: the manager opened to connect and the
// service with the rights of the request, the request, both handles closed (the manager's first) before the reload,
// which opens the manager only to enumerate. No operation waits, but a removal whose stop
// request was accepted.
TEST_F(ServicesTest, EachOperationMakesItsCallsInOrder) {
    // The mask is written into the expected text as a decimal number, as the records hold it.
    // SERVICE_START with SERVICE_QUERY_STATUS is 16 + 4, so a start is expected to open the
    // service with "20".
    const std::string kOpen = "OpenSCManagerW \\\\ALPHA " + std::to_string(SC_MANAGER_CONNECT);
    const std::string kStart = " " + std::to_string(SERVICE_START | SERVICE_QUERY_STATUS);
    const std::string kStop = " " + std::to_string(SERVICE_STOP | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS);
    // Pausing and continuing share a single access right, so both operations are compared with
    // this mask.
    const std::string kPause = " " + std::to_string(SERVICE_PAUSE_CONTINUE | SERVICE_QUERY_STATUS);
    const std::string kRemove = " " + std::to_string(DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS);
    // One enumeration is enough here. The six strings of the three services take 58 characters
    // with terminators, 116 bytes in UTF-16, and together with three entries they fit in 360
    // bytes. Longer names in ResetServices would add calls to the sequence.
    const std::vector<std::string> kReload = {"OpenSCManagerW \\\\ALPHA " + std::to_string(SC_MANAGER_ENUMERATE_SERVICE),
                                              "EnumServicesStatusW 48 3 360 0", "CloseServiceHandle manager"};
    struct Case {
        const char* what;
        const char* service;
        UINT command;
        // Kept as a function so that it can run after the list has loaded. A fault set up earlier
        // would hit that load instead of the operation under test.
        std::function<void()> arrange;
        std::vector<std::string> calls;
        bool reload;
    };
    // The inner function copies its arguments, because it is called long after `refuse` has
    // returned and references to the parameters would dangle by then.
    auto refuse = [&](const char* service, const char* request, DWORD error) {
        return [=] { Service(service).refusals = {{request, error}}; };
    };
    auto fail = [&](const char* call) { return [=] { net.Fail(call, ERROR_GEN_FAILURE); }; };
    // A real function that does nothing, since calling an empty std::function throws.
    auto nothing = [] {};
    // The sequences stop where the operation does: a stale state ends after the query, an unopened
    // service has only the manager to close, and an unopened manager leaves nothing to close. A
    // plain stop does not wait even with queries pending. Removal sleeps twice for one pending
    // query, once before the query that still finds it stopping and once before the one that finds
    // it stopped. If its stop request is refused, removal goes straight on to DeleteService.
    const Case cases[] = {
        {"start", "Alerter", ID_SERVICE_START, nothing,
         {kOpen, "OpenServiceW Alerter" + kStart, "QueryServiceStatus", "StartServiceA 0", "CloseServiceHandle manager",
          "CloseServiceHandle service Alerter"},
         true},
        {"stop", "Spooler", ID_SERVICE_STOP, [&] { Service("Spooler").stopPendingQueries = 2; },
         {kOpen, "OpenServiceW Spooler" + kStop, "QueryServiceStatus", "ControlService 1", "CloseServiceHandle manager",
          "CloseServiceHandle service Spooler"},
         true},
        {"pause", "Spooler", ID_SERVICE_PAUSE, nothing,
         {kOpen, "OpenServiceW Spooler" + kPause, "QueryServiceStatus", "ControlService 2", "CloseServiceHandle manager",
          "CloseServiceHandle service Spooler"},
         true},
        {"continue", "Messenger", ID_SERVICE_CONTINUE, nothing,
         {kOpen, "OpenServiceW Messenger" + kPause, "QueryServiceStatus", "ControlService 3",
          "CloseServiceHandle manager", "CloseServiceHandle service Messenger"},
         true},
        {"stop refused", "Spooler", ID_SERVICE_STOP, refuse("Spooler", "stop", ERROR_SERVICE_REQUEST_TIMEOUT),
         {kOpen, "OpenServiceW Spooler" + kStop, "QueryServiceStatus", "ControlService 1", "CloseServiceHandle manager",
          "CloseServiceHandle service Spooler"},
         false},
        {"stale state", "Alerter", ID_SERVICE_PAUSE, nothing,
         {kOpen, "OpenServiceW Alerter" + kPause, "QueryServiceStatus", "CloseServiceHandle manager",
          "CloseServiceHandle service Alerter"},
         false},
        {"service not opened", "Alerter", ID_SERVICE_START, fail("OpenServiceW"),
         {kOpen, "OpenServiceW Alerter" + kStart, "CloseServiceHandle manager"}, false},
        {"status unreadable", "Alerter", ID_SERVICE_START, fail("QueryServiceStatus"),
         {kOpen, "OpenServiceW Alerter" + kStart, "QueryServiceStatus", "CloseServiceHandle manager",
          "CloseServiceHandle service Alerter"},
         false},
        {"manager not opened", "Alerter", ID_SERVICE_START, fail("OpenSCManagerW"), {kOpen}, false},
        {"remove, waiting for the stop", "Spooler", ID_SERVICE_REMOVE, [&] { Service("Spooler").stopPendingQueries = 1; },
         {kOpen, "OpenServiceW Spooler" + kRemove, "QueryServiceStatus", "ControlService 1", "Sleep 100",
          "QueryServiceStatus", "Sleep 100", "QueryServiceStatus", "DeleteService", "CloseServiceHandle manager",
          "CloseServiceHandle service Spooler"},
         true},
        {"remove, stop refused: no wait", "Alerter", ID_SERVICE_REMOVE, refuse("Alerter", "stop", ERROR_SERVICE_NOT_ACTIVE),
         {kOpen, "OpenServiceW Alerter" + kRemove, "QueryServiceStatus", "ControlService 1", "DeleteService",
          "CloseServiceHandle manager", "CloseServiceHandle service Alerter"},
         true},
        {"remove, service not opened", "Alerter", ID_SERVICE_REMOVE, fail("OpenServiceW"),
         {kOpen, "OpenServiceW Alerter" + kRemove, "CloseServiceHandle manager"}, false},
    };
    for (const Case& c : cases) {
        // Every case starts from the same machine and list.
        ResetServices();
        Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
        Pump();
        // The load above made manager calls of its own; dropping them here leaves only those of
        // the operation and its reload.
        net.ClearRecords();
        net.ClearFaults();
        c.arrange();
        // Given in each round, though only removal asks a question. An answer left over is cleared
        // at the end, so that it cannot reach a box of a later case.
        net.answers.push_back(IDYES);
        SelectRow(c.service);
        Command(c.command);
        std::vector<std::string> expected = c.calls;
        // Comparing the whole sequence also catches a reload where none is expected, since extra
        // calls would then follow the last closed handle.
        if (c.reload) expected.insert(expected.end(), kReload.begin(), kReload.end());
        EXPECT_EQ(expected, ManagerCalls()) << c.what;
        EXPECT_TRUE(net.OpenResources().empty()) << c.what;
        net.answers.clear();
    }
}

// The simulated manager checks the rights of the handle each call gets, as Windows does: a
// handle opened with every right but the one a call needs is refused with access denied and
// changes nothing; the one right alone is enough.
TEST_F(ServicesTest, EachServiceCallNeedsItsRightOnTheHandle) {
    struct Case {
        const char* what;
        const char* service;
        DWORD right;
        // These calls go directly to the simulated manager, past the page, so a failure here
        // points to the simulation and not to the page's choice of rights.
        std::function<BOOL(SC_HANDLE)> call;
        DWORD stateAfter;  // when the call is allowed
    };
    SERVICE_STATUS status{};
    const Case cases[] = {
        {"query", "Spooler", SERVICE_QUERY_STATUS, [&](SC_HANDLE h) { return net.QueryServiceStatus(h, &status); },
         SERVICE_RUNNING},
        {"stop", "Spooler", SERVICE_STOP, [&](SC_HANDLE h) { return net.ControlService(h, SERVICE_CONTROL_STOP, &status); },
         SERVICE_STOPPED},
        {"pause", "Spooler", SERVICE_PAUSE_CONTINUE,
         [&](SC_HANDLE h) { return net.ControlService(h, SERVICE_CONTROL_PAUSE, &status); }, SERVICE_PAUSED},
        {"continue", "Messenger", SERVICE_PAUSE_CONTINUE,
         [&](SC_HANDLE h) { return net.ControlService(h, SERVICE_CONTROL_CONTINUE, &status); }, SERVICE_RUNNING},
        {"start", "Alerter", SERVICE_START, [&](SC_HANDLE h) { return net.StartServiceA(h, 0, nullptr); }, SERVICE_RUNNING},
        {"delete", "Alerter", DELETE, [&](SC_HANDLE h) { return net.DeleteService(h); }, SERVICE_STOPPED},
    };
    for (const Case& c : cases) {
        // For the stop case the first round opens with 0xF01FF less 0x20, which is 0xF01DF, and
        // the second with 0x20 alone. SERVICE_ALL_ACCESS contains DELETE too, so taking that bit
        // away is a real test for the last case.
        for (DWORD access : {SERVICE_ALL_ACCESS & ~c.right, c.right}) {
            // Reset for each mask and not just for each case, because an allowed call changes the
            // state or marks the service for deletion.
            ResetServices();
            const bool allowed = access == c.right;
            SC_HANDLE manager = net.OpenSCManagerW(L"\\\\ALPHA", nullptr, SC_MANAGER_CONNECT);
            SC_HANDLE service = net.OpenServiceW(manager, fw::FromUtf8(c.service).c_str(), access);
            // The opening has to succeed with either mask; the lack of a right must show only when
            // the call is made.
            ASSERT_NE(nullptr, service) << c.what;
            EXPECT_EQ(allowed, c.call(service) != FALSE) << c.what << " with " << access;
            if (!allowed) {
                EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), net.GetLastError()) << c.what;
            }
            // The state ResetServices gives each service, which a refused call must leave as it
            // was. The two places have to be changed together.
            DWORD before = std::string(c.service) == "Spooler" ? SERVICE_RUNNING
                           : std::string(c.service) == "Alerter" ? SERVICE_STOPPED
                                                                 : SERVICE_PAUSED;
            EXPECT_EQ(allowed ? c.stateAfter : before, Service(c.service).state) << c.what << " with " << access;
            // Deletion only marks the service here: the handle is still open and the entry is
            // still in the list, otherwise the lookup by name would throw.
            EXPECT_EQ(allowed && c.right == DELETE, Service(c.service).markedForDeletion) << c.what;
            net.CloseServiceHandle(service);
            net.CloseServiceHandle(manager);
        }
    }
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(ServicesTest, CommandsReachTheServicesPageFromAnyPage) {
    SelectRow("Alerter");
    // The command is sent while another page is in front, yet it still acts on the row selected on
    // the Services page before the switch.
    Command(ID_PAGE_INFO);
    Command(ID_SERVICE_START);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), Service("Alerter").state);
}

// The access mask a call was opened with: the last number of its record.
DWORD AskedRights(const std::string& detail) { return static_cast<DWORD>(std::stoul(detail.substr(detail.rfind(' ') + 1))); }

// The bits one mask has and the other lacks, for a failure message: "+0x4 -0x10000".
std::string BitsApart(DWORD asked, DWORD expected) {
    std::string apart;
    // The mask is unsigned, so after the 32nd bit the shift gives zero and the loop ends.
    for (DWORD bit = 1; bit != 0; bit <<= 1) {
        // The exclusive or leaves just the bits in which the masks differ. Asked 0x24 against
        // expected 0x10020 gives 0x10004, reported lowest bit first as "+0x4 -0x10000 "; equal
        // masks give an empty string.
        if ((asked ^ expected) & bit) {
            char text[16];
            // The longest piece is a sign, "0x", eight digits and a space, which is 12 characters
            // and a terminator, so 16 bytes are enough.
            std::snprintf(text, sizeof text, "%c0x%lx ", (asked & bit) ? '+' : '-', static_cast<unsigned long>(bit));
            apart += text;
        }
    }
    return apart;
}

// Each operation opens the manager and the service with the rights its request needs and no
// more, compared bit by bit: asking for all of them would refuse an operator who holds the one
// needed. The list reads the manager only to enumerate.
TEST_F(ServicesTest, EachOperationAsksOnlyTheRightsItNeeds) {
    struct Case {
        const char* what;
        const char* service;
        UINT command;
        DWORD managerRights;  // of the first manager opened
        DWORD serviceRights;  // 0: no service opened
    };
    // The last case runs no service operation. It refreshes the list, which opens the manager to
    // enumerate and no service at all, hence its zero.
    const Case cases[] = {
        {"start", "Alerter", ID_SERVICE_START, SC_MANAGER_CONNECT, SERVICE_START | SERVICE_QUERY_STATUS},
        {"stop", "Spooler", ID_SERVICE_STOP, SC_MANAGER_CONNECT,
         SERVICE_STOP | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS},
        {"pause", "Spooler", ID_SERVICE_PAUSE, SC_MANAGER_CONNECT, SERVICE_PAUSE_CONTINUE | SERVICE_QUERY_STATUS},
        {"continue", "Messenger", ID_SERVICE_CONTINUE, SC_MANAGER_CONNECT, SERVICE_PAUSE_CONTINUE | SERVICE_QUERY_STATUS},
        {"remove, which stops first", "Spooler", ID_SERVICE_REMOVE, SC_MANAGER_CONNECT,
         DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS},
        {"the list", "Spooler", ID_VIEW_REFRESH, SC_MANAGER_ENUMERATE_SERVICE, 0},
    };
    for (const Case& c : cases) {
        ResetServices();
        Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
        Pump();
        // Without this the first opening on record would be the one made by the load above, and
        // its right to enumerate would be compared in place of the operation's.
        net.ClearRecords();
        net.answers.push_back(IDYES);
        SelectRow(c.service);
        Command(c.command);
        std::vector<std::string> managers = Details("OpenSCManagerW"), services = Details("OpenServiceW");
        // This must be an ASSERT, as the first element is read next. The check on the number of
        // services below guards its index in the same way.
        ASSERT_FALSE(managers.empty()) << c.what;
        EXPECT_EQ(c.managerRights, AskedRights(managers[0]))
            << c.what << ": " << BitsApart(AskedRights(managers[0]), c.managerRights);
        ASSERT_EQ(c.serviceRights ? 1u : 0u, services.size()) << c.what;
        if (c.serviceRights) {
            EXPECT_EQ(c.serviceRights, AskedRights(services[0]))
                << c.what << ": " << BitsApart(AskedRights(services[0]), c.serviceRights);
        }
        EXPECT_TRUE(net.OpenResources().empty()) << c.what;
        net.answers.clear();
    }
}

// An account granted on a service only what it needs for one request: an operator who may stop
// the service (beside the rights to read it that every account holds) stops it; what it is not
// granted is refused with the system's reason, never a bare beep, and nothing changes.
TEST_F(ServicesTest, AnOperatorGrantedOneRightUsesItAndIsToldWhyForTheRest) {
    sim::Computer& alpha = *net.Find("ALPHA");
    // Both rights are needed for the cases to get anywhere: connecting for the operations,
    // enumerating for the list from which the row is selected.
    alpha.managerAccess = SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE;
    struct Case {
        const char* service;
        DWORD granted;
        UINT command;
        const char* shown;
        DWORD stateAfter;
    };
    // The refused removal of Spooler shows why the rights are asked for together. The handle is
    // opened for deleting, stopping and querying at once, so an account without DELETE fails at
    // the opening, before any stop is sent, and the service keeps running.
    const Case cases[] = {
        {"Spooler", sim::kServiceReadRights | SERVICE_STOP, ID_SERVICE_STOP, "Operation completed successfully",
         SERVICE_STOPPED},
        {"Spooler", sim::kServiceReadRights | SERVICE_STOP, ID_SERVICE_PAUSE,
         "Unable to pause Spooler on ALPHA:\nAccess is denied.", SERVICE_RUNNING},
        {"Alerter", sim::kServiceReadRights | SERVICE_STOP, ID_SERVICE_START,
         "Unable to start Alerter on ALPHA:\nAccess is denied.", SERVICE_STOPPED},
        {"Alerter", sim::kServiceReadRights | SERVICE_START, ID_SERVICE_START, "Operation completed successfully",
         SERVICE_RUNNING},
        {"Messenger", sim::kServiceReadRights | SERVICE_PAUSE_CONTINUE, ID_SERVICE_CONTINUE,
         "Operation completed successfully", SERVICE_RUNNING},
        {"Spooler", sim::kServiceReadRights | SERVICE_STOP, ID_SERVICE_REMOVE,
         "Unable to remove Spooler on ALPHA:\nAccess is denied.", SERVICE_RUNNING},
        {"Alerter", sim::kServiceReadRights | SERVICE_STOP | DELETE, ID_SERVICE_REMOVE, "Service is removed successfully",
         SERVICE_STOPPED},
    };
    for (const Case& c : cases) {
        ResetServices();
        // Set after the reset, which would otherwise replace the entry and the grant with it.
        Service(c.service).grantedAccess = c.granted;
        Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
        Pump();
        net.ClearRecords();
        net.answers.push_back(IDYES);
        SelectRow(c.service);
        Command(c.command);
        ASSERT_FALSE(net.messageBoxes.empty()) << c.service << " " << c.command;
        // The last box is the outcome; for a removal the question comes before it.
        EXPECT_EQ(c.shown, BoxTexts().back()) << c.service << " " << c.command;
        EXPECT_TRUE(net.beeps.empty()) << c.service << " " << c.command;
        // Searched by hand because Service() throws for a name that is gone, and a successful
        // removal is one of the expected results.
        bool removed = std::none_of(alpha.services.begin(), alpha.services.end(),
                                    [&](const sim::Service& s) { return s.name == W(c.service); });
        if (!removed) {
            EXPECT_EQ(c.stateAfter, Service(c.service).state) << c.service << " " << c.command;
        }
        // Within this table, a removal that ends in SERVICE_STOPPED is the one that succeeds. The
        // refused one has SERVICE_RUNNING as its state afterwards, so it must still be found.
        EXPECT_EQ(c.command == ID_SERVICE_REMOVE && c.stateAfter == SERVICE_STOPPED, removed) << c.service;
        EXPECT_TRUE(net.OpenResources().empty());
        net.answers.clear();
    }
}

// The simulated manager checks its own handle too: no list without the right to enumerate,
// no service opened without the right to connect.
TEST_F(ServicesTest, TheManagerHandleNeedsItsRightForEachCall) {
    DWORD needed = 0, returned = 0, resume = 0;
    // The bytes are used as an array of ENUM_SERVICE_STATUSW, so the buffer needs that type's
    // alignment, which a plain BYTE array does not promise.
    alignas(ENUM_SERVICE_STATUSW) BYTE buffer[4096];
    auto list = reinterpret_cast<LPENUM_SERVICE_STATUSW>(buffer);
    SC_HANDLE connect = net.OpenSCManagerW(L"\\\\ALPHA", nullptr, SC_MANAGER_CONNECT);
    // The buffer is large enough and the arguments are the same as in the second call, so the
    // handle's rights are the only difference between refusal and success.
    EXPECT_FALSE(net.EnumServicesStatusW(connect, SERVICE_WIN32, SERVICE_STATE_ALL, list, sizeof buffer, &needed,
                                         &returned, &resume));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), net.GetLastError());
    SC_HANDLE enumerate = net.OpenSCManagerW(L"\\\\ALPHA", nullptr, SC_MANAGER_ENUMERATE_SERVICE);
    EXPECT_TRUE(net.EnumServicesStatusW(enumerate, SERVICE_WIN32, SERVICE_STATE_ALL, list, sizeof buffer, &needed,
                                        &returned, &resume));
    EXPECT_EQ(3u, returned);
    // The opposite case: a handle that may list the services may not open one, even for a mere
    // query.
    EXPECT_EQ(nullptr, net.OpenServiceW(enumerate, L"Spooler", SERVICE_QUERY_STATUS));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), net.GetLastError());
    // A manager's rights beyond those the account holds are refused at the opening.
    net.Find("ALPHA")->managerAccess = SC_MANAGER_CONNECT;
    // One right beyond the account's is enough to refuse the whole opening; the manager does not
    // hand out a handle with the part that is allowed.
    EXPECT_EQ(nullptr, net.OpenSCManagerW(L"\\\\ALPHA", nullptr, SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), net.GetLastError());
    // Both handles were opened before the account's rights were cut and remain to be closed. The
    // refused openings returned null and leave nothing behind.
    net.CloseServiceHandle(connect);
    net.CloseServiceHandle(enumerate);
    EXPECT_TRUE(net.OpenResources().empty());
}

}  // namespace
