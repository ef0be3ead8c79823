// Commands that change a machine make their calls on a worker while the frame waits, modal:
// it paints but takes no input and starts no other command, a progress dialog with Cancel
// comes up after half a second, and Cancel gives the window back and reads the page again.
#include "framework/app.h"
#include "framework/dialog.h"
#include "framework/modal_work.h"
#include "framework/standard_ids.h"
#include "pages/services/service_ctrl.h"
#include "pages/shares/share_ctrl.h"
#include "pages/users/user_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"
#include "support/held_call.h"
#include "support/user_fixture.h"

using ::testing::ElementsAre;

namespace {

// What a probe, run from the loop that waits, saw.
struct Seen {
    ULONGLONG msStarted = 0;
    ULONGLONG msUntilProgress = 0;  // 0: the progress dialog never came up
    std::string text;               // its text
    HWND owner = nullptr;
    bool frameDisabled = false;     // at every probe
    bool painted = false;           // an invalidated list was painted while the work waited
    bool commandRefused = false;    // a second command reached the frame and was refused
    int callsBeforeSecond = 0, callsAfterSecond = 0;
    int selectedWhileWaiting = -1;  // the list's selected row after a key for it
};

// The probe's state, for the timer procedure.
struct Probe {
    sim::Network* net = nullptr;
    HWND frame = nullptr;
    HWND list = nullptr;
    HeldCall* held = nullptr;
    enum Finish { kCancelButton, kEscape, kLetGo } finish = kCancelButton;
    Seen seen;
    int ticks = 0;
    bool done = false;
};
Probe* g_probe = nullptr;

void CALLBACK ProbeTick(HWND, UINT, UINT_PTR timer, DWORD) {
    Probe& p = *g_probe;
    if (p.done) return;
    ++p.ticks;
    p.seen.frameDisabled = (p.ticks == 1 || p.seen.frameDisabled) && !::IsWindowEnabled(p.frame);
    if (p.ticks == 1) {
        // A key for the list, which would select its last row.
        ::PostMessageA(p.list, WM_KEYDOWN, VK_END, 1);
        ::InvalidateRect(p.list, nullptr, TRUE);
        return;
    }
    if (p.ticks == 2) {
        p.seen.painted = !::GetUpdateRect(p.list, nullptr, FALSE);
        p.seen.selectedWhileWaiting = static_cast<int>(::SendMessageA(p.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    HWND dialog = ProgressDialog();
    if (!dialog) return;
    p.done = true;
    ::KillTimer(nullptr, timer);
    p.seen.msUntilProgress = ::GetTickCount64() - p.seen.msStarted;
    p.seen.text = U8(fw::ControlText(::GetDlgItem(dialog, IDC_PROGRESS_TEXT)));
    p.seen.owner = ::GetWindow(dialog, GW_OWNER);
    if (p.finish == Probe::kCancelButton) SavePicture(dialog, "dialog-progress.bmp");
    p.seen.callsBeforeSecond = static_cast<int>(p.net->calls.size());
    size_t beeps = p.net->beeps.size();
    ::SendMessageA(p.frame, WM_COMMAND, MAKEWPARAM(ID_SERVICE_STOP, 0), 0);
    p.seen.commandRefused = p.net->beeps.size() == beeps + 1;
    p.seen.callsAfterSecond = static_cast<int>(p.net->calls.size());
    switch (p.finish) {
    case Probe::kCancelButton:
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
        break;
    case Probe::kEscape: ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1); break;
    case Probe::kLetGo: p.held->Release(); break;
    }
}

class ModalCommandsTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        net.Find("ALPHA")->services = {{L"Alerter", L"Alerter", SERVICE_STOPPED}, {L"Spooler", L"Print Spooler", SERVICE_RUNNING}};
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_SERVICES);
    }
    HWND List() { return Host().Services().Handle(); }

    // Starts Alerter with its StartServiceA held, the probe running from the loop that waits.
    Seen StartHeld(Probe::Finish finish, HeldCall& held) {
        SelectRow(List(), "Alerter");
        ::SetFocus(List());
        net.ClearRecords();
        Probe probe;
        probe.net = &net;
        probe.frame = Frame().Handle();
        probe.list = List();
        probe.held = &held;
        probe.finish = finish;
        g_probe = &probe;
        UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &ProbeTick);
        probe.seen.msStarted = ::GetTickCount64();
        Command(ID_SERVICE_START);
        if (!probe.done) ::KillTimer(nullptr, timer);
        g_probe = nullptr;
        return probe.seen;
    }

    // The calls of the operation itself (those that open the manager to connect, and
    // what follows on that thread), each with whether it came from the window's thread.
    std::vector<std::string> OperationCalls() const {
        std::vector<std::string> lines;
        DWORD worker = 0;
        for (const sim::Call& call : net.calls) {
            if (call.name == "OpenSCManagerW") {
                // The page's read afterwards opens the manager to list: on a worker of its own,
                // which may have the operation's ended thread's id.
                worker = call.detail == "\\\\ALPHA " + std::to_string(SC_MANAGER_CONNECT) ? call.thread : 0;
            }
            if (worker == 0 || call.thread != worker) continue;
            lines.push_back(call.name + (call.thread == ::GetCurrentThreadId() ? " on the window's thread" : ""));
        }
        return lines;
    }
};

TEST_F(ModalCommandsTest, AStartThatWaitsShowsProgressAfterHalfASecondAndCancelGivesTheWindowBack) {
    struct Case {
        const char* what;
        Probe::Finish finish;
    };
    for (Case c : {Case{"Cancel clicked", Probe::kCancelButton}, Case{"Esc pressed", Probe::kEscape}}) {
        SCOPED_TRACE(c.what);
        HeldCall held(net, "StartServiceA");
        Seen seen = StartHeld(c.finish, held);

        // While it waited: the frame disabled, painting, taking no keys and no second command.
        EXPECT_TRUE(seen.frameDisabled);
        EXPECT_TRUE(seen.painted);
        EXPECT_GE(seen.msUntilProgress, fw::kProgressDelayMs);
        EXPECT_EQ("Starting Alerter on ALPHA\u2026", seen.text);
        EXPECT_EQ(Frame().Handle(), seen.owner);
        EXPECT_EQ(0, seen.selectedWhileWaiting) << "the list took a key while the frame waited";
        EXPECT_TRUE(seen.commandRefused);
        EXPECT_EQ(seen.callsBeforeSecond, seen.callsAfterSecond) << "a second command reached the machine";
        EXPECT_EQ(1, held.Waiting());

        // Cancelled: the window back, nothing said, the page read again, the start still under way.
        EXPECT_TRUE(::IsWindowEnabled(Frame().Handle()));
        EXPECT_EQ(nullptr, ProgressDialog());
        EXPECT_EQ(List(), ::GetFocus());
        EXPECT_TRUE(net.messageBoxes.empty());
        EXPECT_EQ(1, net.CallCount("EnumServicesStatusW"));
        EXPECT_THAT(OperationCalls(), ElementsAre("OpenSCManagerW", "OpenServiceW", "QueryServiceStatus", "StartServiceA"));
        EXPECT_EQ(SERVICE_STOPPED, net.Find("ALPHA")->services[0].state);
        ASSERT_TRUE(held.LetGo());
        EXPECT_EQ(SERVICE_RUNNING, net.Find("ALPHA")->services[0].state) << "the start went on after the wait was given up";
        EXPECT_TRUE(net.OpenResources().empty());
        Command(ID_SERVICE_STOP);  // the next command runs as usual
        net.ClearRecords();
    }
}

TEST_F(ModalCommandsTest, WorkThatEndsUnderTheProgressDialogReportsAsUsual) {
    HeldCall held(net, "StartServiceA");
    Seen seen = StartHeld(Probe::kLetGo, held);
    EXPECT_GE(seen.msUntilProgress, fw::kProgressDelayMs);
    EXPECT_TRUE(::IsWindowEnabled(Frame().Handle()));
    EXPECT_EQ(nullptr, ProgressDialog());
    EXPECT_THAT(BoxTexts(), ElementsAre("Operation completed successfully"));
    EXPECT_THAT(OperationCalls(), ElementsAre("OpenSCManagerW", "OpenServiceW", "QueryServiceStatus", "StartServiceA",
                                              "CloseServiceHandle", "CloseServiceHandle"));
    EXPECT_EQ(1, net.CallCount("EnumServicesStatusW"));
    EXPECT_EQ(SERVICE_RUNNING, net.Find("ALPHA")->services[0].state);
}

// Each kind of command makes the calls that change the machine, and the reads they need, off
// the window's thread; its messages are those of a command that waited on the window's thread.
TEST_F(ModalCommandsTest, EveryKindOfCommandCallsTheMachineFromAWorker) {
    sim::Computer& alpha = *net.Find("ALPHA");
    alpha.shares = {{L"public", STYPE_DISKTREE, L"Everyone", L"C:\\PUBLIC"}};
    alpha.users = {{L"jsmith"}};
    alpha.globalGroups = {{L"Domain Users", {{L"jsmith"}}}};
    alpha.processes = {{u"Idle", 0}, {u"notepad", 300}};
    alpha.shutdownPending = true;
    struct Case {
        const char* what;
        UINT page;
        std::function<void()> select;
        UINT command;
        std::vector<std::string> calls;  // the command's own (not the reload's), each from a worker
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"remove a service", ID_PAGE_SERVICES, [&] { SelectRow(List(), "Alerter"); }, ID_SERVICE_REMOVE,
         {"OpenServiceW", "ControlService", "DeleteService"},
         {"Are you sure you want to remove service Alerter on ALPHA ?", "Service is removed successfully"}},
        {"stop sharing", ID_PAGE_SHARES, [&] { SelectRow(Host().Shares().Handle(), "public"); }, ID_STOP_SHARING,
         {"NetShareGetInfo", "NetShareDel"}, {"Do you want to remove share public on ALPHA ?", "Share is removed successfully"}},
        {"delete a user", ID_PAGE_USERS,
         [&] {
             CUserCtrl& users = Host().Users();
             HTREEITEM group = users.Child(users.Root());
             while (group && U8(users.Text(group)) != "Domain Users") group = users.Sibling(group);
             ASSERT_NE(nullptr, group);
             users.Select(users.Child(group));
         },
         ID_USER_DELETE, {"NetUserDel"}, {"Do you want to delete the user jsmith on ALPHA?"}},
        {"abort a shutdown", ID_PAGE_INFO, [] {}, ID_ABORT_SHUTDOWN, {"AbortSystemShutdownW"},
         {"System shutdown aborted successfully"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Command(c.page);
        c.select();
        net.ClearRecords();
        net.answers.push_back(IDYES);
        Command(c.command);
        for (const std::string& name : c.calls) {
            EXPECT_GE(net.CallCount(name), 1) << name;
            for (const sim::Call& call : net.calls) {
                if (call.name != name) continue;
                EXPECT_NE(::GetCurrentThreadId(), call.thread) << name << " on the window's thread";
            }
        }
        EXPECT_EQ(c.boxes, BoxTexts());
        EXPECT_TRUE(net.OpenResources().empty());
    }
}

// What the watch saw of a dialog whose OK waits for the machine.
struct DialogWatch {
    HWND frame = nullptr;
    HWND dialog = nullptr;
    HWND owner = nullptr;           // the progress dialog's owner
    bool dialogEnabled = true;      // the dialog, while its OK waited
    bool frameEnabled = true;
};
DialogWatch* g_watch = nullptr;

void CALLBACK WatchTick(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND progress = ProgressDialog();
    if (!g_watch || !progress) return;
    ::KillTimer(nullptr, timer);
    g_watch->owner = ::GetWindow(progress, GW_OWNER);
    g_watch->dialogEnabled = ::IsWindowEnabled(g_watch->dialog) != FALSE;
    g_watch->frameEnabled = ::IsWindowEnabled(g_watch->frame) != FALSE;
    ::SendMessageA(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(progress, IDCANCEL)));
}

class ModalDialogCommandTest : public UserPageTest {};

// A dialog's OK waits modal to the dialog, over the frame it is modal to; given up, the
// dialog ends as after a creation, and the page is read again.
TEST_F(ModalDialogCommandTest, ADialogsOkWaitsModalToTheDialog) {
    HeldCall held(net, "NetLocalGroupAdd");
    DialogWatch watch;
    watch.frame = Frame().Handle();
    g_watch = &watch;
    OnNextDialog([&](HWND dialog) {
        watch.dialog = dialog;
        ::SetDlgItemTextA(dialog, IDC_NG_NAME, "Crew");
        ::SetTimer(nullptr, 0, 20, &WatchTick);
        ClickButton(dialog, IDOK);
    });
    net.ClearRecords();
    Command(ID_GROUP_NEW);
    g_watch = nullptr;
    EXPECT_EQ(watch.dialog, watch.owner);
    EXPECT_FALSE(watch.dialogEnabled);
    EXPECT_FALSE(watch.frameEnabled);
    EXPECT_FALSE(::IsWindow(watch.dialog));
    EXPECT_TRUE(::IsWindowEnabled(Frame().Handle()));
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_GE(net.CallCount("NetLocalGroupEnum"), 1) << "the page was not read again";
    ASSERT_TRUE(held.LetGo());
    bool made = false;
    for (const sim::Group& g : net.Find("ALPHA")->localGroups) made = made || g.name == L"Crew";
    EXPECT_TRUE(made) << "the creation went on after the wait was given up";
}

}  // namespace
