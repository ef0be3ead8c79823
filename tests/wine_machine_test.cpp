// The real program on the local Wine machine, through the Win32 platform: what the machine
// answers is shown, and a service can be stopped and started again.
#include "app/admin_app.h"
#include "app/main_frame.h"
#include "pagehost/page_tab_ctrl.h"
#include "pages/info/info_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "res/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Finds the first row whose column 0 equals the name and returns its column 2. An unknown name
// gives an empty string, which is why the test asserts a non-empty result before relying on the
// service.
std::string Row(const CServiceCtrl& page, const std::string& name) {
    for (int row = 0; row < page.Count(); ++row) {
        if (page.Text(row, 0) == name) return page.Text(row, 2);
    }
    return std::string();
}

// Sets the selection through the list control itself, so the page's commands find it as they would
// after a click. It returns false if no row has the name.
bool Select(CServiceCtrl& page, const std::string& name) {
    for (int row = 0; row < page.Count(); ++row) {
        if (page.Text(row, 0) != name) continue;
        LVITEMA state{};
        // The mask limits the change to these two bits; the row's other state bits stay as they
        // are.
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        page.Send(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        return true;
    }
    return false;
}

// Presses the default button of the message boxes that the real platform shows.
void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD) {
    // The timer callback runs on the thread that set the timer, from inside the message box's own
    // modal loop, so the active window of this thread is the box. With no active window the class
    // name stays empty and nothing is posted.
    HWND box = ::GetActiveWindow();
    char cls[32] = {};
    ::GetClassNameA(box, cls, sizeof cls);
    // "#32770" is the system's dialog class. The click is posted, not sent, so the callback
    // returns before the box closes.
    if (std::string(cls) == "#32770") ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(WineMachine, ListsServicesAndStopsAndStartsOne) {
    CAdminApp app;
    ASSERT_TRUE(app.InitInstance());
    app.PumpPending();
    CMainFrame& frame = MainFrame();
    char title[128] = {};
    ::GetWindowTextA(frame.Handle(), title, sizeof title);
    // Searching backwards from position 0 can match only there, so this is a prefix test.
    EXPECT_EQ(0u, std::string(title).rfind("Zorbel - ", 0)) << title;
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_PAGE_SERVICES, 0);
    CServiceCtrl& services = PageHost().Services();
    ASSERT_GT(services.Count(), 5);
    const std::string name = "Spooler";
    ASSERT_FALSE(Row(services, name).empty());
    // Must run before the first command, because a message box would otherwise block this thread.
    // Without a window the system chooses the timer id, and KillTimer needs that returned value.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerBoxes);
    // A service that is already stopped is started first, so that the stop below has something to
    // do.
    if (Row(services, name) == "Stopped") {
        ASSERT_TRUE(Select(services, name));
        services.OnStartService();
    }
    ASSERT_TRUE(Select(services, name));
    services.OnStopService();
    EXPECT_THAT(Row(services, name), ::testing::AnyOf("Stopped", "Stopping"));
    // Row reads only what the page holds, so each round reloads the list. Fifty rounds of 100 ms
    // allow about five seconds, plus loading time.
    for (int i = 0; i < 50 && Row(services, name) != "Stopped"; ++i) {
        ::Sleep(100);
        services.LoadForMachine(frame.m_strMachine);
    }
    ASSERT_TRUE(Select(services, name));
    services.OnStartService();
    EXPECT_THAT(Row(services, name), ::testing::AnyOf("Running", "Starting"));
    ::KillTimer(nullptr, timer);
    PageHost().DestroyPages();
    frame.DestroyWindow();
    MSG msg;
    // Empties the thread's queue without dispatching, so leftover messages do not reach the next
    // test.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Drives Connect to Computer: types the name and presses OK, reads and closes the message that
// follows, and then cancels the dialog that stayed open.
struct ConnectDriver {
    std::string name;
    // Tells the first sight of the dialog from its return after the message.
    bool typed = false;
    std::string message;
    int ticks = 0;
};
// A timer callback receives no user pointer, so the current driver is reached through this global.
// It must be set before the timer starts.
ConnectDriver* g_connect = nullptr;

std::string WindowText(HWND hwnd) {
    char text[512] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

void CALLBACK DriveConnect(HWND, UINT, UINT_PTR, DWORD) {
    HWND active = ::GetActiveWindow();
    std::string caption = WindowText(active);
    if (caption == "Connect to Computer") {
        // While a message box has disabled the dialog as its owner, the IsWindowEnabled check
        // holds back Cancel. Ticks count only when no message has been read: at 50 ms each, the
        // 201st cancels.
        if (!g_connect->typed) {
            g_connect->typed = true;
            ::SetDlgItemTextA(active, IDC_CONNECT_NAME, g_connect->name.c_str());
            ::PostMessageA(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(active, IDOK)));
        } else if (::IsWindowEnabled(active) && (!g_connect->message.empty() || ++g_connect->ticks > 200)) {
            // Open again after the message (or, should none come, after ten seconds).
            ::PostMessageA(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    } else if (caption == "Zorbel" && active != MainFrame().Handle()) {
        // Collects the text of the box's Static children before OK is posted, since closing the
        // box destroys them.
        for (HWND child = ::GetWindow(active, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            char cls[32] = {};
            ::GetClassNameA(child, cls, sizeof cls);
            if (std::string(cls) == "Static") g_connect->message += WindowText(child);
        }
        ::PostMessageA(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
}

TEST(WineMachine, ConnectsToItsOwnComputerByLocalhostAndByNameAndNotToANameThatDoesNotExist) {
    CAdminApp app;
    ASSERT_TRUE(app.InitInstance());
    app.PumpPending();
    CMainFrame& frame = MainFrame();
    const std::string machine = frame.m_strMachine, title = WindowText(frame.Handle());
    const std::string info = PageHost().Info().Text(PageHost().Info().Root());
    // Ensures that substr(2) below leaves a name: \\PC would give PC.
    ASSERT_GT(machine.size(), 2u);
    // The .invalid top-level domain is reserved and never resolves.
    for (const std::string& name : {std::string("localhost"), machine.substr(2), std::string("no-such-computer.invalid")}) {
        ConnectDriver driver{name};
        g_connect = &driver;
        // SendMessage returns only once the command is handled, so the timer must already be
        // running to work the dialog.
        UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &DriveConnect);
        ::SendMessageA(frame.Handle(), WM_COMMAND, ID_CONNECT_COMPUTER, 0);
        ::KillTimer(nullptr, timer);
        g_connect = nullptr;
        // Without this check, a dialog that never opened would pass as a connection with no
        // message.
        EXPECT_TRUE(driver.typed) << name;
        // Only the beginning is compared; the reason after the colon may vary.
        if (name == "no-such-computer.invalid") {
            EXPECT_EQ(0u, driver.message.rfind(name + " does not answer: ", 0)) << driver.message;
        } else {
            EXPECT_EQ("", driver.message) << name;
        }
        // The local computer under its own name, whichever way it was named; nothing else changes.
        EXPECT_EQ(machine, frame.m_strMachine) << name;
        EXPECT_EQ(title, WindowText(frame.Handle())) << name;
        EXPECT_EQ(info, PageHost().Info().Text(PageHost().Info().Root())) << name;
    }
    PageHost().DestroyPages();
    frame.DestroyWindow();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
