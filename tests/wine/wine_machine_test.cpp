// The real program on the local Wine machine, through the Win32 platform: what the machine
// answers is shown, and a service can be stopped and started again.
#include "support/pump.h"
#include "app/admin_app.h"
#include "app/main_frame.h"
#include "pagehost/page_tab_ctrl.h"
#include "pages/processes/process_ctrl.h"
#include "pages/info/info_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "framework/strings.h"
#include "res/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cderr.h>
#include <objbase.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Row(const CServiceCtrl& page, const std::string& name) {
    for (int row = 0; row < page.Count(); ++row) {
        if (fw::ToUtf8(page.Text(row, 0)) == name) return fw::ToUtf8(page.Text(row, 2));
    }
    return std::string();
}

bool Select(CServiceCtrl& page, const std::string& name) {
    for (int row = 0; row < page.Count(); ++row) {
        if (fw::ToUtf8(page.Text(row, 0)) != name) continue;
        LVITEMA state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        page.Send(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        return true;
    }
    return false;
}

// Presses the default button of the message boxes that the real platform shows.
void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = ::GetActiveWindow();
    char cls[32] = {};
    ::GetClassNameA(box, cls, sizeof cls);
    if (std::string(cls) == "#32770") ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(WineMachine, ListsServicesAndStopsAndStartsOne) {
    CAdminApp app;
    ASSERT_TRUE(app.InitInstance());
    PumpWithReads(app);
    CMainFrame& frame = MainFrame();
    char title[128] = {};
    ::GetWindowTextA(frame.Handle(), title, sizeof title);
    EXPECT_EQ(0u, std::string(title).rfind("Zorbel - ", 0)) << title;
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_PAGE_SERVICES, 0);
    PumpWithReads(app);
    CServiceCtrl& services = PageHost().Services();
    ASSERT_GT(services.Count(), 5);
    const std::string name = "Spooler";
    ASSERT_FALSE(Row(services, name).empty());
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerBoxes);
    if (Row(services, name) == "Stopped") {
        ASSERT_TRUE(Select(services, name));
        ::SendMessageA(frame.Handle(), WM_COMMAND, ID_SERVICE_START, 0);
        PumpWithReads(app);
    }
    ASSERT_TRUE(Select(services, name));
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_SERVICE_STOP, 0);
    PumpWithReads(app);
    EXPECT_THAT(Row(services, name), ::testing::AnyOf("Stopped", "Stopping"));
    for (int i = 0; i < 50 && Row(services, name) != "Stopped"; ++i) {
        ::Sleep(100);
        services.LoadForMachine(frame.CurrentMachine());
    }
    ASSERT_TRUE(Select(services, name));
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_SERVICE_START, 0);
    PumpWithReads(app);
    EXPECT_THAT(Row(services, name), ::testing::AnyOf("Running", "Starting"));
    ::KillTimer(nullptr, timer);
    PageHost().DestroyPages();
    frame.DestroyWindow();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Answers every message box of the real platform with Yes where it asks, OK where it tells.
void CALLBACK AnswerYes(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = ::GetActiveWindow();
    wchar_t cls[32] = {};
    ::GetClassNameW(box, cls, 32);
    if (std::wstring(cls) != L"#32770") return;
    int button = ::GetDlgItem(box, IDYES) ? IDYES : IDOK;
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
}

// Made and checked from outside the program, through the system's own service manager.
bool ServiceExists(SC_HANDLE manager, const std::wstring& name) {
    SC_HANDLE service = ::OpenServiceW(manager, name.c_str(), SERVICE_QUERY_STATUS);
    if (service) ::CloseServiceHandle(service);
    return service != nullptr;
}

void DeleteOutside(SC_HANDLE manager, const std::wstring& name) {
    if (SC_HANDLE service = ::OpenServiceW(manager, name.c_str(), DELETE)) {
        ::DeleteService(service);
        ::CloseServiceHandle(service);
    }
}

// Wine's service manager keeps wide names: a service beside its look-alike with a full-width
// letter and one named in Greek are listed as they are, and removing the look-alike through
// the program removes exactly it.
TEST(WineMachine, ServicesBesideTheirLookAlikesAreListedAndRemovedExactly) {
    const std::wstring plain = L"ZorbelTwin", lookAlike = L"\uFF3AorbelTwin",
                       greek = L"\u0396\u03BF\u03C1\u03BC\u03C0\u03B5\u03BB\u03A5\u03C0\u03B7\u03C1\u03B5\u03C3\u03AF\u03B1";
    SC_HANDLE manager = ::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(nullptr, manager);
    for (const std::wstring& name : {plain, lookAlike, greek}) {
        DeleteOutside(manager, name);
        SC_HANDLE made = ::CreateServiceW(manager, name.c_str(), (name + L" display").c_str(), SERVICE_ALL_ACCESS,
                                          SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                          L"C:\\windows\\system32\\notepad.exe", nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, made) << fw::ToUtf8(name) << " " << ::GetLastError();
        ::CloseServiceHandle(made);
    }
    ASSERT_TRUE(ServiceExists(manager, lookAlike));

    CAdminApp app;
    ASSERT_TRUE(app.InitInstance());
    PumpWithReads(app);
    CMainFrame& frame = MainFrame();
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_PAGE_SERVICES, 0);
    PumpWithReads(app);
    CServiceCtrl& services = PageHost().Services();
    for (const std::wstring& name : {plain, lookAlike, greek}) {
        EXPECT_EQ("Stopped", Row(services, fw::ToUtf8(name))) << fw::ToUtf8(name);
    }
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerYes);
    ASSERT_TRUE(Select(services, fw::ToUtf8(lookAlike)));
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_SERVICE_REMOVE, 0);
    PumpWithReads(app);
    ::KillTimer(nullptr, timer);

    EXPECT_FALSE(ServiceExists(manager, lookAlike));
    EXPECT_TRUE(ServiceExists(manager, plain));
    EXPECT_TRUE(ServiceExists(manager, greek));
    EXPECT_EQ("", Row(services, fw::ToUtf8(lookAlike)));
    EXPECT_EQ("Stopped", Row(services, fw::ToUtf8(plain)));
    for (const std::wstring& name : {plain, lookAlike, greek}) DeleteOutside(manager, name);
    ::CloseServiceHandle(manager);
    PageHost().DestroyPages();
    frame.DestroyWindow();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// The row of the process with `id`, or -1.
int ProcessRow(const CProcessCtrl& page, DWORD id) {
    char text[16];
    std::snprintf(text, sizeof text, "%5lu", static_cast<unsigned long>(id));
    for (int row = 0; row < page.Count(); ++row) {
        if (fw::ToUtf8(page.Text(row, 1)) == text) return row;
    }
    return -1;
}

// What the user does in the windows that the process commands open: the spawn dialog gets
// notepad.exe and OK, a question gets Yes, a message OK; the texts of the boxes are kept.
std::vector<std::string> g_boxTexts;
HWND g_spawnDialog = nullptr;

std::string StaticTexts(HWND box) {
    std::string all;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {}, text[512] = {};
        ::GetClassNameA(child, cls, sizeof cls);
        ::GetWindowTextA(child, text, sizeof text);
        if (std::string(cls) == "Static") all += text;
    }
    return all;
}

void CALLBACK AnswerProcessWindows(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = ::GetActiveWindow();
    char cls[32] = {}, title[128] = {};
    ::GetClassNameA(window, cls, sizeof cls);
    ::GetWindowTextA(window, title, sizeof title);
    if (std::string(cls) != "#32770") return;
    if (std::string(title).rfind("Spawn New Process on ", 0) == 0) {
        if (window == g_spawnDialog) return;  // OK pressed already; a message of its own follows
        g_spawnDialog = window;
        ::SetDlgItemTextA(window, IDC_SPAWN_COMMAND, "notepad.exe");
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
        return;
    }
    g_boxTexts.push_back(StaticTexts(window));
    int button = ::GetDlgItem(window, IDYES) ? IDYES : IDOK;
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, button)));
}

// Spawns notepad.exe through the dialog; the id of its selected row, or 0.
DWORD SpawnNotepad(CMainFrame& frame, CProcessCtrl& page) {
    g_spawnDialog = nullptr;
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_PROCESS_NEW, 0);
    PumpWithReads(*fw::Application::Instance());
    int row = page.Selected();
    if (row < 0 || page.Text(row, 0) != L"notepad.exe") return 0;
    return static_cast<DWORD>(std::stoul(page.Text(row, 1)));
}

void EndOutside(DWORD id) {
    if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
        ::TerminateProcess(process, 0);
        ::WaitForSingleObject(process, 5000);
        ::CloseHandle(process);
    }
}

TEST(WineMachine, ListsProcessesSpawnsNotepadAndEndsIt) {
    CAdminApp app;
    ASSERT_TRUE(app.InitInstance());
    PumpWithReads(app);
    CMainFrame& frame = MainFrame();
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_PAGE_PROCESSES, 0);
    PumpWithReads(app);
    CProcessCtrl& page = PageHost().Processes();
    // Wine's performance data has no processes: the snapshot lists them, this program among them.
    ASSERT_GT(page.Count(), 2);
    int self = ProcessRow(page, ::GetCurrentProcessId());
    ASSERT_GE(self, 0);
    EXPECT_EQ(L"zorbel_wine_tests.exe", page.Text(self, 0));

    g_boxTexts.clear();
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerProcessWindows);
    DWORD notepad = SpawnNotepad(frame, page);
    ASSERT_NE(0u, notepad) << ::testing::PrintToString(g_boxTexts);
    EXPECT_TRUE(g_boxTexts.empty()) << ::testing::PrintToString(g_boxTexts);

    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_PROCESS_KILL, 0);

    PumpWithReads(app);
    std::string computer = fw::ToUtf8(frame.CurrentMachine().Server().substr(2));
    std::string process = "notepad.exe (" + std::to_string(notepad) + ")";
    EXPECT_THAT(g_boxTexts, ::testing::ElementsAre("Do you want to end process " + process + " on " + computer + "?"));
    for (int i = 0; i < 50 && ProcessRow(page, notepad) >= 0; ++i) {
        ::Sleep(100);
        page.LoadForMachine(frame.CurrentMachine());
    }
    EXPECT_LT(ProcessRow(page, notepad), 0);

    // A process that ended after the list was read (Wine still opens and "ends" it): said so,
    // and the page reloads without it.
    DWORD second = SpawnNotepad(frame, page);
    ASSERT_NE(0u, second);
    EndOutside(second);
    g_boxTexts.clear();
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_PROCESS_KILL, 0);
    PumpWithReads(app);
    ASSERT_EQ(2u, g_boxTexts.size()) << ::testing::PrintToString(g_boxTexts);
    EXPECT_EQ("Process notepad.exe (" + std::to_string(second) + ") on " + computer + " has already ended.", g_boxTexts[1]);
    EXPECT_LT(ProcessRow(page, second), 0);
    ::KillTimer(nullptr, timer);
    EndOutside(notepad);
    PageHost().DestroyPages();
    frame.DestroyWindow();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Drives Connect to Computer: types the name and presses OK, reads and closes the message that
// follows, and then cancels the dialog that stayed open.
struct ConnectDriver {
    std::string name;
    bool typed = false;
    std::string message;
    int ticks = 0;
};
ConnectDriver* g_connect = nullptr;

std::string WindowText(HWND hwnd) {
    char text[512] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// The texts of a message box the program shows; the box is then answered with OK.
std::string AnswerMessageBox(HWND box) {
    std::string text;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {};
        ::GetClassNameA(child, cls, sizeof cls);
        if (std::string(cls) == "Static") text += WindowText(child);
    }
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return text;
}

void CALLBACK DriveConnect(HWND, UINT, UINT_PTR, DWORD) {
    HWND active = ::GetActiveWindow();
    std::string caption = WindowText(active);
    if (caption == "Connect to Computer") {
        if (!g_connect->typed) {
            g_connect->typed = true;
            ::SetDlgItemTextA(active, IDC_CONNECT_NAME, g_connect->name.c_str());
            ::PostMessageA(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(active, IDOK)));
        } else if (::IsWindowEnabled(active) && (!g_connect->message.empty() || ++g_connect->ticks > 200)) {
            // Open again after the message (or, should none come, after ten seconds).
            ::PostMessageA(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    } else if (caption == "Zorbel" && active != MainFrame().Handle()) {
        g_connect->message += AnswerMessageBox(active);
    }
}

TEST(WineMachine, ConnectsToItsOwnComputerByLocalhostAndByNameAndNotToANameThatDoesNotExist) {
    CAdminApp app;
    ASSERT_TRUE(app.InitInstance());
    PumpWithReads(app);
    CMainFrame& frame = MainFrame();
    const std::string machine = fw::ToUtf8(frame.CurrentMachine().Server()), title = WindowText(frame.Handle());
    const std::wstring info = PageHost().Info().Text(PageHost().Info().Root());
    ASSERT_GT(machine.size(), 2u);
    for (const std::string& name : {std::string("localhost"), machine.substr(2), std::string("no-such-computer.invalid")}) {
        ConnectDriver driver{name};
        g_connect = &driver;
        UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &DriveConnect);
        ::SendMessageA(frame.Handle(), WM_COMMAND, ID_CONNECT_COMPUTER, 0);
        PumpWithReads(app);
        ::KillTimer(nullptr, timer);
        g_connect = nullptr;
        EXPECT_TRUE(driver.typed) << name;
        if (name == "no-such-computer.invalid") {
            EXPECT_EQ(0u, driver.message.rfind(name + " does not answer: ", 0)) << driver.message;
        } else {
            EXPECT_EQ("", driver.message) << name;
        }
        // The local computer under its own name, whichever way it was named; nothing else changes.
        EXPECT_EQ(machine, fw::ToUtf8(frame.CurrentMachine().Server())) << name;
        EXPECT_EQ(title, WindowText(frame.Handle())) << name;
        EXPECT_EQ(info, PageHost().Info().Text(PageHost().Info().Root())) << name;
    }
    PageHost().DestroyPages();
    frame.DestroyWindow();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// The default management service (WMI over COM) on the local Wine machine: reading a
// process's name, a missing process, and starting one.
TEST(WineMachine, TheManagementServiceAnswersForTheLocalComputer) {
    wchar_t name[260] = {};
    DWORD size = 260;
    ASSERT_TRUE(::GetComputerNameW(name, &size));
    const std::wstring machine = std::wstring(L"\\\\") + name;
    platform::ManagementConnection service;
    ASSERT_EQ(S_OK, sys().ConnectManagement(machine.c_str(), L"root\\cimv2", nullptr, nullptr, service.put()));
    platform::ManagementValue value;
    std::wstring self = L"Win32_Process.Handle=\"" + std::to_wstring(::GetCurrentProcessId()) + L"\"";
    ASSERT_EQ(S_OK, service->GetProperty(self, L"Name", value));
    EXPECT_EQ(platform::ManagementValue(std::wstring(L"zorbel_wine_tests.exe")), value);
    EXPECT_EQ(platform::kManagementNotFound, service->GetProperty(L"Win32_Process.Handle=\"99999\"", L"Name", value));
    EXPECT_EQ(platform::ManagementValue(), value);

    platform::NamedValues results = {{L"ReturnValue", {}}, {L"ProcessId", {}}};
    ASSERT_EQ(S_OK, service->ExecMethod(L"Win32_Process", L"Create", {{L"CommandLine", std::wstring(L"notepad.exe")}}, results));
    EXPECT_EQ(platform::ManagementValue(uint32_t{0}), results[0].value);
    const uint32_t* id = std::get_if<uint32_t>(&results[1].value);
    ASSERT_NE(nullptr, id);
    EXPECT_GT(*id, 0u);
    EndOutside(*id);
}

// The one query of the management service, against Wine's own WMI: the processes by name and
// id, this program among them; a query the service cannot parse is refused.
TEST(WineMachine, TheManagementServiceListsTheProcesses) {
    wchar_t name[260] = {};
    DWORD size = 260;
    ASSERT_TRUE(::GetComputerNameW(name, &size));
    const std::wstring machine = std::wstring(L"\\\\") + name;
    platform::ManagementConnection service;
    ASSERT_EQ(S_OK, sys().ConnectManagement(machine.c_str(), L"root\\cimv2", nullptr, nullptr, service.put()));
    std::vector<platform::NamedValues> rows;
    ASSERT_EQ(S_OK, service->ExecQuery(platform::kProcessListQuery, {L"Name", L"ProcessId"}, rows));
    bool self = false;
    for (const platform::NamedValues& row : rows) {
        ASSERT_EQ(2u, row.size());
        const uint32_t* id = std::get_if<uint32_t>(&row[1].value);
        ASSERT_NE(nullptr, id);
        if (*id == ::GetCurrentProcessId()) {
            self = true;
            EXPECT_EQ(platform::ManagementValue(std::wstring(L"zorbel_wine_tests.exe")), row[0].value);
        }
    }
    EXPECT_TRUE(self) << rows.size() << " processes";
    EXPECT_TRUE(FAILED(service->ExecQuery(L"SELECT Name FROM", {L"Name"}, rows)));
    EXPECT_TRUE(rows.empty());
}

// Name resolution on its own thread, through the system's getaddrinfo: it answers for a name
// and for one that does not exist, and one let go while under way ends by itself after the
// socket library it was started under has been cleaned up.
TEST(WineMachine, NameResolutionOnItsOwnThreadAnswersAndCanBeLeftBehind) {
    auto resolve = [](const wchar_t* name, PADDRINFOW* list) {
        platform::ResolutionHandle resolution;
        int started = sys().StartResolution(name, nullptr, resolution.put());
        if (started != 0) return started;
        ULONGLONG end = ::GetTickCount64() + 30000;
        while (!resolution->Wait(100) && ::GetTickCount64() < end) {
        }
        return resolution->Result(list);
    };
    {
        WSADATA data;
        ASSERT_EQ(0, ::WSAStartup(MAKEWORD(2, 2), &data));
        platform::ResolutionHandle leftBehind;
        ASSERT_EQ(0, sys().StartResolution(L"localhost", nullptr, leftBehind.put()));
        ::WSACleanup();
    }
    WSADATA data;
    ASSERT_EQ(0, ::WSAStartup(MAKEWORD(2, 2), &data));
    PADDRINFOW list = nullptr;
    ASSERT_EQ(0, resolve(L"localhost", &list));
    ASSERT_NE(nullptr, list);
    bool loopback = false;
    for (const ADDRINFOW* entry = list; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET) {
            loopback = loopback || reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
        }
    }
    EXPECT_TRUE(loopback);
    sys().FreeAddrInfoW(list);
    list = nullptr;
    EXPECT_NE(0, resolve(L"no-such-computer.invalid", &list));
    EXPECT_EQ(nullptr, list);
    ::WSACleanup();
}

// A namespace that does not exist, on a thread of its own so that its COM is the connection's
// alone: the system's refusal comes back, and the COM the connection started has ended. (Wine
// keeps the provider's library loaded after the thread's COM ends, so a locator released too
// late goes unnoticed here; the stand-ins of wmi_connection_test.cpp check that order.)
TEST(WineMachine, ARefusedManagementConnectionGivesTheSystemsReasonAndEndsItsCom) {
    struct Outcome {
        std::wstring machine;
        HRESULT refused = S_OK;
        HRESULT afterwards = S_OK;  // COM on the thread once the connection is refused
    } outcome;
    wchar_t name[260] = {};
    DWORD size = 260;
    ASSERT_TRUE(::GetComputerNameW(name, &size));
    outcome.machine = std::wstring(L"\\\\") + name;
    auto connect = [](void* data) -> DWORD {
        auto& o = *static_cast<Outcome*>(data);
        for (int attempt = 0; attempt < 3; ++attempt) {
            platform::ManagementConnection service;
            o.refused = sys().ConnectManagement(o.machine.c_str(), L"root\\no-such-namespace", nullptr, nullptr, service.put());
        }
        // The connection ended the COM it started: the thread has none left.
        o.afterwards = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (SUCCEEDED(o.afterwards)) ::CoUninitialize();
        return 0;
    };
    HANDLE thread = ::CreateThread(nullptr, 0, connect, &outcome, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 30000));
    DWORD code = 0;
    EXPECT_TRUE(::GetExitCodeThread(thread, &code));
    EXPECT_EQ(0u, code);
    ::CloseHandle(thread);
    EXPECT_EQ(static_cast<HRESULT>(0x8004100E), outcome.refused);  // WBEM_E_INVALID_NAMESPACE
    EXPECT_EQ(S_OK, outcome.afterwards);
}

// The shell and the file dialogs are bound at their first call: the calls reach the system's
// libraries, which answer as they do for a file that does not exist and a malformed request.
TEST(WineMachine, TheCallsBoundAtFirstUseReachTheSystem) {
    EXPECT_EQ(0u, sys().CommDlgExtendedError());
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(SE_ERR_FNF),
              sys().ShellExecuteA(nullptr, "open", "Z:\\no-such-folder\\no-such-file.txt", nullptr, nullptr, SW_SHOW));
    OPENFILENAMEA malformed{};  // no structure size
    EXPECT_FALSE(sys().GetOpenFileNameA(&malformed));
    EXPECT_EQ(static_cast<DWORD>(CDERR_STRUCTSIZE), sys().CommDlgExtendedError());
    EXPECT_FALSE(sys().GetSaveFileNameA(&malformed));
    EXPECT_EQ(static_cast<DWORD>(CDERR_STRUCTSIZE), sys().CommDlgExtendedError());
}

// Connect As to the local computer by its name, as the real system answers it: Wine keeps no
// sessions, so the program says why with the system's text, keeps the dialog, and changes nothing.
struct ConnectAsDriver {
    int step = 0;
    std::string message;
    std::string userAfter;
};
ConnectAsDriver* g_connectAs = nullptr;

void CALLBACK DriveConnectAs(HWND, UINT, UINT_PTR, DWORD) {
    HWND active = ::GetActiveWindow();
    std::string caption = WindowText(active);
    if (caption == "Connect As" && ::IsWindowEnabled(active)) {
        if (g_connectAs->step++ == 0) {
            ::SetDlgItemTextA(active, IDC_CA_USER, ".\\Administrator");
            ::SetDlgItemTextA(active, IDC_CA_PASSWORD, "not-the-password");
            ::PostMessageA(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(active, IDOK)));
        } else if (!g_connectAs->message.empty() || g_connectAs->step > 200) {
            g_connectAs->userAfter = WindowText(::GetDlgItem(active, IDC_CA_USER));
            ::PostMessageA(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    } else if (caption == "Zorbel" && active != MainFrame().Handle()) {
        g_connectAs->message += AnswerMessageBox(active);
    }
}

TEST(WineMachine, ConnectAsToItsOwnNameGivesTheSystemsReasonAndChangesNothing) {
    CAdminApp app;
    ASSERT_TRUE(app.InitInstance());
    PumpWithReads(app);
    CMainFrame& frame = MainFrame();
    const std::string machine = fw::ToUtf8(frame.CurrentMachine().Server()), title = WindowText(frame.Handle());
    ASSERT_GT(machine.size(), 2u);
    ConnectAsDriver driver;
    g_connectAs = &driver;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &DriveConnectAs);
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_CONNECT_AS, 0);
    PumpWithReads(app);
    ::KillTimer(nullptr, timer);
    g_connectAs = nullptr;
    const std::string name = machine.substr(2);
    std::printf("Connect As under Wine: %s\n", driver.message.c_str());
    EXPECT_EQ(0u, driver.message.rfind("Unable to connect to " + name + " as " + name + "\\Administrator:", 0))
        << driver.message;
    EXPECT_EQ(".\\Administrator", driver.userAfter);
    EXPECT_EQ(title, WindowText(frame.Handle()));
    PageHost().DestroyPages();
    frame.DestroyWindow();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
