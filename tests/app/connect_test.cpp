// Connect to Computer over the simulated network: the names accepted and refused, computers
// that answer, refuse and never answer, the local computer, and the switch of machine.
#include "app/server_name.h"
#include "framework/error_text.h"
#include "pages/services/service_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"
#include "support/held_call.h"

using ::testing::ElementsAre;

namespace {

using sim::PortAnswer;

class ConnectTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        net.Local().addresses = {{10, 0, 0, 1}};
        net.Find("SERVER1")->addresses = {{10, 0, 0, 5}};
        // Computers that network browsing does not list.
        sim::Computer& hidden = net.AddComputer("HIDDEN1");
        hidden.addresses = {{10, 0, 0, 21}, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x21}};
        hidden.services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING}};
        net.AddComputer("REFUSER").addresses = {{10, 0, 0, 22}};
        net.Find("REFUSER")->ports = {};
        net.AddComputer("SILENT").addresses = {{10, 0, 0, 23}};
        net.Find("SILENT")->ports = {{445, PortAnswer::kSilent}, {139, PortAnswer::kSilent}};
        net.AddComputer("ONLY139").addresses = {{10, 0, 0, 24}};
        net.Find("ONLY139")->ports = {{445, PortAnswer::kRefuses}, {139, PortAnswer::kAccepts}};
        net.AddComputer("NOADDR");
        Start();
    }

    // What the dialog showed and did after the name was typed and OK pressed.
    struct Outcome {
        bool stayedOpen = false;
        std::string text;                  // the name field afterwards
        std::vector<std::string> offered;  // the names in the combo box's list
        bool focusOnName = false;
    };

    static std::vector<std::string> Offered(HWND combo) {
        std::vector<std::string> names;
        for (int i = 0, n = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0)); i < n; ++i) {
            char text[300] = {};
            ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }

    // Opens the dialog with Ctrl+K, types `typed` and presses OK; a dialog that stays open is
    // then cancelled.
    Outcome Connect(const std::string& typed) {
        Outcome outcome;
        bool opened = false;
        OnNextDialog([&](HWND dialog) {
            opened = true;
            HWND combo = ::GetDlgItem(dialog, IDC_CONNECT_NAME);
            outcome.offered = Offered(combo);
            ::SetWindowTextA(combo, typed.c_str());
            ClickButton(dialog, IDOK);
            outcome.stayedOpen = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            if (!outcome.stayedOpen) return;
            outcome.text = WindowText(combo);
            HWND focus = ::GetFocus();
            outcome.focusOnName = focus == combo || ::GetParent(focus) == combo;
            ClickButton(dialog, IDCANCEL);
        });
        PressKey('K', true);
        EXPECT_TRUE(opened) << typed;
        return outcome;
    }

    static std::string NoAnswer(const std::string& name, DWORD error) {
        return name + " does not answer: " + fw::SystemErrorText(error) + ".";
    }
};

TEST_F(ConnectTest, AcceptsNamesBackslashNamesDnsNamesAndAddresses) {
    struct Case {
        const char* typed;
        const char* machine;
        const char* title;                  // the name as typed
        std::vector<std::string> resolved;  // an address is also compared with the local computer's
        const char* connected;
    };
    const Case cases[] = {
        {"HIDDEN1", "\\\\HIDDEN1", "HIDDEN1", {"HIDDEN1"}, "10.0.0.21 445"},
        {"  \\\\hidden1\t", "\\\\hidden1", "hidden1", {"hidden1"}, "10.0.0.21 445"},
        {"\\\\\\HIDDEN1", "\\\\HIDDEN1", "HIDDEN1", {"HIDDEN1"}, "10.0.0.21 445"},
        {"hidden1.office.example", "\\\\hidden1.office.example", "hidden1.office.example", {"hidden1.office.example"},
         "10.0.0.21 445"},
        {"10.0.0.21", "\\\\10.0.0.21", "10.0.0.21", {"10.0.0.21", "LOCALPC"}, "10.0.0.21 445"},
        // A server name cannot hold ":": an IPv6 address goes by its ipv6-literal.net form.
        {"fe80::21", "\\\\fe80--21.ipv6-literal.net", "fe80::21", {"fe80::21", "LOCALPC"}, "fe80::21 445"},
        {"FE80::21%4", "\\\\fe80--21s4.ipv6-literal.net", "FE80::21%4", {"FE80::21%4", "LOCALPC"}, "fe80::21 445"},
    };
    for (const Case& c : cases) {
        SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
        net.ClearRecords();
        Outcome outcome = Connect(c.typed);
        EXPECT_FALSE(outcome.stayedOpen) << c.typed;
        EXPECT_EQ(c.machine, U8(Frame().CurrentMachine().Server())) << c.typed;
        EXPECT_EQ(std::string("Zorbel - ") + c.title, Title()) << c.typed;
        EXPECT_EQ(c.resolved, Details("StartResolution")) << c.typed;
        // Then the Information page looks up the machine's name for its DNS name and address.
        EXPECT_EQ(std::vector<std::string>{c.machine + 2}, Details("GetAddrInfoW")) << c.typed;
        EXPECT_THAT(Details("connect"), ElementsAre(c.connected)) << c.typed;
        EXPECT_TRUE(net.messageBoxes.empty()) << c.typed;
        EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    }
}

TEST_F(ConnectTest, RefusesNamesNoComputerCanHaveAndKeepsTheDialogOpen) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "Type the name or the address of the computer to administer."},
        {"  \t ", "Type the name or the address of the computer to administer."},
        {"\\\\", "Type the name or the address of the computer to administer."},
        {"SERVER 1", "A computer name cannot contain spaces."},
        {"SERVER\t1", "A computer name cannot contain control characters."},
        {"a*b", "A computer name cannot contain \"*\"."},
        {"\\\\SERVER1\\public", "A computer name cannot contain \"\\\"."},
        {"srv:x", "A computer name cannot contain \":\"."},
        {"who?", "A computer name cannot contain \"?\"."},
        {std::string(254, 'a'), "A computer name can have at most 253 characters."},
    };
    for (const auto& [typed, message] : cases) {
        net.ClearRecords();
        Outcome outcome = Connect(typed);
        EXPECT_TRUE(outcome.stayedOpen) << typed;
        EXPECT_EQ(typed, outcome.text);
        EXPECT_TRUE(outcome.focusOnName) << typed;
        ASSERT_EQ(1u, net.messageBoxes.size()) << typed;
        EXPECT_EQ(message, net.messageBoxes[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), net.messageBoxes[0].flags);
        EXPECT_EQ("Zorbel", net.messageBoxes[0].caption);
        EXPECT_EQ(0, net.CallCount("StartResolution")) << typed;
        EXPECT_EQ(0, net.CallCount("GetAddrInfoW")) << typed;
        EXPECT_EQ(L"\\\\LOCALPC", Frame().CurrentMachine().Server());
    }
    // The longest name passes the check (and is then looked up).
    Outcome longest = Connect(std::string(253, 'a'));
    EXPECT_EQ(NoAnswer(std::string(253, 'a'), WSAHOST_NOT_FOUND), BoxTexts().back());
    EXPECT_TRUE(longest.stayedOpen);
}

TEST_F(ConnectTest, AComputerThatDoesNotAnswerLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        DWORD error;
        std::vector<std::string> connects;
        DWORD waited;
    };
    const Case cases[] = {
        {"NOADDR", WSAHOST_NOT_FOUND, {}, 0},
        {"nowhere.example", WSAHOST_NOT_FOUND, {}, 0},
        {"REFUSER", WSAECONNREFUSED, {"10.0.0.22 445", "10.0.0.22 139"}, 0},
        // Nobody answers: each port's wait runs out after three seconds.
        {"SILENT", WSAETIMEDOUT, {"10.0.0.23 445", "10.0.0.23 139"}, 6000},
        {"10.9.9.9", WSAETIMEDOUT, {"10.9.9.9 445", "10.9.9.9 139"}, 6000},
    };
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    Command(ID_PAGE_SERVICES);
    for (const Case& c : cases) {
        net.ClearRecords();
        net.waitedMilliseconds = 0;
        std::vector<std::string> before = TreeLines(Tree().Handle());
        Outcome outcome = Connect(c.name);
        EXPECT_TRUE(outcome.stayedOpen) << c.name;
        EXPECT_EQ(c.name, outcome.text);
        EXPECT_THAT(BoxTexts(), ElementsAre(NoAnswer(c.name, c.error)));
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes[0].flags);
        EXPECT_EQ(c.connects, Details("connect")) << c.name;
        EXPECT_EQ(c.waited, net.waitedMilliseconds) << c.name;
        if (c.waited) {
            EXPECT_EQ(std::vector<std::string>(2, "3000"), Details("select")) << c.name;
        }
        EXPECT_EQ("Zorbel - SERVER1", Title());
        EXPECT_EQ(L"\\\\SERVER1", Frame().CurrentMachine().Server());
        EXPECT_EQ(0, net.CallCount("OpenSCManagerW")) << c.name;  // the page did not reload
        EXPECT_EQ(before, TreeLines(Tree().Handle()));
        EXPECT_EQ(L"SERVER1", Tree().Text(Tree().Selection()));
        EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    }
}

// Every page reads the computer reached by its name, its IPv4 address or its IPv6 address
// (which the calls take in its ipv6-literal.net form) as it reads one chosen in the tree.
TEST_F(ConnectTest, EveryPageShowsTheComputerConnectedToByNameOrAddress) {
    sim::Computer& hidden = *net.Find("HIDDEN1");
    hidden.type = SV_TYPE_NT | SV_TYPE_SERVER_NT | SV_TYPE_SERVER;
    hidden.drives = {L"C:"};
    hidden.loggedOn = {{L"OFFICE", L"jsmith"}};
    hidden.shares = {{L"public", STYPE_DISKTREE, L"Everyone", L"C:\\PUBLIC"}};
    hidden.users = {{L"jsmith"}};
    hidden.localGroups = {{L"Staff", {{L"HIDDEN1\\jsmith"}}}};
    hidden.processes = {{u"Idle", 0}, {u"System", 8}, {u"spoolsv", 300}};
    struct Case {
        const char* typed;
        std::vector<std::string> information;  // the page's first lines: the names the machine goes by
    };
    const Case cases[] = {
        {"HIDDEN1", {"Computer : HIDDEN1", "  Operating System", "    Windows NT 4.0", "    Standalone Server",
                     "  Information", "    HIDDEN1.office.example", "    10.0.0.21"}},
        {"10.0.0.21", {"Computer : 10.0.0.21", "  Operating System", "    Windows NT 4.0", "    Standalone Server",
                       "  Information", "    10.0.0.21", "    10.0.0.21"}},
        // The host name and address come from an IPv4-only call, which finds no IPv4 address
        // for an IPv6 one.
        {"fe80::21", {"Computer : fe80--21.ipv6-literal.net", "  Operating System", "    Windows NT 4.0",
                      "    Standalone Server"}},
    };
    for (const Case& c : cases) {
        SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
        net.ClearRecords();
        Connect(c.typed);
        for (UINT page : {ID_PAGE_INFO, ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) Command(page);
        std::vector<std::string> information = c.information;
        for (const char* line : {"  Logged on Users", "    OFFICE\\jsmith", "  Drives", "    C:"}) information.push_back(line);
        EXPECT_EQ(information, TreeLines(Host().Page(PageId(0)).Control().Handle())) << c.typed;
        EXPECT_THAT(ListRows(Host().Page(PageId(1)).Control().Handle(), 3), ElementsAre("public | Everyone | Disk drive")) << c.typed;
        EXPECT_THAT(TreeLines(Host().Page(PageId(2)).Control().Handle()), ElementsAre("Users", "  Staff", "    HIDDEN1\\jsmith"))
            << c.typed;
        EXPECT_THAT(ListRows(Host().Page(PageId(3)).Control().Handle(), 3), ElementsAre("Spooler | Print Spooler | Running"))
            << c.typed;
        EXPECT_THAT(ListRows(Host().Page(PageId(4)).Control().Handle(), 2),
                    ElementsAre("Idle.exe |     0", "spoolsv.exe |   300", "System.exe |     8"))
            << c.typed;
        EXPECT_EQ(std::string("Zorbel - ") + c.typed, Title());
        EXPECT_TRUE(net.messageBoxes.empty()) << c.typed;
        EXPECT_TRUE(net.beeps.empty()) << c.typed;
    }
}

// Windows refuses a server name that holds ":" in every call; the ipv6-literal.net form, an
// IPv4 address and a DNS name reach the computer.
TEST_F(ConnectTest, TheNetworkRefusesServerNamesWithAColonAndResolvesAddresses) {
    auto reached = [&](const std::string& machine) {
        std::wstring server(machine.begin(), machine.end());
        std::vector<DWORD> answers;
        LPBYTE info = nullptr;
        NET_API_STATUS status = net.NetServerGetInfo(&server[0], 101, &info);
        if (info) net.NetApiBufferFree(info);
        answers.push_back(status);
        SC_HANDLE manager = net.OpenSCManagerW(server.c_str(), nullptr, SC_MANAGER_CONNECT);
        answers.push_back(manager ? 0 : net.GetLastError());
        if (manager) net.CloseServiceHandle(manager);
        HKEY key = nullptr;
        answers.push_back(static_cast<DWORD>(net.RegConnectRegistryW(server.c_str(), HKEY_LOCAL_MACHINE, &key)));
        if (key) net.RegCloseKey(key);
        LSA_UNICODE_STRING system{static_cast<USHORT>(server.size() * 2), static_cast<USHORT>(server.size() * 2),
                                  &server[0]};
        LSA_OBJECT_ATTRIBUTES attributes{};
        LSA_HANDLE policy = nullptr;
        answers.push_back(net.LsaNtStatusToWinError(net.LsaOpenPolicy(&system, &attributes, POLICY_VIEW_LOCAL_INFORMATION, &policy)));
        if (policy) net.LsaClose(policy);
        platform::ManagementConnection service;
        HRESULT hr = net.ConnectManagement(server.c_str(), L"root\\cimv2", nullptr, nullptr, service.put());
        answers.push_back(hr == HRESULT_FROM_WIN32(ERROR_INVALID_NAME) ? ERROR_INVALID_NAME : static_cast<DWORD>(hr));
        return answers;
    };
    const std::vector<DWORD> kRefused(5, ERROR_INVALID_NAME), kReached(5, 0);
    EXPECT_EQ(kRefused, reached("\\\\fe80::21"));
    EXPECT_EQ(kRefused, reached("\\\\fe80::21%4"));
    for (const char* machine : {"\\\\HIDDEN1", "\\\\hidden1.office.example", "\\\\10.0.0.21", "\\\\fe80--21.ipv6-literal.net",
                                "\\\\FE80--21S4.IPV6-LITERAL.NET"}) {
        EXPECT_EQ(kReached, reached(machine)) << machine;
    }
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
}

// The machine name of a computer given by name or address.
TEST(MachineName, AnIpv6AddressGoesByItsIpv6LiteralNetForm) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"SERVER1", L"\\\\SERVER1"},
        {L"server1.example.com", L"\\\\server1.example.com"},
        {L"10.0.0.21", L"\\\\10.0.0.21"},
        {L"fe80::21", L"\\\\fe80--21.ipv6-literal.net"},
        {L"fe80::21%4", L"\\\\fe80--21s4.ipv6-literal.net"},
        {L"FE80:0:0:0:0:0:0:21", L"\\\\fe80--21.ipv6-literal.net"},
        {L"::1", L"\\\\--1.ipv6-literal.net"},
        {L"2001:db8::", L"\\\\2001-db8--.ipv6-literal.net"},
        // The first of the longest runs of zero groups is the one left out.
        {L"2001:db8:0:0:1:0:0:1", L"\\\\2001-db8--1-0-0-1.ipv6-literal.net"},
        {L"2001:db8:0:1:1:1:1:1", L"\\\\2001-db8-0-1-1-1-1-1.ipv6-literal.net"},
        // An embedded IPv4 address is written in hexadecimal groups: a name has no dots there.
        {L"::ffff:10.0.0.21", L"\\\\--ffff-a00-15.ipv6-literal.net"},
    };
    for (const auto& [computer, machine] : cases) EXPECT_EQ(machine, MachineNameFor(computer)) << fw::ToUtf8(computer);
}

// Each step of the check is bounded by the clock: the name's resolution, then each port tried
// on all the computer's addresses, which share its time.
TEST_F(ConnectTest, EachStepOfTheCheckEndsInTimeAndEveryAddressHasItsShare) {
    net.AddComputer("SLOWDNS").addresses = {{10, 0, 0, 31}};
    net.Find("SLOWDNS")->resolveMilliseconds = 20000;
    net.AddComputer("SLOWISH").addresses = {{10, 0, 0, 32}};
    net.Find("SLOWISH")->resolveMilliseconds = 2500;
    const std::vector<unsigned char> v6 = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33};
    sim::Computer& dual = net.AddComputer("DUAL");
    dual.addresses = {v6, {10, 0, 0, 33}};
    dual.droppingAddresses = {v6};
    sim::Computer& dropping = net.AddComputer("DROPPING");
    dropping.addresses = {v6 /* taken by DUAL */, {10, 0, 0, 34}};
    dropping.addresses[0].back() = 0x34;
    dropping.droppingAddresses = dropping.addresses;
    net.unknownNameMilliseconds = 10000;
    struct Case {
        const char* name;
        DWORD error;  // 0: it answers
        DWORD waited;
        std::vector<std::string> connects;
    };
    const Case cases[] = {
        // The resolution is cut at three seconds, with no connection tried.
        {"SLOWDNS", WSAETIMEDOUT, 3000, {}},
        {"nowhere", WSAETIMEDOUT, 3000, {}},
        {"SLOWISH", 0, 2500, {"10.0.0.32 445"}},
        // The IPv6 address that drops its connections has half of the three seconds; the IPv4
        // address then has the other half, and answers.
        {"DUAL", 0, 1500, {"fe80::33 445", "10.0.0.33 445"}},
        {"DROPPING", WSAETIMEDOUT, 6000, {"fe80::34 445", "10.0.0.34 445", "fe80::34 139", "10.0.0.34 139"}},
    };
    for (const Case& c : cases) {
        SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
        net.ClearRecords();
        net.waitedMilliseconds = 0;
        Outcome outcome = Connect(c.name);
        EXPECT_EQ(c.error != 0, outcome.stayedOpen) << c.name;
        EXPECT_EQ(c.error ? std::vector<std::string>{NoAnswer(c.name, c.error)} : std::vector<std::string>{}, BoxTexts())
            << c.name;
        EXPECT_EQ(c.waited, net.waitedMilliseconds) << c.name;
        EXPECT_EQ(c.connects, Details("connect")) << c.name;
        EXPECT_EQ(c.error ? "\\\\SERVER1" : std::string("\\\\") + c.name, U8(Frame().CurrentMachine().Server())) << c.name;
        EXPECT_TRUE(net.OpenResources().empty()) << c.name << ::testing::PrintToString(net.OpenResources());
    }
    // The resolution is waited for in one piece, on the worker.
    net.ClearRecords();
    Connect("SLOWDNS");
    EXPECT_EQ(std::vector<std::string>{"3000"}, Details("ResolutionWait"));
}

// The check runs on a worker while the dialog waits, disabled as under a modal dialog; after
// half a second the progress dialog names it, and its Cancel gives the dialog back with what
// was typed, nothing said and the current machine unchanged.
struct CheckSeen {
    HWND connect = nullptr;
    std::string progress;
    bool connectDisabled = false;
};
CheckSeen* g_checkSeen = nullptr;

void CALLBACK CancelTheCheck(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND progress = ProgressDialog();
    if (!progress) return;
    ::KillTimer(nullptr, timer);
    g_checkSeen->progress = U8(fw::ControlText(::GetDlgItem(progress, IDC_PROGRESS_TEXT)));
    g_checkSeen->connectDisabled = !::IsWindowEnabled(g_checkSeen->connect);
    ::SendMessageA(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST_F(ConnectTest, TheCheckRunsOnAWorkerAndCancelKeepsTheDialog) {
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    net.ClearRecords();
    HeldCall held(net, "connect");
    CheckSeen seen;
    g_checkSeen = &seen;
    Outcome outcome;
    OnNextDialog([&](HWND dialog) {
        seen.connect = dialog;
        ::SetWindowTextA(::GetDlgItem(dialog, IDC_CONNECT_NAME), "HIDDEN1");
        UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &CancelTheCheck);
        ClickButton(dialog, IDOK);
        ::KillTimer(nullptr, timer);
        outcome.stayedOpen = ::IsWindowVisible(dialog) && ::IsWindowEnabled(dialog);
        outcome.text = WindowText(::GetDlgItem(dialog, IDC_CONNECT_NAME));
        ClickButton(dialog, IDCANCEL);
    });
    PressKey('K', true);
    g_checkSeen = nullptr;
    EXPECT_EQ("Connecting to HIDDEN1\u2026", seen.progress);
    EXPECT_TRUE(seen.connectDisabled);
    EXPECT_TRUE(outcome.stayedOpen);
    EXPECT_EQ("HIDDEN1", outcome.text);
    EXPECT_EQ(1, held.Waiting());
    EXPECT_TRUE(held.LetGo());
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_EQ(L"\\\\SERVER1", Frame().CurrentMachine().Server());
    // The check's calls, the resolution and the connection, came from the worker.
    ASSERT_FALSE(Details("connect").empty());
    for (const sim::Call& call : net.calls) {
        for (const char* name : {"StartResolution", "ResolutionWait", "socket", "connect"}) {
            if (call.name == name) {
                EXPECT_NE(::GetCurrentThreadId(), call.thread) << name;
            }
        }
    }
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
}

TEST_F(ConnectTest, TriesPort139WhenPort445Refuses) {
    Outcome outcome = Connect("ONLY139");
    EXPECT_FALSE(outcome.stayedOpen);
    EXPECT_THAT(Details("connect"), ElementsAre("10.0.0.24 445", "10.0.0.24 139"));
    EXPECT_EQ(L"\\\\ONLY139", Frame().CurrentMachine().Server());
    EXPECT_EQ(Details("socket").size(), static_cast<size_t>(net.CallCount("closesocket")));
    EXPECT_EQ(net.CallCount("WSAStartup"), net.CallCount("WSACleanup"));
}

TEST_F(ConnectTest, TheLocalComputerIsNotCheckedAndGoesByItsOwnName) {
    for (const char* typed : {"LOCALPC", "localpc", "\\\\LocalPC", "localhost", "LOCALHOST", "127.0.0.1", "::1", "10.0.0.1"}) {
        SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
        net.ClearRecords();
        Outcome outcome = Connect(typed);
        EXPECT_FALSE(outcome.stayedOpen) << typed;
        EXPECT_EQ(L"\\\\LOCALPC", Frame().CurrentMachine().Server()) << typed;
        EXPECT_EQ("Zorbel - LOCALPC", Title()) << typed;
        EXPECT_EQ(0, net.CallCount("socket")) << typed;
        EXPECT_EQ(0, net.CallCount("connect")) << typed;
        EXPECT_TRUE(net.messageBoxes.empty()) << typed;
        EXPECT_EQ(1, net.CallCount("NetServerGetInfo")) << typed;  // the Information page loaded it
    }
}

TEST_F(ConnectTest, TheComputerBecomesTheCurrentMachineAsATreeSelectionMakesIt) {
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    Command(ID_PAGE_SERVICES);
    Command(ID_PAGE_USERS);
    Command(ID_PAGE_SERVICES);
    net.ClearRecords();
    Connect("HIDDEN1");
    EXPECT_EQ("Zorbel - HIDDEN1", Title());
    EXPECT_EQ(L"\\\\HIDDEN1", Frame().CurrentMachine().Server());
    // Only the page on show loaded, for the new machine, in the background: no wait cursor.
    EXPECT_THAT(ListRows(Host().Services().Handle(), 3), ElementsAre("Spooler | Print Spooler | Running"));
    EXPECT_THAT(Details("OpenSCManagerW"), ::testing::Each(::testing::StartsWith("\\\\HIDDEN1")));
    for (int page = 0; page < kPageCount; ++page) EXPECT_EQ(page == 3, Host().IsLoaded(PageId(page))) << page;
    EXPECT_EQ(0, net.waitCursors);
    // The tree's selection is gone, so that choosing SERVER1 there again is a change.
    EXPECT_EQ(nullptr, Tree().Selection());
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    EXPECT_EQ(L"\\\\SERVER1", Frame().CurrentMachine().Server());
    EXPECT_EQ("Zorbel - SERVER1", Title());
    // Connecting to the machine already current changes nothing but the tree's selection.
    net.ClearRecords();
    Connect("SERVER1");
    EXPECT_EQ(nullptr, Tree().Selection());
    EXPECT_EQ(L"\\\\SERVER1", Frame().CurrentMachine().Server());
    EXPECT_EQ(0, net.CallCount("OpenSCManagerW"));
}

TEST_F(ConnectTest, OffersTheNamesConnectedToDuringThisRun) {
    EXPECT_THAT(Connect("HIDDEN1").offered, ElementsAre());
    EXPECT_THAT(Connect("10.0.0.21").offered, ElementsAre("HIDDEN1"));
    EXPECT_THAT(Connect("NOADDR").offered, ElementsAre("10.0.0.21", "HIDDEN1"));
    EXPECT_THAT(Connect("\\\\hidden1").offered, ElementsAre("10.0.0.21", "HIDDEN1"));
    EXPECT_THAT(Connect("x").offered, ElementsAre("hidden1", "10.0.0.21"));
}

TEST_F(ConnectTest, MenuItemShortcutPromptAndDialogLayout) {
    for (UINT page : {ID_PAGE_INFO, ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) {
        Command(page);
        EXPECT_THAT(OpenPopup(0), ::testing::Contains("&Connect to Computer...\tCtrl+K")) << page;
    }
    ::SendMessageA(Frame().Handle(), WM_MENUSELECT, MAKEWPARAM(ID_CONNECT_COMPUTER, MF_HILITE),
                   reinterpret_cast<LPARAM>(::GetSubMenu(Frame().CurrentMenu(), 0)));
    EXPECT_EQ("Administer a computer by its name", StatusText());
    bool checked = false;
    OnNextDialog([&](HWND dialog) {
        checked = true;
        EXPECT_EQ("Connect to Computer", WindowText(dialog));
        EXPECT_EQ(IDOK, LOWORD(::SendMessageA(dialog, DM_GETDEFID, 0, 0)));
        HWND combo = ::GetDlgItem(dialog, IDC_CONNECT_NAME);
        HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == combo || ::GetParent(focus) == combo);
        // Tab goes from the name to "Connect as another user", OK, Cancel and back.
        HWND other = ::GetDlgItem(dialog, IDC_CONNECT_OTHER);
        EXPECT_EQ(other, ::GetNextDlgTabItem(dialog, combo, FALSE));
        EXPECT_EQ(::GetDlgItem(dialog, IDOK), ::GetNextDlgTabItem(dialog, other, FALSE));
        EXPECT_EQ(::GetDlgItem(dialog, IDCANCEL), ::GetNextDlgTabItem(dialog, ::GetDlgItem(dialog, IDOK), FALSE));
        EXPECT_EQ(combo, ::GetNextDlgTabItem(dialog, ::GetDlgItem(dialog, IDCANCEL), FALSE));
        // The label's mnemonic leads to the name.
        HWND label = ::GetWindow(combo, GW_HWNDPREV);
        EXPECT_EQ("&Computer:", WindowText(label));
        // In the middle of the frame.
        RECT frame{}, box{};
        ::GetWindowRect(Frame().Handle(), &frame);
        ::GetWindowRect(dialog, &box);
        EXPECT_NEAR((frame.left + frame.right) / 2, (box.left + box.right) / 2, 1);
        EXPECT_NEAR((frame.top + frame.bottom) / 2, (box.top + box.bottom) / 2, 1);
        ::SetWindowTextA(combo, "HIDDEN1");
        // Esc: the dialog's cancel, which changes nothing.
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    });
    net.ClearRecords();
    Command(ID_CONNECT_COMPUTER);
    EXPECT_TRUE(checked);
    EXPECT_EQ(L"\\\\LOCALPC", Frame().CurrentMachine().Server());
    EXPECT_EQ(0, net.CallCount("StartResolution"));
    EXPECT_EQ(0, net.CallCount("GetAddrInfoW"));
}

}  // namespace
