// Install Service over the simulated network: the dialog, its checks before any call, what
// reaches the manager, the refusals that keep what was typed, and the new row.
#include "pages/services/service_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

// Drives the Install Service dialog on a simulated network and checks what reached the service
// manager, which boxes were shown and which row is selected afterwards. A test hands its steps to
// WithDialog, which issues the command, runs the steps inside the open dialog and records the
// caption and whether the dialog stayed up. Refused input shows as leftOpen with the typed fields
// intact, accepted input as a new entry that Find returns. The simulated network's records pile up
// across dialogs, so tests that loop clear them before each round.
class InstallServiceTest : public AppTest {
protected:
    // The services and the user are put on ALPHA before StartOn opens its Services page, so the
    // page loads them. Later tests lean on them: Spooler for name clashes, RpcSs as a dependency,
    // backup as the account that is granted the right.
    void SetUp() override {
        BuildSmallNetwork(net);
        net.Find(L"ALPHA")->services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING}, {L"RpcSs", L"Remote Procedure Call", SERVICE_RUNNING}};
        net.Find("ALPHA")->users = {{L"backup"}};
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_SERVICES);
    }
    CServiceCtrl& Page() { return Host().Services(); }
    // Compares case-sensitively and gives null when there is no such service. The pointer points
    // into the vector of services, so look the service up again after another install instead of
    // keeping it.
    const sim::Service* Find(const std::string& name) {
        for (const sim::Service& s : net.Find("ALPHA")->services) {
            if (s.name == W(name)) return &s;
        }
        return nullptr;
    }
    // Opens the dialog and runs `steps`; Cancel closes what the steps leave open.
    void WithDialog(const std::function<void(HWND)>& steps) {
        // Reset for each dialog: a test may call this in a loop, and a refusal in one round must
        // not count for the next.
        leftOpen = false;
        OnNextDialog([&](HWND dialog) {
            title = WindowText(dialog);
            steps(dialog);
            // Queued only once the steps are done, so it can meet only a dialog they did not
            // close. It notes that and cancels, which lets the command below return; a refused OK
            // would otherwise leave the dialog waiting.
            OnNextDialog([&](HWND open) {
                leftOpen = true;
                ClickButton(open, IDCANCEL);
            });
        });
        Command(ID_SERVICE_INSTALL);
        // When the steps closed the dialog themselves, the cancelling action is still queued. Left
        // there, it would cancel the next dialog to open.
        ForgetDialogActions();
    }
    static void Fill(HWND dialog, const char* name, const char* path) {
        ::SetDlgItemTextA(dialog, IDC_SVC_NAME, name);
        ::SetDlgItemTextA(dialog, IDC_SVC_PATH, path);
    }
    static std::string Field(HWND dialog, int id) { return WindowText(::GetDlgItem(dialog, id)); }
    // CB_SELECTSTRING takes the first item that begins with the text, ignoring case, and -1 starts
    // the search at the top. A text that is the beginning of several items picks the first of
    // them.
    static void Choose(HWND dialog, int id, const char* item) {
        ::SendDlgItemMessageA(dialog, id, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
    }
    // Clicks the radio button first, as a user would have to: the account's fields are greyed
    // while Local System is chosen. The confirmation is separate so that a test can make it
    // differ.
    static void UseAccount(HWND dialog, const char* account, const char* password, const char* confirm) {
        ::SendMessageA(::GetDlgItem(dialog, IDC_SVC_THISACCOUNT), BM_CLICK, 0, 0);
        ::SetDlgItemTextA(dialog, IDC_SVC_ACCOUNT, account);
        ::SetDlgItemTextA(dialog, IDC_SVC_PASSWORD, password);
        ::SetDlgItemTextA(dialog, IDC_SVC_CONFIRM, confirm);
    }

    // The caption is read before the steps run, so they can check it while the dialog is still
    // open.
    std::string title;
    bool leftOpen = false;
};

// The account's labels grey with their fields while Local System is chosen.
TEST_F(InstallServiceTest, TheAccountsLabelsFollowItsFields) {
    std::vector<std::string> outOfStep;
    std::vector<bool> passwordLabel;
    WithDialog([&](HWND dialog) {
        // The label is found as the control just before the password field in the dialog's order.
        // The caption check below catches a layout change that puts another control there.
        HWND label = ::GetWindow(::GetDlgItem(dialog, IDC_SVC_PASSWORD), GW_HWNDPREV);
        EXPECT_EQ("Pass&word:", WindowText(label));
        // Each round reads the state first and clicks afterwards. Round 0 sees the initial Local
        // System and picks the account, round 1 sees the label enabled and goes back, round 2 sees
        // it greyed again: false, true, false.
        for (int round = 0; round < 3; ++round) {
            passwordLabel.push_back(::IsWindowEnabled(label) != FALSE);
            std::vector<std::string> found = FieldsOutOfStep(dialog);
            outOfStep.insert(outOfStep.end(), found.begin(), found.end());
            int choice = round == 0 ? IDC_SVC_THISACCOUNT : IDC_SVC_LOCALSYSTEM;
            ::SendMessageA(::GetDlgItem(dialog, choice), BM_CLICK, 0, 0);
        }
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_THAT(passwordLabel, ElementsAre(false, true, false));
    EXPECT_THAT(outOfStep, ElementsAre());
}

TEST_F(InstallServiceTest, InstallsWithEverythingAndSelectsTheNewRow) {
    WithDialog([&](HWND dialog) {
        EXPECT_EQ(::GetDlgItem(dialog, IDC_SVC_NAME), ::GetFocus());
        // DM_GETDEFID returns the button's id in the low word and a flag in the high word, so the
        // whole result would not equal IDOK.
        EXPECT_EQ(IDOK, LOWORD(::SendMessageA(dialog, DM_GETDEFID, 0, 0)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_INS_BROWSE))) << "ALPHA is not this computer";
        EXPECT_EQ("Manual", Field(dialog, IDC_SVC_STARTTYPE));
        for (int id : {IDC_SVC_PASSWORD, IDC_SVC_CONFIRM}) {
            EXPECT_EQ(256, ::SendDlgItemMessageA(dialog, id, EM_GETLIMITTEXT, 0, 0)) << "what the manager takes";
        }
        RECT dialogRect{}, frameRect{};
        ::GetWindowRect(dialog, &dialogRect);
        ::GetWindowRect(Frame().Handle(), &frameRect);
        // Compares the vertical centres of the dialog and the frame; the two pixels allow for
        // halves lost in integer division.
        EXPECT_NEAR((frameRect.top + frameRect.bottom) / 2, (dialogRect.top + dialogRect.bottom) / 2, 2);
        EXPECT_GE(dialogRect.top, 0) << "kept on the screen";
        EXPECT_LE(dialogRect.bottom, ::GetSystemMetrics(SM_CYSCREEN));
        Fill(dialog, "Backup", "D:\\Tools\\backup.exe -service");
        ::SetDlgItemTextA(dialog, IDC_SVC_DISPLAY, "Nightly Backup");
        ::SetDlgItemTextA(dialog, IDC_SVC_DESCRIPTION, "Copies the shares to tape every night.");
        Choose(dialog, IDC_INS_TYPE, "Shared process");
        Choose(dialog, IDC_SVC_STARTTYPE, "Automatic");
        UseAccount(dialog, ".\\backup", "s3cret", "s3cret");
        // The dependencies are a multiple-selection list, hence LB_SETSEL with the index found.
        // The exact search keeps a longer name that starts with RpcSs from being taken.
        HWND list = ::GetDlgItem(dialog, IDC_INS_DEPENDENCIES);
        ::SendMessageA(list, LB_SETSEL, TRUE, ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                            reinterpret_cast<LPARAM>("RpcSs")));
        ClickButton(dialog, IDOK);
    });
    EXPECT_EQ("Install Service on ALPHA", title);
    EXPECT_FALSE(leftOpen);
    // The manager is opened with just the right to create a service. Contains leaves room for
    // other openings, such as those that list the services.
    EXPECT_THAT(Details("OpenSCManagerW"), ::testing::Contains("\\\\ALPHA " + std::to_string(SC_MANAGER_CREATE_SERVICE)));
    // The numbers follow CreateServiceW's parameter order: the access asked for, then type 32
    // (shared process), start 2 (automatic) and error control 1 (normal). SERVICE_CHANGE_CONFIG is
    // asked for because setting the description through the new handle needs it.
    EXPECT_THAT(Details("CreateServiceW"),
                ElementsAre("Backup Nightly Backup " + std::to_string(SERVICE_CHANGE_CONFIG) + " 32 2 1 D:\\Tools\\backup.exe -service "
                            "(none) RpcSs .\\backup (password)"));
    EXPECT_THAT(Details("ChangeServiceConfig2W"), ElementsAre("1 Copies the shares to tape every night."));
    const sim::Service* backup = Find("Backup");
    ASSERT_NE(nullptr, backup);
    // The call record shows only "(password)", so comparing the prints is what proves that the
    // typed password arrived.
    EXPECT_EQ(sim::Network::PasswordPrint(L"s3cret"), backup->config.passwordPrint);
    EXPECT_EQ(L"Backup", Page().Text(Page().Selected(), 0)) << "the new service is the selected row";
    // The account may log on as a service now.
    EXPECT_THAT(Details("LsaAddAccountRights"), ElementsAre("ALPHA\\backup SeServiceLogonRight"));
    // The box names the account as it was typed, while the right above was granted to
    // ALPHA\backup: the dot stands for the computer the service is installed on, not the one the
    // program runs on.
    EXPECT_THAT(BoxTexts(), ElementsAre("The account .\\backup has been granted the Log On As A Service right."));
    EXPECT_TRUE(net.OpenResources().empty());
}

// A null password leaves Local System chosen, so that only the last case reaches the comparison of
// password and confirmation.
TEST_F(InstallServiceTest, ChecksBeforeAnyCallAndPutsTheFocusOnTheField) {
    struct Case {
        const char* name;
        const char* path;
        const char* password;
        const char* confirm;
        int field;
        const char* message;
    };
    const Case cases[] = {
        {"", "C:\\a.exe", nullptr, nullptr, IDC_SVC_NAME, "Service name: enter the name of the new service."},
        {"a/b", "C:\\a.exe", nullptr, nullptr, IDC_SVC_NAME, "Service name: a service name cannot contain \"/\" or \"\\\"."},
        {"a\\b", "C:\\a.exe", nullptr, nullptr, IDC_SVC_NAME, "Service name: a service name cannot contain \"/\" or \"\\\"."},
        {"Svc", "", nullptr, nullptr, IDC_SVC_PATH, "Path to executable: enter the program the service runs."},
        {"Svc", "C:\\a.exe", "one", "two", IDC_SVC_CONFIRM, "Confirm password: the password and its confirmation differ."},
    };
    for (const Case& c : cases) {
        // Opening the page has already called the manager; without clearing, the count of zero
        // below would fail.
        net.ClearRecords();
        WithDialog([&](HWND dialog) {
            Fill(dialog, c.name, c.path);
            if (c.password) UseAccount(dialog, "OFFICE\\svc", c.password, c.confirm);
            ClickButton(dialog, IDOK);
            EXPECT_EQ(::GetDlgItem(dialog, c.field), ::GetFocus()) << c.message;
            EXPECT_EQ(c.name, Field(dialog, IDC_SVC_NAME));
        });
        EXPECT_TRUE(leftOpen) << c.message;
        EXPECT_THAT(BoxTexts(), ElementsAre(c.message));
        // Not even a connection is opened for input that the dialog can refuse by itself.
        EXPECT_EQ(0, net.CallCount("OpenSCManagerW")) << c.message;
    }
}

// An unquoted path with a space would let the manager try "C:\Program.exe" first: it reaches
// the manager with its program quoted, and a path whose program cannot be told is refused.
TEST_F(InstallServiceTest, AnUnquotedPathWithASpaceReachesTheManagerQuoted) {
    // The first two gain quotes around the program alone, with the parameter left outside. The
    // third is quoted already and must not be quoted twice; the fourth has a space only before its
    // parameter and stays as typed.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"C:\\Program Files\\Acme\\agent.exe", "\"C:\\Program Files\\Acme\\agent.exe\""},
        {"C:\\Program Files\\Acme\\agent.exe -service", "\"C:\\Program Files\\Acme\\agent.exe\" -service"},
        {"\"C:\\Program Files\\Acme\\agent.exe\" -service", "\"C:\\Program Files\\Acme\\agent.exe\" -service"},
        {"D:\\Tools\\backup.exe -service", "D:\\Tools\\backup.exe -service"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case installs under its own name, Agent1 to Agent4; a repeated name would be
        // refused as already existing.
        const std::string name = "Agent" + std::to_string(++n);
        net.ClearRecords();
        WithDialog([&](HWND dialog) {
            Fill(dialog, name.c_str(), c.typed);
            ClickButton(dialog, IDOK);
        });
        EXPECT_FALSE(leftOpen) << c.typed;
        ASSERT_NE(nullptr, Find(name)) << c.typed;
        EXPECT_EQ(c.stored, U8(Find(name)->config.path)) << c.typed;
        EXPECT_TRUE(net.messageBoxes.empty()) << c.typed;
    }
    net.ClearRecords();
    WithDialog([&](HWND dialog) {
        // Without an extension nothing marks where the program ends: it could be "agent" or "agent
        // -service". The description is filled in to show that a refusal keeps the other fields
        // too.
        Fill(dialog, "Agent", "C:\\Program Files\\Acme\\agent -service");
        ::SetDlgItemTextA(dialog, IDC_SVC_DESCRIPTION, "kept");
        ClickButton(dialog, IDOK);
        EXPECT_EQ(::GetDlgItem(dialog, IDC_SVC_PATH), ::GetFocus());
        EXPECT_EQ("C:\\Program Files\\Acme\\agent -service", Field(dialog, IDC_SVC_PATH));
        EXPECT_EQ("Agent", Field(dialog, IDC_SVC_NAME));
        EXPECT_EQ("kept", Field(dialog, IDC_SVC_DESCRIPTION));
    });
    EXPECT_TRUE(leftOpen);
    EXPECT_THAT(BoxTexts(), ElementsAre("Path to executable: the path holds a space but names no .exe, .com, .bat or .cmd "
                                        "program; put the program in quotes."));
    EXPECT_EQ(0, net.CallCount("OpenSCManagerW"));
    EXPECT_EQ(nullptr, Find("Agent"));
}

TEST_F(InstallServiceTest, RefusalsShowTheSystemTextAndKeepTheInput) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* name;
        const char* display;
        const char* text;
        int focus;
    };
    // "spooler" in lower case clashes with Spooler, since service names are compared without
    // regard to case. A focus of 0 means that the refusal belongs to no field, so the focus is not
    // checked.
    const Case cases[] = {
        {"name exists", [] {}, "spooler", "", "The specified service already exists.", IDC_SVC_NAME},
        {"display name in use", [] {}, "Printing", "Print Spooler",
         "The name is already in use as either a service name or a service display name.", IDC_SVC_DISPLAY},
        {"marked for deletion", [&] { net.Find("ALPHA")->services[0].markedForDeletion = true; }, "Spooler", "",
         "The specified service has been marked for deletion.", IDC_SVC_NAME},
        {"invalid name", [&] { net.Fail("CreateServiceW", ERROR_INVALID_NAME); }, "Svc", "",
         "The filename, directory name, or volume label syntax is incorrect.", IDC_SVC_NAME},
        {"access denied", [&] { net.Find("ALPHA")->managerAccess = SC_MANAGER_ALL_ACCESS & ~SC_MANAGER_CREATE_SERVICE; }, "Svc", "",
         "Access is denied.", 0},
        {"manager unreachable", [&] { net.Find("ALPHA")->reachable = false; }, "Svc", "", "The RPC server is unavailable.", 0},
    };
    for (const Case& c : cases) {
        net.ClearRecords();
        WithDialog([&](HWND dialog) {
            Fill(dialog, c.name, "C:\\svc.exe");
            ::SetDlgItemTextA(dialog, IDC_SVC_DISPLAY, c.display);
            ::SetDlgItemTextA(dialog, IDC_SVC_DESCRIPTION, "kept");
            UseAccount(dialog, "OFFICE\\svc", "pw", "pw");
            // Runs with the dialog already open, just before OK. An unreachable ALPHA set up
            // earlier could disturb the opening instead of the install under test.
            c.arrange();
            ClickButton(dialog, IDOK);
            EXPECT_EQ(c.name, Field(dialog, IDC_SVC_NAME)) << c.what;
            EXPECT_EQ("C:\\svc.exe", Field(dialog, IDC_SVC_PATH)) << c.what;
            EXPECT_EQ("kept", Field(dialog, IDC_SVC_DESCRIPTION)) << c.what;
            EXPECT_EQ("pw", Field(dialog, IDC_SVC_PASSWORD)) << c.what;
            if (c.focus) {
                EXPECT_EQ(::GetDlgItem(dialog, c.focus), ::GetFocus()) << c.what;
            }
        });
        EXPECT_TRUE(leftOpen) << c.what;
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to install " + std::string(c.name) + " on ALPHA:\n" + c.text)) << c.what;
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), net.messageBoxes.back().flags);
        // A refused install changes nothing, so the list of services is not read again.
        EXPECT_EQ(0, net.CallCount("EnumServicesStatusW")) << c.what;
        EXPECT_TRUE(net.OpenResources().empty()) << c.what;
        // The cases share one network, so each fault is undone here. A Spooler still marked for
        // deletion, for instance, would carry over into the cases after it.
        net.ClearFaults();
        net.Find("ALPHA")->reachable = true;
        net.Find("ALPHA")->managerAccess = SC_MANAGER_ALL_ACCESS;
        net.Find("ALPHA")->services[0].markedForDeletion = false;
    }
}

TEST_F(InstallServiceTest, ADescriptionRefusedStillInstallsTheService) {
    // The description is set by a second call after the service was created, so its failure must
    // be reported without undoing the install or keeping the dialog open.
    net.Fail("ChangeServiceConfig2W", ERROR_ACCESS_DENIED);
    WithDialog([&](HWND dialog) {
        Fill(dialog, "Svc", "C:\\svc.exe");
        ::SetDlgItemTextA(dialog, IDC_SVC_DESCRIPTION, "about it");
        ClickButton(dialog, IDOK);
    });
    EXPECT_FALSE(leftOpen);
    EXPECT_THAT(BoxTexts(),
                ElementsAre("The service Svc is installed on ALPHA, but its description could not be set:\nAccess is denied."));
    EXPECT_NE(nullptr, Find("Svc"));
    EXPECT_EQ(L"Svc", Page().Text(Page().Selected(), 0));
}

TEST_F(InstallServiceTest, BrowseOnTheLocalComputerOnly) {
    SelectTreePath("Microsoft Windows Network/OFFICE/" + U8(net.localName));
    Command(ID_PAGE_SERVICES);
    // Only one choice is queued. The first Browse uses it up and the second finds none, which
    // counts as the user cancelling.
    net.openFileChoices = {"C:\\Program Files\\Tools\\agent.exe"};
    WithDialog([&](HWND dialog) {
        EXPECT_EQ("Install Service on " + U8(net.localName), title);
        // A failed ASSERT leaves only this lambda; WithDialog then cancels the dialog that is
        // still open.
        ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_INS_BROWSE)));
        ClickButton(dialog, IDC_INS_BROWSE);
        // A path with a space is quoted, so that it cannot be read as a shorter program.
        EXPECT_EQ("\"C:\\Program Files\\Tools\\agent.exe\"", Field(dialog, IDC_SVC_PATH));
        ClickButton(dialog, IDC_INS_BROWSE);  // cancelled: the path stays
        EXPECT_EQ("\"C:\\Program Files\\Tools\\agent.exe\"", Field(dialog, IDC_SVC_PATH));
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(2, net.CallCount("GetOpenFileNameA"));
    EXPECT_EQ(0, net.CallCount("CreateServiceW")) << "Cancel installs nothing";
}

TEST_F(InstallServiceTest, AnAccountThatCannotBeGrantedTheRightStillInstallsTheService) {
    // Takes away the policy right needed to add an account to the computer's security policy. The
    // grant fails there, before LsaAddAccountRights is called.
    net.Find("ALPHA")->lsaAccess = POLICY_ALL_ACCESS & ~POLICY_CREATE_ACCOUNT;
    WithDialog([&](HWND dialog) {
        Fill(dialog, "Svc", "C:\\svc.exe");
        UseAccount(dialog, ".\\backup", "pw", "pw");
        ClickButton(dialog, IDOK);
    });
    EXPECT_FALSE(leftOpen);
    EXPECT_THAT(BoxTexts(), ElementsAre("The service is installed, but the account .\\backup could not be granted the Log On "
                                        "As A Service right:\nAccess is denied."));
    // The service keeps the account that was typed, even though the account did not get its right.
    EXPECT_EQ(L".\\backup", Find("Svc")->config.account);
    EXPECT_EQ(0, net.CallCount("LsaAddAccountRights"));
    EXPECT_EQ(L"Svc", Page().Text(Page().Selected(), 0));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(InstallServiceTest, AnInteractiveServiceWithAnAccountIsRefusedByTheManager) {
    WithDialog([&](HWND dialog) {
        Fill(dialog, "Svc", "C:\\svc.exe");
        Choose(dialog, IDC_INS_TYPE, "Interactive (own process)");
        UseAccount(dialog, "OFFICE\\svc", "pw", "pw");
        ClickButton(dialog, IDOK);
    });
    EXPECT_TRUE(leftOpen);
    // Windows allows interactive services only under Local System. The text is the manager's own
    // error, not one of the dialog's messages that start with a field's name, so the dialog passed
    // this combination on.
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to install Svc on ALPHA:\nThe parameter is incorrect."));
    EXPECT_EQ(nullptr, Find("Svc"));
}

}  // namespace
