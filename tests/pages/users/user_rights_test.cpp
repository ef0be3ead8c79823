// The User Rights Policies dialog over the simulated network: the system's rights and
// privileges by the machine's own names, the holders of each right by name, rights granted to
// a name resolved by the machine and taken back, written on OK or Apply and forgotten on
// Cancel, with the policy opened for each step with the rights it needs and every handle and
// buffer released.
#include "res/resource.h"
#include "support/user_fixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

const std::string kView = std::to_string(POLICY_LOOKUP_NAMES | POLICY_VIEW_LOCAL_INFORMATION);
const std::string kGrant = std::to_string(POLICY_LOOKUP_NAMES | POLICY_CREATE_ACCOUNT);
const std::string kRevoke = std::to_string(POLICY_LOOKUP_NAMES);
const char kBackup[] = "Back up files and directories (SeBackupPrivilege)";
const char kShutdown[] = "Shut down the system (SeShutdownPrivilege)";

void ChooseRight(HWND dialog, const char* text) {
    HWND combo = ::GetDlgItem(dialog, IDC_UR_RIGHT);
    ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_UR_RIGHT, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::vector<std::string> Items(HWND control, UINT count, UINT text) {
    std::vector<std::string> items;
    int n = static_cast<int>(::SendMessageA(control, count, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buffer[256] = {};
        ::SendMessageA(control, text, i, reinterpret_cast<LPARAM>(buffer));
        items.push_back(buffer);
    }
    return items;
}
std::vector<std::string> Holders(HWND dialog) { return Items(::GetDlgItem(dialog, IDC_UR_HOLDERS), LB_GETCOUNT, LB_GETTEXT); }
std::vector<std::string> RightTexts(HWND dialog) { return Items(::GetDlgItem(dialog, IDC_UR_RIGHT), CB_GETCOUNT, CB_GETLBTEXT); }

void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Types into the account field as the user would: the dialog hears of the change.
void TypeAccount(HWND dialog, const char* text) {
    HWND edit = ::GetDlgItem(dialog, IDC_UR_ACCOUNT);
    ::SetWindowTextA(edit, text);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_UR_ACCOUNT, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
}

void SelectHolder(HWND dialog, const char* text) {
    ::SendMessageA(::GetDlgItem(dialog, IDC_UR_HOLDERS), LB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(text));
}

// The selected holder's text; empty for none.
std::string SelectedHolder(HWND dialog) {
    HWND list = ::GetDlgItem(dialog, IDC_UR_HOLDERS);
    LRESULT row = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    char text[256] = {};
    if (row >= 0) ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
}

int DefaultButton(HWND dialog) { return LOWORD(::SendMessageA(dialog, DM_GETDEFID, 0, 0)); }

class UserRightsTest : public UserPageTest {
protected:
    void SetUp() override {
        UserPageTest::SetUp();
        Rights() = {{L"OFFICE\\Administrator", {L"SeBackupPrivilege", L"SeShutdownPrivilege"}},
                    {L"BUILTIN\\Administrators", {L"SeBackupPrivilege"}}};
    }
    std::map<std::wstring, std::set<std::wstring>>& Rights() { return net.Find("ALPHA")->rights; }
    // The calls that change the policy.
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        for (const sim::Call& call : net.calls) {
            if (call.name == "LsaAddAccountRights" || call.name == "LsaRemoveAccountRights") {
                writes.push_back(call.name + " " + call.detail);
            }
        }
        return writes;
    }
    // Opens the dialog, runs `inside`, then presses `button` (Cancel as well when it is still open).
    void Run(std::function<void(HWND)> inside, int button = IDCANCEL) {
        net.ClearRecords();
        OnNextDialog([=](HWND dialog) {
            inside(dialog);
            if (::IsWindowVisible(dialog)) Click(dialog, button);
            if (::IsWindowVisible(dialog)) Click(dialog, IDCANCEL);
        });
        Command(ID_RIGHTS_POLICIES);
        ForgetDialogActions();
        EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    }
};

TEST_F(UserRightsTest, ShowsTheHoldersOfEachRight) {
    std::vector<std::string> first, backup;
    std::string shown;
    Run([&](HWND dialog) {
        shown = WindowText(::GetDlgItem(dialog, IDC_UR_RIGHT));
        first = Holders(dialog);
        ChooseRight(dialog, kBackup);
        backup = Holders(dialog);
    });
    EXPECT_EQ("Access this computer from the network (SeNetworkLogonRight)", shown);
    EXPECT_TRUE(first.empty());
    EXPECT_THAT(backup, ElementsAre("BUILTIN\\Administrators", "OFFICE\\Administrator"));
    EXPECT_THAT(Details("LsaOpenPolicy"), ElementsAre("\\\\ALPHA " + kView));
    EXPECT_THAT(Details("LsaEnumerateAccountsWithUserRight"), ElementsAre("SeNetworkLogonRight", "SeBackupPrivilege"));
    EXPECT_THAT(Details("LsaLookupSids"), ElementsAre("2"));
    // Nobody holding a right is no error; looking is no change.
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_TRUE(Writes().empty());
}

// Every logon right and privilege of current Windows that the machine has, the privileges by
// the display names the machine gives them; where it does not answer, by our own.
TEST_F(UserRightsTest, ListsTheSystemsRightsByTheMachinesNames) {
    sim::Computer& alpha = *net.Find("ALPHA");
    struct Case {
        const char* name;
        std::function<void()> machine;
        size_t rights;
        std::string backup;  // how SeBackupPrivilege is shown
        bool newer;          // the privileges of Windows 10 are listed
        bool answers = true;
    };
    const Case cases[] = {
        {"Windows 10", [&] { alpha.major = 10; }, 45, kBackup, true},
        {"Windows NT 4", [&] { alpha.major = 4; }, 33, kBackup, false},
        {"in German", [&] { alpha.major = 10, alpha.privilegeNames = {{"SeBackupPrivilege", "Sichern von Dateien und Verzeichnissen"}}; },
         45, "Sichern von Dateien und Verzeichnissen (SeBackupPrivilege)", true},
        {"not answering", [&] { alpha.major = 4, net.FailAlways("LookupPrivilegeDisplayNameW", RPC_S_SERVER_UNAVAILABLE); },
         45, kBackup, true, false},
    };
    for (const Case& c : cases) {
        c.machine();
        std::vector<std::string> rights;
        Run([&](HWND dialog) { rights = RightTexts(dialog); });
        EXPECT_EQ(c.rights, rights.size()) << c.name;
        EXPECT_THAT(rights, Contains(c.backup)) << c.name;
        // The logon rights, which have no display name, in every case.
        for (const char* right : {"Allow log on through Remote Desktop Services (SeRemoteInteractiveLogonRight)",
                                  "Deny log on as a service (SeDenyServiceLogonRight)",
                                  "Deny log on through Remote Desktop Services (SeDenyRemoteInteractiveLogonRight)",
                                  "Log on as a service (SeServiceLogonRight)"}) {
            EXPECT_THAT(rights, Contains(right)) << c.name;
        }
        for (const char* privilege : {"Impersonate a client after authentication (SeImpersonatePrivilege)",
                                      "Create symbolic links (SeCreateSymbolicLinkPrivilege)",
                                      "Obtain an impersonation token for another user in the same session "
                                      "(SeDelegateSessionUserImpersonatePrivilege)"}) {
            if (c.newer) EXPECT_THAT(rights, Contains(privilege)) << c.name;
            else EXPECT_THAT(rights, Not(Contains(privilege))) << c.name;
        }
        EXPECT_TRUE(std::is_sorted(rights.begin(), rights.end())) << c.name;
        // The machine is asked for its privileges only, by their names; once it does not
        // answer, no more.
        const std::vector<std::string> asked = Details("LookupPrivilegeDisplayNameW");
        if (c.answers) {
            EXPECT_THAT(asked, Contains("\\\\ALPHA SeBackupPrivilege")) << c.name;
            EXPECT_THAT(asked, Not(Contains("\\\\ALPHA SeServiceLogonRight"))) << c.name;
        } else {
            EXPECT_THAT(asked, ElementsAre("\\\\ALPHA SeTrustedCredManAccessPrivilege"));
        }
        EXPECT_TRUE(net.messageBoxes.empty()) << c.name;
    }
}

// As in the system's policy editor, Add and Remove change the list; OK or Apply write it, and
// Cancel forgets what was not written.
TEST_F(UserRightsTest, ChangesAreWrittenOnOkOrApplyAndCancelForgetsThem) {
    std::vector<std::string> afterAdd, afterRemove, backAgain, shutdown, writesBefore;
    bool applyBefore = true, applyChanged = false, applyAfter = true;
    Run([&](HWND dialog) {
        applyBefore = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_UR_APPLY)) != FALSE;
        ChooseRight(dialog, kBackup);
        TypeAccount(dialog, "jsmith");
        Click(dialog, IDC_UR_ADD);
        afterAdd = Holders(dialog);
        SelectHolder(dialog, "OFFICE\\Administrator");
        Click(dialog, IDC_UR_REMOVE);
        afterRemove = Holders(dialog);
        // Another right and back: the changes stay.
        ChooseRight(dialog, kShutdown);
        shutdown = Holders(dialog);
        ChooseRight(dialog, kBackup);
        backAgain = Holders(dialog);
        applyChanged = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_UR_APPLY)) != FALSE;
        writesBefore = Writes();
        Click(dialog, IDC_UR_APPLY);
        applyAfter = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_UR_APPLY)) != FALSE;
    });
    EXPECT_FALSE(applyBefore);
    EXPECT_THAT(afterAdd, ElementsAre("BUILTIN\\Administrators", "OFFICE\\Administrator", "OFFICE\\jsmith"));
    EXPECT_THAT(afterRemove, ElementsAre("BUILTIN\\Administrators", "OFFICE\\jsmith"));
    EXPECT_THAT(shutdown, ElementsAre("OFFICE\\Administrator"));
    EXPECT_EQ(afterRemove, backAgain);
    EXPECT_TRUE(applyChanged);
    EXPECT_TRUE(writesBefore.empty());
    EXPECT_FALSE(applyAfter);
    EXPECT_THAT(Details("LsaOpenPolicy"), ElementsAre("\\\\ALPHA " + kView, "\\\\ALPHA " + kGrant));
    EXPECT_THAT(Details("LsaLookupNames2"), ElementsAre("0 jsmith"));
    EXPECT_THAT(Writes(), ElementsAre("LsaAddAccountRights OFFICE\\jsmith SeBackupPrivilege",
                                      "LsaRemoveAccountRights OFFICE\\Administrator SeBackupPrivilege"));
    EXPECT_EQ(std::set<std::wstring>{L"SeShutdownPrivilege"}, Rights()[L"OFFICE\\Administrator"]);
    EXPECT_EQ(std::set<std::wstring>{L"SeBackupPrivilege"}, Rights()[L"OFFICE\\jsmith"]);

    // Cancel: nothing is written. OK: a removal needs only the lookup right.
    for (int button : {IDCANCEL, IDOK}) {
        Run(
            [&](HWND dialog) {
                ChooseRight(dialog, kShutdown);
                SelectHolder(dialog, "OFFICE\\Administrator");
                Click(dialog, IDC_UR_REMOVE);
            },
            button);
        if (button == IDCANCEL) {
            EXPECT_TRUE(Writes().empty());
            EXPECT_EQ(std::set<std::wstring>{L"SeShutdownPrivilege"}, Rights()[L"OFFICE\\Administrator"]);
        } else {
            EXPECT_THAT(Details("LsaOpenPolicy"), ElementsAre("\\\\ALPHA " + kView, "\\\\ALPHA " + kRevoke));
            EXPECT_THAT(Writes(), ElementsAre("LsaRemoveAccountRights OFFICE\\Administrator SeShutdownPrivilege"));
            EXPECT_EQ(0u, Rights().count(L"OFFICE\\Administrator"));
        }
    }
}

// The holder just added is the one selected, to be taken back at once if it was the wrong one;
// one that held the right already is selected where it stands.
TEST_F(UserRightsTest, TheAccountAddedIsSelected) {
    std::vector<std::string> selected, holders;
    Run([&](HWND dialog) {
        ChooseRight(dialog, kBackup);
        for (const char* account : {"jsmith", "OFFICE\\Administrator"}) {
            SelectHolder(dialog, "BUILTIN\\Administrators");
            TypeAccount(dialog, account);
            Click(dialog, IDC_UR_ADD);
            selected.push_back(SelectedHolder(dialog));
        }
        holders = Holders(dialog);
    });
    EXPECT_THAT(selected, ElementsAre("OFFICE\\jsmith", "OFFICE\\Administrator"));
    EXPECT_THAT(holders, ElementsAre("BUILTIN\\Administrators", "OFFICE\\Administrator", "OFFICE\\jsmith"));
}

// Enter with an account typed adds it (Add is the default button then), and the dialog stays.
// The domain controller takes its accounts by their domain.
TEST_F(UserRightsTest, EnterInTheAccountFieldAdds) {
    int before = 0, typing = 0, after = 0;
    bool open = false;
    std::vector<std::string> holders;
    Run([&](HWND dialog) {
        before = DefaultButton(dialog);
        ChooseRight(dialog, kBackup);
        TypeAccount(dialog, "OFFICE\\jsmith");
        typing = DefaultButton(dialog);
        HWND edit = ::GetDlgItem(dialog, IDC_UR_ACCOUNT);
        ::SetFocus(edit);
        MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        ::IsDialogMessageA(dialog, &enter);
        open = ::IsWindowVisible(dialog) != FALSE;
        holders = Holders(dialog);
        after = DefaultButton(dialog);
    });
    EXPECT_EQ(IDOK, before);
    EXPECT_EQ(IDC_UR_ADD, typing);
    EXPECT_TRUE(open);
    EXPECT_THAT(holders, Contains("OFFICE\\jsmith"));
    EXPECT_THAT(Details("LsaLookupNames2"), ElementsAre("0 OFFICE\\jsmith"));
    EXPECT_EQ(IDOK, after);
    EXPECT_TRUE(Writes().empty()) << "cancelled";
}

TEST_F(UserRightsTest, ProblemsShowTheirTextAndKeepTheDialog) {
    struct Case {
        const char* account;
        std::function<void()> fault;
        std::string text;
        bool added;  // the account joined the list, to be written
    };
    // What failed, where and why; a name the machine does not know sends the user to the field.
    const std::string kGrantFailed = "Unable to grant Back up files and directories (SeBackupPrivilege) to ";
    const std::string denied =
        "Unable to change the user rights of ALPHA:\n\nGranting Back up files and directories to OFFICE\\jsmith: " +
        SystemText(ERROR_ACCESS_DENIED);
    const Case cases[] = {
        {"", [] {}, "Account: enter the name of the account to grant the right to.", false},
        {"nobody", [] {}, kGrantFailed + "nobody on ALPHA:\n" + SystemText(ERROR_NONE_MAPPED) + "\nCheck the name in the Account field.", false},
        {"jsmith", [&] { net.Fail("LsaLookupNames2", ERROR_ACCESS_DENIED); }, kGrantFailed + "jsmith on ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED), false},
        // Written on OK: the policy cannot be opened to grant, or the grant is refused.
        {"jsmith", [&] { net.Find("ALPHA")->lsaAccess = POLICY_LOOKUP_NAMES | POLICY_VIEW_LOCAL_INFORMATION; },
         "Unable to change the user rights of ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED), true},
        {"jsmith", [&] { net.Fail("LsaAddAccountRights", ERROR_ACCESS_DENIED); }, denied, true},
    };
    for (const Case& c : cases) {
        c.fault();
        bool open = false;
        std::string kept;
        std::vector<std::string> holders;
        Run([&](HWND dialog) {
            ChooseRight(dialog, kBackup);
            TypeAccount(dialog, c.account);
            Click(dialog, IDC_UR_ADD);
            if (c.added) Click(dialog, IDOK);
            open = ::IsWindowVisible(dialog) != FALSE;
            kept = WindowText(::GetDlgItem(dialog, IDC_UR_ACCOUNT));
            holders = Holders(dialog);
        });
        EXPECT_THAT(BoxTexts(), ElementsAre(c.text));
        EXPECT_TRUE(open) << c.text;
        EXPECT_EQ(c.added ? "" : c.account, kept);
        EXPECT_EQ(c.added, std::find(holders.begin(), holders.end(), "OFFICE\\jsmith") != holders.end()) << c.text;
        EXPECT_EQ(0u, Rights().count(L"OFFICE\\jsmith")) << c.text;
        net.Find("ALPHA")->lsaAccess = POLICY_ALL_ACCESS;
        net.ClearFaults();
    }
    // No right to view the policy: its error and no dialog.
    net.Find("ALPHA")->lsaAccess = 0;
    net.ClearRecords();
    EXPECT_FALSE(OpensADialog(ID_RIGHTS_POLICIES));
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the user rights of ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)));
}

}  // namespace
