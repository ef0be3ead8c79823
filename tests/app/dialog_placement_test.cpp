// Every modal dialog and property sheet opens over the middle of the main window and stays
// wholly on the screen, wherever the main window stands.
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"
#include "pages/shares/share_manage.h"
#include "support/app_fixture.h"

namespace {

// Runs each command of a table against a small simulated network, records the rectangle of the
// window that opens and cancels it before the next one. SetUp supplies the share and processes,
// and Opened does the opening, measuring and cancelling. Both tests move the main window first and
// then compare rectangles, one by centres and one by edges.
class DialogPlacementTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        net.Local().shares = {{L"public", STYPE_DISKTREE, L"Files for everyone", L"C:\\PUBLIC", 10}};
        net.Local().processes = {{u"Idle", 0}, {u"System", 4}};
        net.hasShareLibrary = true;
        net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };
        Start();
        Command(ID_PAGE_SHARES);
        SelectRow(Host().Shares().Handle(), "public");
    }
    // Opens the dialog of `command` (on `page`) and cancels it; its window rectangle.
    RECT Opened(UINT page, UINT command) {
        Command(page);
        if (page == ID_PAGE_SHARES) SelectRow(Host().Shares().Handle(), "public");
        RECT rc{};
        bool seen = false;
        // The action has to be set before Command, which does not return until the modal window
        // closes. It measures first, then cancels: a window with a tab control is treated as a
        // property sheet and takes PSM_PRESSBUTTON, others take IDCANCEL.
        OnNextDialog([&](HWND dialog) {
            seen = true;
            ::GetWindowRect(dialog, &rc);
            if (::FindWindowExA(dialog, nullptr, WC_TABCONTROLA, nullptr)) {
                ::SendMessageA(dialog, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            } else {
                ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        Command(command);
        EXPECT_TRUE(seen) << command;
        // An action that never ran would still refer to rc and seen, which end with this call.
        ForgetDialogActions();
        return rc;
    }
    static RECT WorkArea() {
        RECT work{};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        return work;
    }
};

struct Opener {
    const char* what;
    UINT page;
    UINT command;
};
const Opener kDialogs[] = {
    {"About", ID_PAGE_INFO, ID_APP_ABOUT},
    {"Shut Down", ID_PAGE_INFO, ID_SHUTDOWN},
    {"Connect to Computer", ID_PAGE_INFO, ID_CONNECT_COMPUTER},
    {"share sheet, properties", ID_PAGE_SHARES, ID_SHARE_PROPERTIES},
    {"share sheet, connections", ID_PAGE_SHARES, ID_SHARE_CONNECTIONS},
    {"Manage Shares", ID_PAGE_SHARES, ID_MANAGE_SHARES},
    {"Spawn New Process", ID_PAGE_PROCESSES, ID_PROCESS_NEW},
};

TEST_F(DialogPlacementTest, EveryDialogOpensOverTheMiddleOfTheMainWindow) {
    ::SetWindowPos(Frame().Handle(), nullptr, 60, 40, 880, 620, SWP_NOZORDER);
    Pump();
    RECT frame{};
    ::GetWindowRect(Frame().Handle(), &frame);
    for (const Opener& d : kDialogs) {
        RECT rc = Opened(d.page, d.command);
        // Halving whole numbers can lose half a pixel: a frame from 60 to 940 has its centre at
        // 500, while a dialog from 349 to 650 gives 499.
        EXPECT_NEAR((frame.left + frame.right) / 2, (rc.left + rc.right) / 2, 1) << d.what;
        EXPECT_NEAR((frame.top + frame.bottom) / 2, (rc.top + rc.bottom) / 2, 1) << d.what;
    }
}

TEST_F(DialogPlacementTest, ADialogStaysOnTheScreenWhenTheMainWindowHangsOffIt) {
    const RECT work = WorkArea();
    // Each corner puts the centre of the 700 by 500 window outside the work area: from -500, -350
    // it falls at -150, -100, so centring alone would fail here.
    const POINT corners[] = {{-500, -350}, {work.right - 150, work.bottom - 100}, {-500, work.bottom - 100}};
    for (POINT corner : corners) {
        ::SetWindowPos(Frame().Handle(), nullptr, corner.x, corner.y, 700, 500, SWP_NOZORDER);
        Pump();
        for (const Opener& d : kDialogs) {
            RECT rc = Opened(d.page, d.command);
            std::string where = std::string(d.what) + " at " + std::to_string(corner.x) + "," + std::to_string(corner.y);
            EXPECT_GE(rc.left, work.left) << where;
            EXPECT_GE(rc.top, work.top) << where;
            EXPECT_LE(rc.right, work.right) << where;
            EXPECT_LE(rc.bottom, work.bottom) << where;
        }
    }
}

}  // namespace
