// Shutting down, restarting and aborting.
#include "framework/error_text.h"
#include "res/resource.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

// Drives the shutdown dialog and the abort command, then checks the questions, the messages and
// the system calls that result. RunDialog registers what to do in the dialog, sends the command
// that opens it, and presses Yes; the confirmation box that follows takes its reply from
// net.answers, which a test fills beforehand. A remote machine is chosen by selecting it in the
// tree, and tests clear the records after that so that only the shutdown's own calls and boxes are
// counted.
class ShutdownTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        Start();
    }
    // Opens the dialog, reads it, chooses `option` and presses "&Yes".
    void RunDialog(int option, std::string* title = nullptr, bool* logoffEnabled = nullptr) {
        // This must be registered before the command that opens the dialog. The pointers are
        // copied, but what they point to belongs to the caller and is written while the dialog is
        // open.
        OnNextDialog([=](HWND dialog) {
            if (title) *title = WindowText(dialog);
            if (logoffEnabled) *logoffEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_LOGOFF_OPT)) != FALSE;
            EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dialog, IDC_SHUTDOWN_OPT));
            ::CheckRadioButton(dialog, IDC_SHUTDOWN_OPT, IDC_LOGOFF_OPT, option);
            // Pressed last, because it closes the dialog and the title and button states could not
            // be read afterwards.
            ClickButton(dialog, IDOK);
        });
        Command(ID_SHUTDOWN);
    }
};

TEST_F(ShutdownTest, RestartARemoteMachine) {
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    net.ClearRecords();
    net.answers.push_back(IDYES);
    std::string title;
    // Starts as true so that the check for false below proves the dialog was really read.
    bool logoff = true;
    RunDialog(IDC_RESTART_OPT, &title, &logoff);
    EXPECT_EQ("Shut Down Windows - [ALPHA]", title);
    EXPECT_FALSE(logoff);
    EXPECT_THAT(BoxTexts(), ElementsAre("Are you sure to Restart machine ALPHA",
                                        "System will automatically shutdown after 10 seconds.\nIf you want to abort it "
                                        "select \"&Abort shutdown\" from option menu"));
    // The second button is the default, so pressing Enter without reading answers No.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), net.messageBoxes[0].flags);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), net.messageBoxes[1].flags);
    // The fields are machine, message, delay in seconds, force applications closed, and restart.
    // The last is 1 here and 0 for a plain shutdown.
    EXPECT_THAT(Details("InitiateSystemShutdownW"),
                ElementsAre("\\\\ALPHA|Remote administrator has initiated system shutdown.\nSave your unsaved work|10|1|1"));
    // The privilege is enabled in the local process token for a local shutdown only; a remote one
    // must not touch the token.
    EXPECT_EQ(0, net.CallCount("OpenProcessToken"));
    // Within the ten seconds the shutdown can be aborted.
    Command(ID_ABORT_SHUTDOWN);
    EXPECT_EQ("System shutdown aborted successfully", BoxTexts().back());
    // The first abort ended the pending shutdown, so the second finds none and must report that
    // with the stop icon.
    Command(ID_ABORT_SHUTDOWN);
    EXPECT_EQ("Unable to abort the system shutdown of ALPHA because no shutdown was in progress", BoxTexts().back());
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), net.messageBoxes.back().flags);
}

TEST_F(ShutdownTest, ShutDownTheLocalMachineEnablesThePrivilegeFirst) {
    Host().OnMachineChanged(netapi::Machine(L"\\\\LocalPC"));  // the Information page shows it
    Pump();
    net.ClearRecords();
    net.answers.push_back(IDYES);
    RunDialog(IDC_SHUTDOWN_OPT);
    EXPECT_EQ("Are you sure to shutdown machine LocalPC", BoxTexts()[0]);
    EXPECT_THAT(Details("LookupPrivilegeValueA"), ElementsAre("(local) SeShutdownPrivilege"));
    // One privilege, attribute 2 (SE_PRIVILEGE_ENABLED), and no request for the previous state.
    EXPECT_THAT(Details("AdjustTokenPrivileges"), ElementsAre("1 2 no-previous"));
    EXPECT_EQ("\\\\LocalPC|Remote administrator has initiated system shutdown.\nSave your unsaved work|10|1|0",
              Details("InitiateSystemShutdownW")[0]);
    EXPECT_TRUE(net.OpenResources().empty());
    // The local name is read first, then the privilege enabled in a token opened only to adjust it.
    std::vector<std::string> order;
    // Each call becomes its name, a space and its detail, so the comparison below fails on an
    // extra, missing or reordered call. It also requires the token to be closed before the
    // shutdown is started.
    for (const sim::Call& call : net.calls) order.push_back(call.name + " " + call.detail);
    EXPECT_THAT(order, ElementsAre("GetComputerNameW 260", "OpenProcessToken " + std::to_string(TOKEN_ADJUST_PRIVILEGES),
                                   "LookupPrivilegeValueA (local) SeShutdownPrivilege", "AdjustTokenPrivileges 1 2 no-previous",
                                   "CloseHandle ",
                                   "InitiateSystemShutdownW \\\\LocalPC|Remote administrator has initiated system "
                                   "shutdown.\nSave your unsaved work|10|1|0"));
}

TEST_F(ShutdownTest, APrivilegeThatCannotBeEnabledStopsSilently) {
    // Windows lets AdjustTokenPrivileges return success even when the token lacks the privilege;
    // only GetLastError tells the difference.
    net.privilegeNotHeld = true;
    net.answers.push_back(IDYES);
    RunDialog(IDC_SHUTDOWN_OPT);
    // The single box is the confirmation question, so the failure itself brings up no message.
    EXPECT_EQ(1u, net.messageBoxes.size());
    EXPECT_EQ(0, net.CallCount("InitiateSystemShutdownW"));
    net.ClearRecords();
    // Cleared so that the second run can stop only at the failing OpenProcessToken.
    net.privilegeNotHeld = false;
    net.Fail("OpenProcessToken", ERROR_ACCESS_DENIED);
    net.answers.push_back(IDYES);
    RunDialog(IDC_SHUTDOWN_OPT);
    EXPECT_EQ(0, net.CallCount("InitiateSystemShutdownW"));
    // The early exit must not leave a token handle open either.
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(ShutdownTest, RefusalsAndAnswersOfNo) {
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    net.ClearRecords();
    RunDialog(IDC_SHUTDOWN_OPT);  // the confirmation answered No
    EXPECT_EQ(1u, net.messageBoxes.size());
    EXPECT_EQ(0, net.CallCount("InitiateSystemShutdownW"));

    // What failed and where, then the reason: a refusal in the permissions text, any other
    // error in the system's words.
    struct Case {
        DWORD error;
        std::string reason;
    };
    // Both reasons are tried for shutting down, restarting and aborting, as each has its own
    // opening sentence.
    for (const Case& c : {Case{ERROR_ACCESS_DENIED, "You dont have enough permissions to do so.\nAccess is denied"},
                          Case{ERROR_BAD_NETPATH, fw::SystemErrorText(ERROR_BAD_NETPATH)}}) {
        net.ClearRecords();
        net.Fail("InitiateSystemShutdownW", c.error);
        net.answers.push_back(IDYES);
        RunDialog(IDC_SHUTDOWN_OPT);
        // The question comes first in the list, so the error is the last box.
        EXPECT_EQ("Unable to shut down ALPHA:\n" + c.reason, BoxTexts().back());
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), net.messageBoxes.back().flags);
        net.ClearRecords();
        net.Fail("InitiateSystemShutdownW", c.error);
        net.answers.push_back(IDYES);
        RunDialog(IDC_RESTART_OPT);
        EXPECT_EQ("Unable to restart ALPHA:\n" + c.reason, BoxTexts().back());
        net.ClearRecords();
        net.Fail("AbortSystemShutdownW", c.error);
        Command(ID_ABORT_SHUTDOWN);
        // Aborting asks no question, so the error must be the only box and no answer is queued.
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to abort the system shutdown of ALPHA:\n" + c.reason));
    }
}

TEST_F(ShutdownTest, NoAndHelpCloseNothingDown) {
    OnNextDialog([&](HWND dialog) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0xFFFF, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, -1)));
        // The command returns only once the dialog is closed, so it is cancelled after the click
        // sent above.
        ClickButton(dialog, IDCANCEL);
    });
    Command(ID_SHUTDOWN);
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_EQ(0, net.CallCount("InitiateSystemShutdownW"));
}

// Every way of leaving the dialog without an option to act on closes it and does nothing else.
TEST_F(ShutdownTest, ClosedWithNoOptionChosenDoesNothing) {
    SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    struct Case {
        const char* how;
        std::function<void(HWND)> close;
    };
    const Case cases[] = {
        {"No", [](HWND dialog) { ClickButton(dialog, IDCANCEL); }},
        {"Esc",
         [](HWND dialog) {
             // The key message is built by hand and given to IsDialogMessageA, which turns Esc
             // into a Cancel command as a dialog's message loop would.
             MSG key{::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
             ::IsDialogMessageA(dialog, &key);
         }},
        {"the close box", [](HWND dialog) { ::SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Yes with no option selected",
         [](HWND dialog) {
             // The dialog opens with the shutdown option checked, so every option is cleared to
             // leave Yes with nothing to act on.
             for (int option : {IDC_SHUTDOWN_OPT, IDC_RESTART_OPT, IDC_LOGOFF_OPT}) {
                 ::CheckDlgButton(dialog, option, BST_UNCHECKED);
             }
             ClickButton(dialog, IDOK);
         }},
    };
    for (const Case& c : cases) {
        net.ClearRecords();
        net.answers.push_back(IDYES);  // a question, were one asked, would be answered Yes
        bool stillOpen = false;
        OnNextDialog([&](HWND dialog) {
            c.close(dialog);
            // The close box reaches the dialog as a posted Cancel.
            for (MSG m; ::PeekMessageA(&m, dialog, 0, 0, PM_REMOVE);) ::DispatchMessageA(&m);
            stillOpen = ::IsWindowVisible(dialog) != FALSE;
            // Closes a dialog that failed to close, so the case is reported as a failure instead
            // of leaving the command waiting.
            if (stillOpen) ClickButton(dialog, IDCANCEL);
        });
        Command(ID_SHUTDOWN);
        EXPECT_FALSE(stillOpen) << c.how;
        EXPECT_TRUE(net.messageBoxes.empty()) << c.how;
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(net.calls.empty()) << c.how << ": " << net.calls.front().name;
        // The Yes is expected to stay unused, and would otherwise still be queued in the next
        // case.
        net.answers.clear();
    }
}

}  // namespace
