// Connect As over the simulated network: a workgroup server that refuses every call until a
// session under its own administrator carries them, the session made and ended the platform
// way, the account in the title and in every later call, and the failures that keep the
// dialog with what was typed.
#include "framework/error_text.h"
#include "pages/shares/share_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

constexpr char kPassword[] = "Lab-Passw0rd";

// Each test starts on the Shares page of WKSRV, a server that turns away calls made without a
// session. The simulated network records calls, sessions and message boxes, and the tests compare
// these with what the window shows.
class ConnectAsTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        // The name is added to the browsing tree here and the computer itself on the next line.
        // Both are needed: the path given to StartOn goes through the LAB domain, which is index 1
        // in this network.
        net.providers[0].domains[1].computers.push_back(L"WKSRV");
        sim::Computer& server = net.AddComputer("WKSRV");
        server.shares = {{L"DATA"}, {L"TOOLS"}};
        server.refusesCaller = true;
        server.logons = {{L"WKSRV\\Administrator", W(kPassword)}};
        StartOn("Microsoft Windows Network/LAB/WKSRV", ID_PAGE_SHARES);
    }

    // userAfter and passwordLength are read only when the dialog stayed open; after a successful
    // connection they keep their defaults.
    struct Outcome {
        bool stayedOpen = false;
        std::string prompt;
        std::string user;        // the user field when the dialog opened, and after OK
        std::string userAfter;
        int passwordLength = 0;  // what the password field still holds after OK
    };

    // Opens Connect As, types the account and presses OK; a dialog that stays open is then
    // cancelled.
    Outcome ConnectAs(const std::string& user, const std::string& password, UINT command = ID_CONNECT_AS) {
        Outcome outcome;
        // The handler is registered before the command is sent, because the dialog is modal and
        // Command does not return until it has closed.
        OnNextDialog([&](HWND dialog) {
            outcome.prompt = WindowText(::GetDlgItem(dialog, IDC_CA_PROMPT));
            outcome.user = WindowText(::GetDlgItem(dialog, IDC_CA_USER));
            ::SetWindowTextW(::GetDlgItem(dialog, IDC_CA_USER), W(user).c_str());
            ::SetWindowTextW(::GetDlgItem(dialog, IDC_CA_PASSWORD), W(password).c_str());
            ClickButton(dialog, IDOK);
            outcome.stayedOpen = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            if (!outcome.stayedOpen) return;
            outcome.userAfter = WindowText(::GetDlgItem(dialog, IDC_CA_USER));
            outcome.passwordLength = ::GetWindowTextLengthW(::GetDlgItem(dialog, IDC_CA_PASSWORD));
            // Without this cancel, a dialog that refused the account would keep its modal loop
            // running and Command would not return.
            ClickButton(dialog, IDCANCEL);
        });
        Command(command);
        return outcome;
    }

    std::vector<std::string> Shares() { return ListRows(Host().Shares().Handle(), 1); }

    // No call, record or message holds the password.
    void ExpectPasswordNowhere() {
        for (const sim::Call& call : net.calls) {
            EXPECT_EQ(std::string::npos, call.detail.find(kPassword)) << call.name;
            EXPECT_EQ(std::string::npos, call.account.find(kPassword)) << call.name;
        }
        for (const sim::MessageBoxCall& box : net.messageBoxes) EXPECT_EQ(std::string::npos, box.text.find(kPassword));
    }
};

TEST_F(ConnectAsTest, ASessionUnderTheAccountCarriesEveryLaterCallUntilTheProgramEnds) {
    // Refused as the logged-on user: nothing is listed.
    EXPECT_TRUE(Shares().empty());
    EXPECT_EQ("Zorbel - WKSRV", Title());
    // Drops the refused calls made at startup, so the loop below sees only calls made from here
    // on.
    net.ClearRecords();

    Outcome outcome = ConnectAs(".\\Administrator", kPassword);
    EXPECT_FALSE(outcome.stayedOpen);
    EXPECT_EQ("", outcome.user);
    EXPECT_NE(std::string::npos, outcome.prompt.find("WKSRV")) << outcome.prompt;
    // ".\user" is the computer's own account; the session is temporary (not remembered by the system).
    EXPECT_THAT(Details("WNetAddConnection2W"),
                ElementsAre("\\\\WKSRV\\IPC$ WKSRV\\Administrator " + std::to_string(CONNECT_TEMPORARY)));
    EXPECT_EQ("Zorbel - WKSRV (as WKSRV\\Administrator)", Title());
    // The page is read again, under the account.
    EXPECT_THAT(Shares(), ElementsAre("DATA", "TOOLS"));
    int toServer = 0;
    for (const sim::Call& call : net.calls) {
        // Keeps the calls whose detail starts with the server's name. The call that makes the
        // session is left out, since it runs before there is an account to carry.
        if (call.detail.find("\\\\WKSRV") != 0 || call.name == "WNetAddConnection2W") continue;
        ++toServer;
        EXPECT_EQ("WKSRV\\Administrator", call.account) << call.name;
    }
    // Guards against the loop passing because it matched no call.
    EXPECT_GT(toServer, 0);
    EXPECT_TRUE(net.messageBoxes.empty());
    ExpectPasswordNowhere();

    // Offered again with the session's account; the session ends with the program.
    EXPECT_EQ("WKSRV\\Administrator", ConnectAs("", "", ID_CONNECT_AS).user);
    // Cleared so that the cancellation checked below can only come from closing the program.
    net.ClearRecords();
    Close();
    // The two numbers are the flags, 0, and the force argument, 1, which ends the connection even
    // if it is in use.
    EXPECT_THAT(Details("WNetCancelConnection2W"), ElementsAre("\\\\WKSRV\\IPC$ 0 1"));
    EXPECT_TRUE(net.sessions.empty());
}

TEST_F(ConnectAsTest, DisconnectAsEndsTheSessionAndTheCallsAreTheUsersAgain) {
    // With no session yet the menu item is greyed; it becomes available once ConnectAs has made
    // one.
    EXPECT_THAT(OpenPopup(0), ::testing::Contains("(grey)&Disconnect As"));
    ConnectAs("WKSRV\\Administrator", kPassword);
    EXPECT_THAT(OpenPopup(0), ::testing::Contains("&Disconnect As"));
    net.ClearRecords();
    Command(ID_DISCONNECT_AS);
    EXPECT_THAT(Details("WNetCancelConnection2W"), ElementsAre("\\\\WKSRV\\IPC$ 0 1"));
    EXPECT_TRUE(net.sessions.empty());
    EXPECT_EQ("Zorbel - WKSRV", Title());
    EXPECT_TRUE(Shares().empty());
    // An empty account means the call ran as the logged-on user. The page was read again after the
    // session ended, and the server refused it, hence the empty list.
    EXPECT_EQ("", net.LastCall("NetShareEnum")->account);
}

// Windows refuses a second set of credentials to the same server with
// ERROR_SESSION_CREDENTIAL_CONFLICT, so the old session must be gone before the new one is
// requested.
TEST_F(ConnectAsTest, AnotherAccountEndsZorbelsEarlierSessionFirst) {
    net.Find("WKSRV")->logons[L"WKSRV\\ops"] = L"other";
    ConnectAs("WKSRV\\Administrator", kPassword);
    net.ClearRecords();
    ConnectAs("ops@WKSRV", "other");
    std::vector<std::string> order;
    for (const sim::Call& call : net.calls) {
        // Collects both kinds of WNet call in one list, because their relative order is what is
        // being tested. The rfind with position 0 is a starts-with test.
        if (call.name.rfind("WNet", 0) == 0) order.push_back(call.name + " " + call.detail);
    }
    EXPECT_THAT(order, ElementsAre("WNetCancelConnection2W \\\\WKSRV\\IPC$ 0 1",
                                   "WNetAddConnection2W \\\\WKSRV\\IPC$ ops@WKSRV " + std::to_string(CONNECT_TEMPORARY)));
    // The user@computer form is kept as typed, whereas ".\Administrator" was rewritten with the
    // computer's name.
    EXPECT_EQ("Zorbel - WKSRV (as ops@WKSRV)", Title());
}

TEST_F(ConnectAsTest, AFailureShowsTheSystemsReasonAndKeepsWhatWasTyped) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string user;
        DWORD error;
        bool advice;  // how to end the other connection is said
    };
    // A wrong password and an unknown account give the same error. The "another connection" case
    // plants a session the program did not make, so the program has none of its own to end first
    // and the conflict reaches the user.
    const Case cases[] = {
        {"wrong password", [] {}, "WKSRV\\Administrator", ERROR_LOGON_FAILURE, false},
        {"unknown account", [] {}, "WKSRV\\nobody", ERROR_LOGON_FAILURE, false},
        {"another connection", [this] { net.sessions[L"WKSRV"] = L"WKSRV\\Guest"; }, "WKSRV\\Administrator",
         ERROR_SESSION_CREDENTIAL_CONFLICT, true},
        {"no path", [this] { net.Fail("WNetAddConnection2W", ERROR_BAD_NETPATH); }, "WKSRV\\Administrator",
         ERROR_BAD_NETPATH, false},
        {"no logon servers", [this] { net.Fail("WNetAddConnection2W", ERROR_NO_LOGON_SERVERS); }, "SALES\\ops",
         ERROR_NO_LOGON_SERVERS, false},
    };
    for (const Case& c : cases) {
        net.ClearRecords();
        // Removes the session planted by an earlier case, which would otherwise cause a conflict
        // in the next one.
        net.sessions.clear();
        c.arrange();
        Outcome outcome = ConnectAs(c.user, "not-it");
        EXPECT_TRUE(outcome.stayedOpen) << c.what;
        EXPECT_EQ(c.user, outcome.userAfter) << c.what;
        // The password typed, "not-it", has six characters, so a length of 6 shows that the field
        // was not emptied.
        EXPECT_EQ(6, outcome.passwordLength) << c.what;
        // An ASSERT, because the next line indexes the first message box.
        ASSERT_EQ(1u, net.messageBoxes.size()) << c.what;
        const std::string& text = net.messageBoxes[0].text;
        // Position 0 requires the message to begin with this text; the advice on ending the other
        // connection may follow it.
        EXPECT_EQ(0u, text.find("Unable to connect to WKSRV as " + c.user + ":\n" + fw::SystemErrorText(c.error)))
            << c.what << ": " << text;
        // Comparing with c.advice checks both ways: the advice must appear for the conflict and be
        // absent for the other errors.
        EXPECT_EQ(c.advice, text.find("net use \\\\WKSRV\\IPC$ /delete") != std::string::npos) << text;
        EXPECT_EQ("Zorbel - WKSRV", Title()) << c.what;
        EXPECT_TRUE(Shares().empty()) << c.what;
    }
    net.sessions.clear();
}

TEST_F(ConnectAsTest, TheManagementServiceIsGivenTheAccount) {
    ConnectAs("WKSRV\\Administrator", kPassword);
    net.ClearRecords();
    Command(ID_PAGE_PROCESSES);
    // Registered after the page command, so that it is the New Process dialog that receives it.
    OnNextDialog([](HWND dialog) {
        ::SetDlgItemTextA(dialog, IDC_SPAWN_COMMAND, "notepad.exe");
        ClickButton(dialog, IDOK);
    });
    Command(ID_PROCESS_NEW);
    // The page's list (WKSRV's performance data holds no processes) and the new process.
    EXPECT_THAT(Details("ConnectManagement"), ElementsAre("\\\\WKSRV root\\cimv2 WKSRV\\Administrator",
                                                          "\\\\WKSRV root\\cimv2 WKSRV\\Administrator"));
    ExpectPasswordNowhere();
}

TEST_F(ConnectAsTest, ConnectToComputerAsAnotherUserTakesTheComputerOnlyWithTheSession) {
    // Connect to Computer checks that a computer answers before switching to it, so the server
    // needs an address here.
    net.Find("WKSRV")->addresses = {{10, 0, 0, 62}};
    SelectTreePath("Microsoft Windows Network/OFFICE/SERVER1");
    ASSERT_EQ("Zorbel - SERVER1", Title());
    // The cancelled attempt comes first: it must leave SERVER1 current, and the second attempt
    // then starts from that same state.
    for (bool made : {false, true}) {
        OnNextDialog([](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_CONNECT_NAME, "WKSRV");
            ::SendDlgItemMessageA(dialog, IDC_CONNECT_OTHER, BM_SETCHECK, BST_CHECKED, 0);
            ClickButton(dialog, IDOK);
        });
        // A second handler is queued for the Connect As dialog, which follows when the box for
        // another user is ticked.
        OnNextDialog([made](HWND dialog) {
            if (!made) return ClickButton(dialog, IDCANCEL);
            ::SetDlgItemTextA(dialog, IDC_CA_USER, "WKSRV\\Administrator");
            ::SetDlgItemTextA(dialog, IDC_CA_PASSWORD, kPassword);
            ClickButton(dialog, IDOK);
        });
        PressKey('K', true);
        EXPECT_EQ(made ? "Zorbel - WKSRV (as WKSRV\\Administrator)" : "Zorbel - SERVER1", Title()) << made;
    }
    // Records are not cleared between the two passes, so a single entry also shows that the
    // cancelled pass requested no session.
    EXPECT_THAT(Details("WNetAddConnection2W"),
                ElementsAre("\\\\WKSRV\\IPC$ WKSRV\\Administrator " + std::to_string(CONNECT_TEMPORARY)));
}

}  // namespace
