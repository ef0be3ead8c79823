// The real program on the local Wine machine, through the Win32 platform: what the machine
// answers is shown, and a service can be stopped and started again.
#include "app/admin_app.h"
#include "app/main_frame.h"
#include "pagehost/page_tab_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "res/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string Row(const CServiceCtrl& page, const std::string& name) {
    for (int row = 0; row < page.Count(); ++row) {
        if (page.Text(row, 0) == name) return page.Text(row, 2);
    }
    return std::string();
}

bool Select(CServiceCtrl& page, const std::string& name) {
    for (int row = 0; row < page.Count(); ++row) {
        if (page.Text(row, 0) != name) continue;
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
    app.PumpPending();
    CMainFrame& frame = MainFrame();
    char title[128] = {};
    ::GetWindowTextA(frame.Handle(), title, sizeof title);
    EXPECT_EQ(0u, std::string(title).rfind("Zorbel - ", 0)) << title;
    ::SendMessageA(frame.Handle(), WM_COMMAND, ID_PAGE_SERVICES, 0);
    CServiceCtrl& services = PageHost().Services();
    ASSERT_GT(services.Count(), 5);
    const std::string name = "Spooler";
    ASSERT_FALSE(Row(services, name).empty());
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerBoxes);
    if (Row(services, name) == "Stopped") {
        ASSERT_TRUE(Select(services, name));
        services.OnStartService();
    }
    ASSERT_TRUE(Select(services, name));
    services.OnStopService();
    EXPECT_THAT(Row(services, name), ::testing::AnyOf("Stopped", "Stopping"));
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
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
