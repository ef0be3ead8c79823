// Ending and starting processes from the Processes page, on the local computer and on
// another one through its management service, and the snapshot list of a local computer
// whose performance data has no processes.
#include "framework/error_text.h"
#include "pages/processes/process_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <algorithm>

using ::testing::ElementsAre;

namespace {

// MB_DEFBUTTON2 makes No the default button, so a stray Enter does not end a process.
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr UINT kError = MB_OK | MB_ICONSTOP;
const char kLocalPath[] = "Microsoft Windows Network/OFFICE/LOCALPC";
const char kAlphaPath[] = "Microsoft Windows Network/OFFICE/ALPHA";

// Changes only what the simulated machine lists. A page that is already loaded keeps the row,
// which is how the tests get an outdated list. An id that is not present changes nothing.
void Remove(sim::Computer& c, int32_t id) {
    c.processes.erase(std::remove_if(c.processes.begin(), c.processes.end(),
                                     [&](const perf::ProcessSample& p) { return p.id == id; }),
                      c.processes.end());
}

// Fixture with two computers, LOCALPC and ALPHA, that list the same five processes. Tests load the
// page, change the machine behind it, run a command, and then compare the message boxes, the
// recorded calls and the rows.
class ProcessCommandsTest : public AppTest {
protected:
    // Runs before a test starts the application, so the first load already sees these lists. The
    // local counter table names "Processor" but not "Process", which leaves the snapshot as the
    // local source.
    void SetUp() override {
        BuildSmallNetwork(net);
        // The order matters: tests reach notepad, id 300, as processes[2].
        const std::vector<perf::ProcessSample> running = {
            {u"Idle", 0}, {u"System", 4}, {u"notepad", 300}, {u"worker", 512}, {u"explorer", 1204}};
        net.Local().processes = running;
        net.Find("ALPHA")->processes = running;
        // Like Wine's: the local performance data has no process object.
        net.Local().counterTable = perf::BuildCounterTable({{"238", "Processor"}, {"784", "ID Process"}});
    }
    CProcessCtrl& Page() { return Host().Processes(); }
    // A row reads "System.exe |     4": a space follows the bar, then the id right-aligned to five
    // places.
    std::vector<std::string> Rows() { return ListRows(Page().Handle(), 2); }
    // Joined without the space after the bar that Rows has, so the same row reads "System.exe |
    // 4" here and the two forms cannot be compared directly.
    std::string SelectedRow() {
        int row = Page().Selected();
        return row < 0 ? std::string("(none)") : U8(Page().Text(row, 0) + L" |" + Page().Text(row, 1));
    }
    // Kills the row `name`, answering the question with `answer`.
    void Kill(const std::string& name, int answer = IDYES) {
        SelectRow(Page().Handle(), name);
        // Cleared after the selection and before the command, so messageBoxes[0] is the question
        // and a second box, if there is one, tells the outcome.
        net.ClearRecords();
        net.answers.push_back(answer);
        Command(ID_PROCESS_KILL);
    }
    // The placeholder turns a missing message into a readable mismatch instead of a read from an
    // empty list.
    sim::MessageBoxCall LastBox() {
        return net.messageBoxes.empty() ? sim::MessageBoxCall{"(no message)", "", 0} : net.messageBoxes.back();
    }
    // The whole text expected in the error box; `process` already carries the id, as in
    // "notepad.exe (300)".
    static std::string Failure(const std::string& process, const std::string& computer, DWORD code) {
        return "Unable to end process " + process + " on " + computer + ":\n" + fw::SystemErrorText(code);
    }
    // Runs the spawn dialog: `fill` acts in it while it is open.
    void Spawn(std::function<void(HWND)> fill) {
        net.ClearRecords();
        bool seen = false;
        // The action holds a reference to the local `seen`, so it must not outlive this call.
        // ForgetDialogActions below drops it in case no dialog came up.
        OnNextDialog([&, fill](HWND dialog) {
            seen = true;
            fill(dialog);
        });
        Command(ID_PROCESS_NEW);
        EXPECT_TRUE(seen) << "no dialog";
        ForgetDialogActions();
    }
    // Shows the computer's Processes page, then breaks what `fault` breaks; the rows on show.
    std::vector<std::string> ShowThenBreak(const char* path, const std::function<void(sim::Network&)>& fault) {
        SelectTreePath(path);
        Command(ID_PAGE_PROCESSES);
        // Taken before the fault, so the result shows the page as the user saw it when the machine
        // changed.
        std::vector<std::string> rows = Rows();
        fault(net);
        return rows;
    }
    static void Type(HWND dialog, int id, const char* text) { ::SetDlgItemTextA(dialog, id, text); }
    static std::string Field(HWND dialog, int id) { return WindowText(::GetDlgItem(dialog, id)); }
};

TEST_F(ProcessCommandsTest, TheLocalSnapshotStandsInForPerformanceDataWithoutProcesses) {
    StartOn(kLocalPath, ID_PAGE_PROCESSES);
    // The rows below are in name order whatever the case, which puts Idle between explorer and
    // notepad.
    Command(ID_PAGE_REFRESH);
    // Named as the performance data names them: the idle process, extensions replaced by ".exe".
    EXPECT_THAT(Rows(), ElementsAre("explorer.exe |  1204", "Idle.exe |     0", "notepad.exe |   300",
                                    "System.exe |     4", "worker.exe |   512"));
    EXPECT_EQ(4, RowImage(Page().Handle(), 0));
    // The single element also requires that just one snapshot was recorded.
    EXPECT_THAT(Details("CreateToolhelp32Snapshot"), ElementsAre("2 0"));
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    // The same sort rules: the first click on the id column sorts descending.
    Command(ID_VIEW_DETAILS);
    ClickColumn(Page().Handle(), 1);
    EXPECT_THAT(Rows(), ElementsAre("explorer.exe |  1204", "worker.exe |   512", "notepad.exe |   300",
                                    "System.exe |     4", "Idle.exe |     0"));
}

// Both sources list five processes, so the row count cannot tell them apart. The number of
// snapshot calls does.
TEST_F(ProcessCommandsTest, OnlyTheLocalComputerWithoutProcessesInItsDataUsesASnapshot) {
    struct Case {
        const char* what;
        const char* machine;
        bool localPerfListsProcesses;
        bool snapshot;
    };
    const Case cases[] = {
        {"local, no process object", "\\\\LOCALPC", false, true},
        {"local in another case", "\\\\localpc", false, true},
        {"local with processes in its data", "\\\\LOCALPC", true, false},
        {"another computer", "\\\\ALPHA", false, false},
    };
    StartOn(kLocalPath, ID_PAGE_PROCESSES);
    for (const Case& c : cases) {
        // Never switched back, so the cases that need a local table without processes have to come
        // before this one.
        if (c.localPerfListsProcesses) net.Local().counterTable = perf::StandardCounterTable();
        net.ClearRecords();
        // Loads the given machine directly, whatever the tree has selected. The rows are looked at
        // only after Pump has let the load finish.
        Page().StartLoad(netapi::Machine(W(c.machine)), nullptr);
        Pump();
        EXPECT_EQ(c.snapshot ? 1 : 0, net.CallCount("CreateToolhelp32Snapshot")) << c.what;
        EXPECT_EQ(5u, Rows().size()) << c.what;
    }
    // A remote machine whose data lists nothing stays empty.
    net.Find("ALPHA")->processes.clear();
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_TRUE(Rows().empty());
}

TEST_F(ProcessCommandsTest, ASnapshotThatFailsLeavesThePageEmptyQuietly) {
    StartOn(kLocalPath, ID_PAGE_PROCESSES);
    // Process32FirstW works on a snapshot that already exists, so its failure path also has a
    // handle to close.
    for (const char* call : {"CreateToolhelp32Snapshot", "Process32FirstW"}) {
        net.ClearRecords();
        net.Fail(call, ERROR_ACCESS_DENIED);
        Page().StartLoad(netapi::Machine(L"\\\\LOCALPC"), nullptr);
        Pump();
        // StartOn had filled the page before, so an empty list means that the failed load took the
        // old rows away.
        EXPECT_TRUE(Rows().empty()) << call;
        EXPECT_TRUE(net.messageBoxes.empty() && net.beeps.empty()) << call;
        EXPECT_TRUE(net.OpenResources().empty()) << call;
    }
}

TEST_F(ProcessCommandsTest, KillAsksWithTheNamesAsTextsAndOnlyYesEnds) {
    // A name with %s and %n in it would be garbled, or worse, if it were ever used as a format
    // string. It has to appear unchanged in the question.
    net.Local().processes.push_back({u"100%s%n", 777});
    StartOn(kLocalPath, ID_PAGE_PROCESSES);
    Kill("100%s%n.exe", IDNO);
    ASSERT_EQ(1u, net.messageBoxes.size());
    EXPECT_EQ("Do you want to end process 100%s%n.exe (777) on LOCALPC?", LastBox().text);
    EXPECT_EQ(kQuestion, LastBox().flags);
    EXPECT_EQ("Zorbel", LastBox().caption);
    // With No as the answer the process is not even opened, and all six rows stay.
    EXPECT_EQ(0, net.CallCount("OpenProcess"));
    EXPECT_EQ(6u, Rows().size());

    Kill("notepad.exe");
    // Only the right to terminate is asked for, on the id from the row, and a single time.
    EXPECT_THAT(Details("OpenProcess"), ElementsAre(std::to_string(PROCESS_TERMINATE) + " 300"));
    EXPECT_THAT(Details("TerminateProcess"), ElementsAre("1"));
    EXPECT_EQ(1u, net.messageBoxes.size());  // the question only: a success says nothing
    EXPECT_THAT(Rows(), ::testing::Not(::testing::Contains("notepad.exe |   300")));
    // Six rows less the one that was ended.
    EXPECT_EQ(5u, Rows().size());
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
}

TEST_F(ProcessCommandsTest, NoSelectionBeepsAndTheDeleteKeyAsksToo) {
    StartOn(kLocalPath, ID_PAGE_PROCESSES);
    ClearSelection(Page().Handle());
    Command(ID_PROCESS_KILL);
    EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK)));
    EXPECT_TRUE(net.messageBoxes.empty());
    // The command stops before it reaches the system: no call at all is recorded.
    EXPECT_TRUE(net.calls.empty());

    SelectRow(Page().Handle(), "worker.exe");
    // Built by hand and sent to the list's parent, the way a list view reports a key press.
    NMLVKEYDOWN key{};
    key.hdr = NMHDR{Page().Handle(), IDC_PAGE_PROCESSES, static_cast<UINT>(LVN_KEYDOWN)};
    key.wVKey = VK_DELETE;
    ::SendMessageA(::GetParent(Page().Handle()), WM_NOTIFY, IDC_PAGE_PROCESSES, reinterpret_cast<LPARAM>(&key));
    Pump();
    EXPECT_EQ("Do you want to end process worker.exe (512) on LOCALPC?", LastBox().text);
    // Another key asks nothing.
    net.ClearRecords();
    key.wVKey = 'A';
    ::SendMessageA(::GetParent(Page().Handle()), WM_NOTIFY, IDC_PAGE_PROCESSES, reinterpret_cast<LPARAM>(&key));
    Pump();
    EXPECT_TRUE(net.messageBoxes.empty());
}

// Each case breaks one step and expects that step's error code in the message, an unchanged page
// and no resource left open.
TEST_F(ProcessCommandsTest, FailuresShowTheSystemsTextAndKeepThePage) {
    struct Case {
        const char* path;
        const char* computer;
        const char* row;
        const char* process;
        // Applied after the page has loaded, so it affects the command and not the listing.
        std::function<void(sim::Network&)> fault;
        DWORD code;
    };
    // The same snapshot failure gives two results. Idle cannot be opened, so the open error is
    // shown; explorer can, so the failed check is shown and the process is not ended. Idle and
    // System need no injected fault, since the simulated system refuses them itself.
    const Case cases[] = {
        // The local computer.
        {kLocalPath, "LOCALPC", "notepad.exe", "notepad.exe (300)",
         [](sim::Network& n) { n.Local().endRefusals[300] = ERROR_ACCESS_DENIED; }, ERROR_ACCESS_DENIED},
        {kLocalPath, "LOCALPC", "Idle.exe", "Idle.exe (0)", [](sim::Network&) {}, ERROR_INVALID_PARAMETER},
        {kLocalPath, "LOCALPC", "System.exe", "System.exe (4)", [](sim::Network&) {}, ERROR_ACCESS_DENIED},
        // The idle process's id is not opened either, but a snapshot lists it: the system's answer stands.
        {kLocalPath, "LOCALPC", "Idle.exe", "Idle.exe (0)",
         [](sim::Network& n) { n.Fail("CreateToolhelp32Snapshot", ERROR_NOT_ENOUGH_MEMORY); }, ERROR_INVALID_PARAMETER},
        {kLocalPath, "LOCALPC", "explorer.exe", "explorer.exe (1204)",
         [](sim::Network& n) { n.Fail("TerminateProcess", ERROR_GEN_FAILURE); }, ERROR_GEN_FAILURE},
        {kLocalPath, "LOCALPC", "explorer.exe", "explorer.exe (1204)",
         [](sim::Network& n) { n.Fail("CreateToolhelp32Snapshot", ERROR_NOT_ENOUGH_MEMORY); }, ERROR_NOT_ENOUGH_MEMORY},
        // Another computer, through its management service.
        {kAlphaPath, "ALPHA", "notepad.exe", "notepad.exe (300)",
         [](sim::Network& n) { n.Find("ALPHA")->managementReachable = false; }, RPC_S_SERVER_UNAVAILABLE},
        {kAlphaPath, "ALPHA", "notepad.exe", "notepad.exe (300)",
         [](sim::Network& n) { n.Find("ALPHA")->endRefusals[300] = ERROR_ACCESS_DENIED; }, ERROR_ACCESS_DENIED},
        {kAlphaPath, "ALPHA", "Idle.exe", "Idle.exe (0)", [](sim::Network&) {}, ERROR_ACCESS_DENIED},
        {kAlphaPath, "ALPHA", "System.exe", "System.exe (4)", [](sim::Network&) {}, ERROR_ACCESS_DENIED},
        {kAlphaPath, "ALPHA", "explorer.exe", "explorer.exe (1204)",
         [](sim::Network& n) { n.Fail("ManagementExecMethod", ERROR_ACCESS_DENIED); }, ERROR_ACCESS_DENIED},
    };
    Start();
    for (const Case& c : cases) {
        std::vector<std::string> before = ShowThenBreak(c.path, c.fault);
        Kill(c.row);
        // The question and then the error.
        ASSERT_EQ(2u, net.messageBoxes.size()) << c.process;
        EXPECT_EQ(Failure(c.process, c.computer, c.code), LastBox().text);
        EXPECT_EQ(kError, LastBox().flags) << c.process;
        EXPECT_EQ(before, Rows()) << c.process;
        // The machine's list has not changed, so a reload would show the same rows. A registry
        // open would give it away, because loading begins with the counter table.
        EXPECT_EQ(0, net.CallCount("RegOpenKeyExA")) << c.process << ": reloaded";
        EXPECT_TRUE(net.OpenResources().empty()) << c.process << ::testing::PrintToString(net.OpenResources());
        net.ClearFaults();
        // Refusals and reachability are set on the computers themselves and are put back by hand,
        // so that the next case starts from a working network.
        for (sim::Computer* computer : {&net.Local(), net.Find("ALPHA")}) {
            computer->endRefusals.clear();
            computer->managementReachable = true;
        }
    }
}

TEST_F(ProcessCommandsTest, AProcessThatHasEndedIsSaidSoAndThePageReloadsOnTheRowThatTookItsPlace) {
    struct Case {
        const char* what;
        const char* path;
        const char* computer;
        const char* row;
        const char* process;
        std::function<void(sim::Network&)> ended;
        // The row selected after the reload. In name order notepad is third, and once it is gone
        // System moves up to third. Worker is last, so the selection falls back to System, the new
        // last row.
        const char* selectedAfter;
        bool gone;  // the machine no longer lists it
    };
    const Case cases[] = {
        // The system has no process of that id.
        {"local", kLocalPath, "LOCALPC", "worker.exe", "worker.exe (512)", [](sim::Network& n) { Remove(n.Local(), 512); },
         "System.exe |    4", true},
        // Still opened and "ended" by the system, as on Wine: the snapshot tells.
        {"local, still opened", kLocalPath, "LOCALPC", "notepad.exe", "notepad.exe (300)",
         [](sim::Network& n) {
             // Gone from the list but still openable: OpenProcess succeeds, and only the check
             // against the snapshot can notice that the process has ended.
             Remove(n.Local(), 300);
             n.Local().openableEnded = {300};
         },
         "System.exe |    4", true},
        // The management service has no such instance.
        {"remote", kAlphaPath, "ALPHA", "worker.exe", "worker.exe (512)", [](sim::Network& n) { Remove(*n.Find("ALPHA"), 512); },
         "System.exe |    4", true},
        {"remote, ended between the check and the end", kAlphaPath, "ALPHA", "explorer.exe", "explorer.exe (1204)",
         [](sim::Network& n) {
             // The name is read, then the service no longer finds the process.
             n.Fail("ManagementExecMethod", 0x80041002);
         },
         "explorer.exe | 1204", false},
    };
    Start();
    // Kept because the cases remove processes. Both lists are restored before each page load,
    // otherwise a later case would not find its row.
    const std::vector<perf::ProcessSample> running = net.Local().processes;
    for (const Case& c : cases) {
        for (sim::Computer* computer : {&net.Local(), net.Find("ALPHA")}) computer->processes = running;
        ShowThenBreak(c.path, c.ended);
        Kill(c.row);
        ASSERT_EQ(2u, net.messageBoxes.size()) << c.what;
        EXPECT_EQ(std::string("Process ") + c.process + " on " + c.computer + " has already ended.", LastBox().text)
            << c.what;
        // A warning, not the stop icon of a failure: the process is gone, as the user wanted.
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), LastBox().flags) << c.what;
        // Holds for the process that could still be opened as well: the check comes before the
        // end.
        EXPECT_EQ(0, net.CallCount("TerminateProcess")) << c.what;
        // Reloaded: the page shows what the machine lists now.
        std::vector<std::string> rows = Rows();
        // Matches the start of the row, because the padded id follows the name.
        bool listed = std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return row.rfind(c.row, 0) == 0; });
        // In the last case the service reports the process as missing while the machine still
        // lists it, so the reload brings the row back.
        EXPECT_EQ(!c.gone, listed) << c.what;
        EXPECT_EQ(c.selectedAfter, SelectedRow()) << c.what;
        EXPECT_TRUE(net.OpenResources().empty()) << c.what << ::testing::PrintToString(net.OpenResources());
        net.ClearFaults();
        net.Local().openableEnded.clear();
    }
}

TEST_F(ProcessCommandsTest, AnIdThatNowNamesAnotherProcessIsNotEnded) {
    StartOn(kLocalPath, ID_PAGE_PROCESSES);
    // The page still shows notepad for this id. Ending by id alone would hit calc, so the current
    // name has to be compared with the row first.
    net.Local().processes[2].name = u"calc";  // id 300 went to another program
    Kill("notepad.exe");
    EXPECT_EQ("Process ID 300 on LOCALPC now belongs to calc.exe, not notepad.exe: the list is out of date and "
              "nothing was ended.\nRefresh the page and try again.",
              LastBox().text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), LastBox().flags);
    EXPECT_EQ(0, net.CallCount("TerminateProcess"));
    // Nothing was removed from the machine, under the old name or the new one.
    EXPECT_EQ(5u, net.Local().processes.size());
    EXPECT_TRUE(net.OpenResources().empty());

    // The same through another computer's management service.
    SelectTreePath(kAlphaPath);
    Command(ID_PAGE_PROCESSES);
    net.Find("ALPHA")->processes[2].name = u"calc";
    Kill("notepad.exe");
    // rfind with position 0 returns 0 only when the text starts this way; the rest of the message
    // was compared in full above.
    EXPECT_EQ(0u, LastBox().text.rfind("Process ID 300 on ALPHA now belongs to calc.exe, not notepad.exe", 0));
    // The name is read from the service first, and the mismatch stops the command before Terminate
    // is called.
    EXPECT_EQ(0, net.CallCount("ManagementExecMethod"));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(ProcessCommandsTest, AnotherComputerEndsItThroughItsManagementService) {
    StartOn(kAlphaPath, ID_PAGE_PROCESSES);
    Kill("notepad.exe");
    EXPECT_EQ("Do you want to end process notepad.exe (300) on ALPHA?", net.messageBoxes[0].text);
    // The three steps on the remote side: connect to the namespace, read the name for the check,
    // then terminate. Reason=1 matches the exit code used on the local computer.
    EXPECT_THAT(Details("ConnectManagement"), ElementsAre("\\\\ALPHA root\\cimv2"));
    EXPECT_THAT(Details("ManagementGetProperty"), ElementsAre("ALPHA Win32_Process.Handle=\"300\" Name"));
    EXPECT_THAT(Details("ManagementExecMethod"), ElementsAre("ALPHA Win32_Process.Handle=\"300\" Terminate Reason=1"));
    // This computer has a process 300 too, so a local call here would end the wrong notepad.
    EXPECT_EQ(0, net.CallCount("OpenProcess"));
    EXPECT_EQ(0, net.CallCount("CreateToolhelp32Snapshot"));
    EXPECT_EQ(1u, net.messageBoxes.size());
    EXPECT_EQ(4u, Rows().size());
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
}

TEST_F(ProcessCommandsTest, SpawnOnTheLocalComputerSelectsTheNewRow) {
    StartOn(kLocalPath, ID_PAGE_PROCESSES);
    Spawn([&](HWND dialog) {
        EXPECT_EQ("Spawn New Process on LOCALPC", WindowText(dialog));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_SPAWN_BROWSE)));
        EXPECT_EQ(::GetDlgItem(dialog, IDC_SPAWN_COMMAND), ::GetFocus());
        Type(dialog, IDC_SPAWN_COMMAND, "notepad.exe C:\\notes.txt");
        Type(dialog, IDC_SPAWN_FOLDER, "C:\\windows");
        ClickButton(dialog, IDOK);
    });
    // No application name is passed, so the system takes the program from the command line. That
    // is why the quoting of the line matters.
    EXPECT_THAT(Details("CreateProcessW"), ElementsAre("(none)|notepad.exe C:\\notes.txt|C:\\windows|0 0"));
    EXPECT_TRUE(net.messageBoxes.empty());
    // The page was reloaded and the selection is found by the id of the new process, 5000 here.
    EXPECT_EQ("notepad.exe | 5000", SelectedRow());
    EXPECT_EQ(Page().Handle(), ::GetFocus());
    EXPECT_EQ(6u, Rows().size());
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    // An empty working folder lets the system choose.
    Spawn([&](HWND dialog) {
        Type(dialog, IDC_SPAWN_COMMAND, "\"C:\\Program Files\\Tool\\tool.exe\" -x");
        ClickButton(dialog, IDOK);
    });
    // Records are cleared for each dialog, so only the second start is listed. The blank folder is
    // passed as none, not as an empty text.
    EXPECT_THAT(Details("CreateProcessW"), ElementsAre("(none)|\"C:\\Program Files\\Tool\\tool.exe\" -x|(none)|0 0"));
    EXPECT_EQ("tool.exe | 5004", SelectedRow());
}

TEST_F(ProcessCommandsTest, SpawnOnAnotherComputerUsesItsManagementService) {
    StartOn(kAlphaPath, ID_PAGE_PROCESSES);
    Spawn([&](HWND dialog) {
        EXPECT_EQ("Spawn New Process on ALPHA", WindowText(dialog));
        // Browsing is off for another computer, while the local dialog has it on; the command has
        // to be typed.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_SPAWN_BROWSE)));
        Type(dialog, IDC_SPAWN_COMMAND, "cmd.exe /c backup");
        Type(dialog, IDC_SPAWN_FOLDER, "D:\\jobs");
        ClickButton(dialog, IDOK);
    });
    EXPECT_THAT(Details("ManagementExecMethod"),
                ElementsAre("ALPHA Win32_Process Create CommandLine=cmd.exe /c backup CurrentDirectory=D:\\jobs"));
    EXPECT_EQ(0, net.CallCount("CreateProcessW"));
    // The id comes back from the remote service and is used to select the row in the same way as a
    // local one.
    EXPECT_EQ("cmd.exe | 5000", SelectedRow());
    Spawn([&](HWND dialog) {
        Type(dialog, IDC_SPAWN_COMMAND, "calc");
        ClickButton(dialog, IDOK);
    });
    // With the folder left blank, CurrentDirectory is left out of the call altogether.
    EXPECT_THAT(Details("ManagementExecMethod"), ElementsAre("ALPHA Win32_Process Create CommandLine=calc"));
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
}

// An unquoted program with a space would start "C:\Program.exe" if there were one: it is
// started quoted, here and on another computer, and a line whose program cannot be told is refused.
TEST_F(ProcessCommandsTest, SpawnQuotesAnUnquotedProgramWithASpace) {
    StartOn(kLocalPath, ID_PAGE_PROCESSES);
    Spawn([&](HWND dialog) {
        // The quotes close right after ".exe", so "-x" stays outside them as an argument.
        Type(dialog, IDC_SPAWN_COMMAND, "C:\\Program Files\\Acme\\agent.exe -x");
        ClickButton(dialog, IDOK);
    });
    EXPECT_THAT(Details("CreateProcessW"), ElementsAre("(none)|\"C:\\Program Files\\Acme\\agent.exe\" -x|(none)|0 0"));
    EXPECT_EQ("agent.exe | 5000", SelectedRow());
    Spawn([&](HWND dialog) {
        // Without an extension the end of the program cannot be told from the start of its
        // arguments, so the line is refused and not guessed at.
        Type(dialog, IDC_SPAWN_COMMAND, "C:\\Program Files\\Acme\\agent -x");
        ClickButton(dialog, IDOK);
        EXPECT_TRUE(::IsWindowVisible(dialog));
        EXPECT_EQ(::GetDlgItem(dialog, IDC_SPAWN_COMMAND), ::GetFocus());
        EXPECT_EQ("C:\\Program Files\\Acme\\agent -x", Field(dialog, IDC_SPAWN_COMMAND));
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_THAT(BoxTexts(), ElementsAre("Command line: the command holds a space but names no .exe, .com, .bat or .cmd "
                                        "program; put the program in quotes."));
    // The refusal comes before any start; the dialog was left with Cancel.
    EXPECT_EQ(0, net.CallCount("CreateProcessW"));

    SelectTreePath(kAlphaPath);
    Spawn([&](HWND dialog) {
        Type(dialog, IDC_SPAWN_COMMAND, "C:\\Program Files\\Acme\\agent.exe");
        ClickButton(dialog, IDOK);
    });
    EXPECT_THAT(Details("ManagementExecMethod"),
                ElementsAre("ALPHA Win32_Process Create CommandLine=\"C:\\Program Files\\Acme\\agent.exe\""));
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
}

TEST_F(ProcessCommandsTest, SpawnChecksTheCommandLineAndKeepsTheInputOnFailure) {
    struct Case {
        const char* path;
        const char* computer;
        // Set after the page has loaded and still in force when the dialog is confirmed.
        std::function<void(sim::Network&)> fault;
        DWORD code;
    };
    const Case cases[] = {
        {kLocalPath, "LOCALPC", [](sim::Network& n) { n.Local().startRefusal = ERROR_FILE_NOT_FOUND; }, ERROR_FILE_NOT_FOUND},
        {kLocalPath, "LOCALPC", [](sim::Network& n) { n.Fail("CreateProcessW", ERROR_ACCESS_DENIED); }, ERROR_ACCESS_DENIED},
        {kAlphaPath, "ALPHA", [](sim::Network& n) { n.Find("ALPHA")->startRefusal = ERROR_ACCESS_DENIED; }, ERROR_ACCESS_DENIED},
        {kAlphaPath, "ALPHA", [](sim::Network& n) { n.Find("ALPHA")->startRefusal = ERROR_PATH_NOT_FOUND; }, ERROR_PATH_NOT_FOUND},
        {kAlphaPath, "ALPHA", [](sim::Network& n) { n.Find("ALPHA")->managementReachable = false; }, RPC_S_SERVER_UNAVAILABLE},
        // The whole computer gone: the locator's transport failure, told as the system tells it.
        {kAlphaPath, "ALPHA", [](sim::Network& n) { n.Find("ALPHA")->reachable = false; }, RPC_S_SERVER_UNAVAILABLE},
    };
    Start();
    for (const Case& c : cases) {
        std::vector<std::string> before = ShowThenBreak(c.path, c.fault);
        // One dialog takes two attempts, a blank line and then a refused command, which also shows
        // that it can be used again after a message.
        Spawn([&](HWND dialog) {
            // Blank: the field is named, nothing reaches the machine, the dialog stays.
            Type(dialog, IDC_SPAWN_COMMAND, "   ");
            // Spaces alone count as empty.
            ClickButton(dialog, IDOK);
            EXPECT_EQ("The Command line field is empty: type the program to start and its arguments.", LastBox().text);
            EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), LastBox().flags);
            // The sum covers both ways of starting, so the same check serves the local and the
            // remote cases.
            EXPECT_EQ(0, net.CallCount("CreateProcessW") + net.CallCount("ConnectManagement"));
            EXPECT_TRUE(::IsWindow(dialog));
            EXPECT_EQ(::GetDlgItem(dialog, IDC_SPAWN_COMMAND), ::GetFocus());
            // Refused: the system's text, the dialog stays open with what was typed.
            Type(dialog, IDC_SPAWN_COMMAND, "backup.exe /all");
            Type(dialog, IDC_SPAWN_FOLDER, "C:\\jobs");
            ClickButton(dialog, IDOK);
            EXPECT_EQ("Unable to start backup.exe /all on " + std::string(c.computer) + ":\n" + fw::SystemErrorText(c.code),
                      LastBox().text);
            EXPECT_EQ(kError, LastBox().flags);
            EXPECT_TRUE(::IsWindowVisible(dialog));
            // Compared after the message was closed: the user can correct the input without typing
            // it again.
            EXPECT_EQ("backup.exe /all", Field(dialog, IDC_SPAWN_COMMAND));
            EXPECT_EQ("C:\\jobs", Field(dialog, IDC_SPAWN_FOLDER));
            ClickButton(dialog, IDCANCEL);
        });
        // The warning for the blank field and the refusal. Cancelling adds no message.
        EXPECT_EQ(2u, net.messageBoxes.size()) << c.computer;
        EXPECT_EQ(before, Rows());
        EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
        // The faults and each setting changed on a computer are put back, so no case inherits the
        // failure of the one before it.
        net.ClearFaults();
        net.Local().startRefusal = 0;
        net.Find("ALPHA")->startRefusal = 0;
        net.Find("ALPHA")->managementReachable = true;
        net.Find("ALPHA")->reachable = true;
    }
}

TEST_F(ProcessCommandsTest, TheDialogBrowsesTabsEscapesAndSitsOverTheFrame) {
    StartOn(kLocalPath, ID_PAGE_PROCESSES);
    // A single choice is queued, so the second click on Browse gets none and acts as a cancelled
    // file dialog.
    net.openFileChoices = {"C:\\Program Files\\Tool\\tool.exe"};
    Spawn([&](HWND dialog) {
        ClickButton(dialog, IDC_SPAWN_BROWSE);
        // The chosen path holds a space and arrives quoted, ready to be followed by arguments.
        EXPECT_EQ("\"C:\\Program Files\\Tool\\tool.exe\"", Field(dialog, IDC_SPAWN_COMMAND));
        EXPECT_EQ(1, net.CallCount("GetOpenFileNameA"));
        // Cancelled: the field keeps its text.
        ClickButton(dialog, IDC_SPAWN_BROWSE);
        EXPECT_EQ("\"C:\\Program Files\\Tool\\tool.exe\"", Field(dialog, IDC_SPAWN_COMMAND));
        // Tab order and the default button.
        std::vector<int> order;
        HWND item = ::GetDlgItem(dialog, IDC_SPAWN_COMMAND);
        // Records an item and then steps on, so five rounds list the command field first and stop
        // before the order wraps around.
        for (int i = 0; i < 5; ++i, item = ::GetNextDlgTabItem(dialog, item, FALSE)) order.push_back(::GetDlgCtrlID(item));
        EXPECT_THAT(order, ElementsAre(IDC_SPAWN_COMMAND, IDC_SPAWN_BROWSE, IDC_SPAWN_FOLDER, IDOK, IDCANCEL));
        // The low word of the answer is the id of the default button, the one Enter presses.
        EXPECT_EQ(IDOK, LOWORD(::SendMessageA(dialog, DM_GETDEFID, 0, 0)));
        // Centred on the frame.
        RECT frame{}, self{};
        ::GetWindowRect(Frame().Handle(), &frame);
        ::GetWindowRect(dialog, &self);
        // Halving the sums and placing the window both round to whole pixels, hence the tolerance
        // of 2.
        EXPECT_NEAR((frame.left + frame.right) / 2, (self.left + self.right) / 2, 2);
        EXPECT_NEAR((frame.top + frame.bottom) / 2, (self.top + self.bottom) / 2, 2);
        // A mnemonic moves to its field; Esc closes the dialog.
        ::PostMessageA(::GetFocus(), WM_SYSCHAR, 'w', 1 << 29);
        // The keys are posted, not sent, because the dialog's message loop is what turns them into
        // mnemonics and Esc; bit 29 marks Alt as held. This second action runs once the loop has
        // gone on, when the focus has already moved, and then posts Esc.
        OnNextDialog([&](HWND same) {
            EXPECT_EQ(::GetDlgItem(same, IDC_SPAWN_FOLDER), ::GetFocus());
            ::PostMessageA(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
        });
    });
    // Esc closes the dialog without starting the command that Browse had filled in.
    EXPECT_EQ(0, net.CallCount("CreateProcessW"));
    EXPECT_EQ(5u, Rows().size());
}

}  // namespace
