// The fault sweep: a scripted session through every page and command, repeated with each
// platform call that the session makes failing (with each error its handling tells apart,
// and a generic one), and with spoilt data. Each run must end, show only the program's own
// messages, and leave no buffer, handle or record open.
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "platform/share_manage.h"
#include "shares/share_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <cstdio>
#include <map>
#include <set>

namespace {

// Every text the program may show in a message box, or the start of one built with names.
const char* const kKnownTexts[] = {
    "Do you want to quit Zorbel", "You dont have enough permissions to do so.\nAccess is denied",
    "There are one or more than one users connected to share ", "Do you want to remove share ",
    "Error in removing share", "Share is removed successfully", "Error in getting share information",
    "Are you sure you want to disconnect ", "Do you want to close ", "Select one service for this operation",
    "Failed to control because", "Stopping service is in Progress", "Operation completed successfully",
    "Failed to connect service control manager", "Are you sure you want to remove service ?",
    "Service is removed successfully", "Unable to remove service", "Unable to abort the system shutdown",
    "Task could not be completed successfully due to unknown error", "System shutdown aborted successfully",
    "System will automatically shutdown after 10 seconds.", "Are you sure to shutdown machine ",
    "Are you sure to Restart machine ",
};

// A text is known when it starts with one of the entries, so names and error texts may follow. No
// entry may be empty, since it would match every message.
bool Known(const std::string& text) {
    for (const char* known : kKnownTexts) {
        if (text.rfind(known, 0) == 0) return true;
    }
    return false;
}

// Closes whatever dialog the session opens, the way the session means to.
UINT_PTR g_closer = 0;
// Runs from a timer, because a modal dialog holds up the session inside the command that opened
// it; the dialog's own message loop still delivers the timer. The title decides what is done: the
// shutdown dialog is confirmed with Restart, a share's property sheet is used and then cancelled,
// and other dialogs are cancelled.
void CALLBACK CloseDialogs(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = ::GetActiveWindow();
    char cls[32] = {};
    ::GetClassNameA(dialog, cls, sizeof cls);
    // "#32770" is the window class of system dialogs. With the main window active, or no window at
    // all, there is nothing to close and the timer just tries again later.
    if (std::string(cls) != "#32770") return;
    char title[128] = {};
    ::GetWindowTextA(dialog, title, sizeof title);
    std::string t = title;
    if (t.rfind("Shut Down Windows", 0) == 0) {
        ::CheckRadioButton(dialog, IDC_SHUTDOWN_OPT, IDC_LOGOFF_OPT, IDC_RESTART_OPT);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    } else if (t.rfind("Share - ", 0) == 0) {
        HWND page = reinterpret_cast<HWND>(::SendMessageA(dialog, PSM_GETCURRENTPAGEHWND, 0, 0));
        // The connection tree is found only when the page in front has one; a sheet opened on
        // another page goes straight to Cancel.
        if (HWND tree = ::GetDlgItem(page, IDC_CONNECTION_TREE)) {
            HTREEITEM first = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            // Prefers the first item below the first root, and falls back to the root itself when
            // it has no children.
            HTREEITEM file = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(first)));
            ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(file ? file : first));
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_DISCONNECT, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_DISCONNECT)));
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_REFRESH, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_REFRESH)));
        }
        // The commands sent above may already have closed the sheet, so the handle is tested
        // again.
        if (::IsWindow(dialog)) ::SendMessageA(dialog, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    } else {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
    }
}

// Run does one whole pass: it builds a network, applies a fault, plays Session and returns a list
// of problems, where an empty list means the run passed. The tests differ only in the faults they
// hand to Run.
class FaultSweep : public AppTest {
protected:
    // Gives both machines the same data, so the session can use the same names on either. The
    // session looks up shares and services by these names, so a renamed entry here would quietly
    // be skipped by Row.
    void Build() {
        BuildSmallNetwork(net);
        net.hasShareLibrary = true;
        // Sends the share manager call on to the program's own implementation, so that its code is
        // run by the sweep too.
        net.onShareManage = [](HWND owner, LPCWSTR machine) { platform::OwnShareManage(owner, machine); };
        for (const char* name : {"ALPHA", "SERVER1"}) {
            sim::Computer& c = *net.Find(name);
            c.addresses = {{10, 0, 0, 7}};
            c.loggedOn = {{L"SALES", L"jsmith"}};
            c.drives = {L"A:", L"C:"};
            c.shares = {{L"public", STYPE_DISKTREE, L"Everyone", L"C:\\PUBLIC"}, {L"laser", STYPE_PRINTQ, L"Printer"}};
            c.connections = {{L"public", L"jsmith", L"STATION9"}};
            c.files = {{7, L"C:\\PUBLIC\\A.DOC", L"jsmith", L"STATION9", PERM_FILE_WRITE}};
            c.globalGroups = {{L"Domain Users", {{L"jsmith"}}}, {L"None", {{L"backup"}}}};
            // The second member has no name and an unknown type, like an account that can no
            // longer be looked up.
            c.localGroups = {{L"Administrators", {{L"SALES\\jsmith"}, {L"", SidTypeUnknown}}}};
            c.services = {{"Alerter", "Alerter", SERVICE_STOPPED}, {"Messenger", "Messenger", SERVICE_PAUSED},
                          {"Spooler", "Print Spooler", SERVICE_RUNNING}};
            // Index 2 is Spooler, the service that the session removes while it is running; the
            // index depends on the order of the list above.
            c.services[2].stopPendingQueries = 2;
            c.processes = {{u"Idle", 0}, {u"System", 8}, {u"_Total", 0}};
        }
    }

    // Selects the row (a failure may have left it out) and opens its menu.
    void Row(CListPage& page, const char* name) {
        // When the row is missing no menu is opened, but the session still sends the command that
        // follows, so commands are also tried without the selection they expect.
        if (TrySelectRow(page.Handle(), name)) RightClick(page.Handle(), true);
    }

    // The session: both machines on every page, every command, then closing.
    void Session() {
        Start();
        // A fatal assertion leaves only the function it is in, so a failure inside Start has to be
        // asked for here, before the timer is set.
        if (HasFatalFailure()) return;
        // Without a window the system picks the timer's ID and ignores the 0, so the returned
        // value is kept for KillTimer.
        g_closer = ::SetTimer(nullptr, 0, 20, &CloseDialogs);
        for (const char* machine : {"Microsoft Windows Network/OFFICE/ALPHA", "Microsoft Windows Network/OFFICE/SERVER1"}) {
            // A failure may have left the computer out of the tree.
            if (HTREEITEM item = FindTreeItem(machine)) Tree().Select(item);
            Pump();
            for (UINT page : {ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES, ID_PAGE_INFO}) Command(page);
        }
        RightClick(Host().m_pPages[0]->Handle(), false);
        Command(ID_PAGE_USERS);
        RightClick(Host().m_pPages[2]->Handle(), false);
        Command(ID_PAGE_SHARES);
        Command(ID_VIEW_DETAILS);
        ClickColumn(Host().Shares().Handle(), 1);
        Row(Host().Shares(), "public");
        Command(ID_SHARE_PROPERTIES);
        Command(ID_SHARE_CONNECTIONS);
        Command(ID_MAP_DRIVE);
        Command(ID_DISCONNECT_DRIVE);
        Command(ID_MANAGE_SHARES);
        Row(Host().Shares(), "laser");
        Command(ID_STOP_SHARING);
        Command(ID_SHOW_HIDDEN);
        Command(ID_PAGE_SERVICES);
        // The pairs fit the states set in Build: Alerter is stopped and can be started, Messenger
        // is paused and can be stopped, Spooler runs and can be paused and then continued. Spooler
        // is removed last, since the steps before it need it.
        for (auto [service, command] : {std::pair<const char*, UINT>{"Alerter", ID_SERVICE_START},
                                        {"Spooler", ID_SERVICE_PAUSE}, {"Spooler", ID_SERVICE_CONTINUE},
                                        {"Messenger", ID_SERVICE_STOP}, {"Spooler", ID_SERVICE_REMOVE}}) {
            Row(Host().Services(), service);
            Command(command);
        }
        Command(ID_PAGE_PROCESSES);
        ClickColumn(Host().Processes().Handle(), 1);
        RightClick(Host().Processes().Handle(), false);
        Command(ID_SHUTDOWN);
        Command(ID_ABORT_SHUTDOWN);
        Command(ID_HOME_PAGE);
        Command(ID_VIEW_REFRESH);
        ::KillTimer(nullptr, g_closer);
        Close();
    }

    // One run: the session over a fresh network with `fault` applied.
    std::vector<std::string> Run(const std::function<void(sim::Network&)>& fault) {
        // A fresh network for every run: the fixture's own, built anew in place.
        net.~Network();
        // Building in the same storage keeps the address, so references to the fixture's network
        // stay valid. The program and the seam of the run before are already gone by then, as Run
        // resets both at its end.
        new (&net) sim::Network();
        Build();
        // Applied after the data is in place and before the program starts, so calls made during
        // startup fail as well.
        fault(net);
        // Answers every question with Yes, so that confirmations lead on to the platform calls
        // behind them. The queue has to be filled before the session, which asks as it goes.
        for (int i = 0; i < 40; ++i) net.answers.push_back(IDYES);
        Session();
        std::vector<std::string> problems;
        for (const sim::MessageBoxCall& box : net.messageBoxes) {
            if (!Known(box.text)) problems.push_back("unknown message: " + box.text);
            if (box.caption != "Zorbel") problems.push_back("caption: " + box.caption);
        }
        std::vector<std::string> open = net.OpenResources();
        problems.insert(problems.end(), open.begin(), open.end());
        // Counted while the app object still exists, so the records must have been released by
        // closing the window and not by the reset below.
        if (CListRecord::LiveCount() != 0) problems.push_back("records left");
        // The program goes before the seam, and both go before the next run destroys the network
        // in place.
        app.reset();
        seam.reset();
        return problems;
    }
};

// A clean run comes first and its recorded calls become the list of faults, so a platform call
// added to the program is swept without a change here, provided the session reaches it.
TEST_F(FaultSweep, EveryCallFailingEveryWay) {
    // The calls of a clean session are the call sites to break.
    EXPECT_TRUE(Run([](sim::Network&) {}).empty());
    std::set<std::string> sites;
    // Has to be read before the next Run, which replaces the network and its records. The set
    // keeps each name once, however often it was called.
    for (const sim::Call& call : net.calls) sites.insert(call.name);
    for (const char* bookkeeping : {"NetApiBufferFree", "CloseServiceHandle", "RegCloseKey", "WNetCloseEnum", "CloseHandle",
                                    "FreeLibrary", "WSACleanup", "Sleep", "TrackPopupMenu", "ShareManage"}) {
        // The names taken out are mostly calls that give something back; the rest wait, show a
        // menu or open the share manager. They are not broken by the sweep.
        sites.erase(bookkeeping);
    }
    // The errors that the handling of each call tells apart; every call also gets a generic one.
    const std::map<std::string, std::vector<DWORD>> toldApart = {
        {"ControlService", {ERROR_DEPENDENT_SERVICES_RUNNING, ERROR_INVALID_SERVICE_CONTROL}},
        {"StartServiceA", {ERROR_SERVICE_ALREADY_RUNNING}},
        {"DeleteService", {ERROR_DEPENDENT_SERVICES_RUNNING}},
        {"EnumServicesStatusA", {ERROR_MORE_DATA}},
        {"NetShareEnum", {ERROR_MORE_DATA}},
        {"NetWkstaUserEnum", {ERROR_MORE_DATA}},
        {"NetLocalGroupEnum", {ERROR_MORE_DATA}},
        {"NetQueryDisplayInformation", {ERROR_MORE_DATA}},
        {"NetGroupGetUsers", {ERROR_MORE_DATA}},
        {"NetLocalGroupGetMembers", {ERROR_MORE_DATA}},
        {"RegQueryValueExA", {ERROR_MORE_DATA}},
        {"InitiateSystemShutdownA", {ERROR_ACCESS_DENIED}},
        {"AbortSystemShutdownA", {ERROR_ACCESS_DENIED, ERROR_NO_SHUTDOWN_IN_PROGRESS}},
    };
    int faults = 0;
    for (const std::string& site : sites) {
        // Every site gets the generic error first, then its own codes from the table.
        // ControlService has two there, so it takes three runs; a site without an entry takes one.
        std::vector<DWORD> codes = {ERROR_GEN_FAILURE};
        auto it = toldApart.find(site);
        if (it != toldApart.end()) codes.insert(codes.end(), it->second.begin(), it->second.end());
        for (DWORD code : codes) {
            ++faults;
            // The fault holds for the whole session, so every call of that name fails, not only
            // the first.
            std::vector<std::string> problems = Run([&](sim::Network& n) { n.FailAlways(site, code); });
            // Does not stop the test, so one pass reports every site and code that goes wrong.
            EXPECT_TRUE(problems.empty()) << site << " failing with " << code << ": " << ::testing::PrintToString(problems);
        }
    }
    std::printf("fault sweep: %zu call sites, %d faults injected\n", sites.size(), faults);
    // Guards against a session that ends early: it would leave few calls to break, and the sweep
    // would pass without having tested much.
    EXPECT_GT(sites.size(), 30u);
}

TEST_F(FaultSweep, SpoiltTextsAndOverstatedCounts) {
    using TF = sim::Network::TextFault;
    // One run for each kind of spoilt text. The calls themselves are not made to fail here, so it
    // is the handling of successful results that is tried.
    for (TF fault : {TF::kNull, TF::kEmpty, TF::kLong}) {
        std::vector<std::string> problems = Run([&](sim::Network& n) { n.textFault = fault; });
        EXPECT_TRUE(problems.empty()) << static_cast<int>(fault) << ": " << ::testing::PrintToString(problems);
    }
    // Run builds a new network, so the texts are sound again and only the counts are wrong.
    std::vector<std::string> problems = Run([](sim::Network& n) { n.overstateCounts = 1000; });
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
