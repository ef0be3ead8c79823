// The User Rights Policies dialog over the simulated network: the holders of each right by
// name, rights granted to a name resolved by the machine and taken back, with the policy
// opened for each step with the rights it needs and every handle and buffer released.
#include "res/resource.h"
#include "support/user_fixture.h"

using ::testing::ElementsAre;

namespace {

// Each test hands Run a callback that plays the user inside the modal dialog, and the helpers
// select, read and press through window messages. What the callback collects is asserted after the
// dialog closes, against the calls and boxes the simulated network recorded and the rights map it
// holds. Policy opens are recorded with their access mask in decimal, so the two masks here are
// kept as text: 0x800 | 0x1 gives "2049" for viewing, 0x800 | 0x10 gives "2064" for granting.
const std::string kView = std::to_string(POLICY_LOOKUP_NAMES | POLICY_VIEW_LOCAL_INFORMATION);
const std::string kGrant = std::to_string(POLICY_LOOKUP_NAMES | POLICY_CREATE_ACCOUNT);

// CB_SELECTSTRING changes the selection without notifying the parent, so CBN_SELCHANGE is sent by
// hand; without it the dialog would not learn of the new right.
void ChooseRight(HWND dialog, const char* text) {
    HWND combo = ::GetDlgItem(dialog, IDC_UR_RIGHT);
    ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_UR_RIGHT, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Returns the texts in list order, which the tests compare exactly. LB_ERR (-1) as the count skips
// the loop and gives an empty vector.
std::vector<std::string> Holders(HWND dialog) {
    HWND list = ::GetDlgItem(dialog, IDC_UR_HOLDERS);
    std::vector<std::string> items;
    int n = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[256] = {};
        ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Sent, not posted: the handler has finished when this returns, so the caller can read the outcome
// at once.
void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

class UserRightsTest : public UserPageTest {
protected:
    void SetUp() override {
        UserPageTest::SetUp();
        // Assigning the whole map leaves SeNetworkLogonRight without a holder, which the empty
        // first list and the refused grants rely on.
        Rights() = {{L"ALPHA\\Administrator", {L"SeBackupPrivilege", L"SeShutdownPrivilege"}},
                    {L"BUILTIN\\Administrators", {L"SeBackupPrivilege"}}};
    }
    // A reference into the simulated machine, so edits take effect there. Indexing it with an
    // unknown account inserts an empty set; use count() to test for absence.
    std::map<std::wstring, std::set<std::wstring>>& Rights() { return net.Find("ALPHA")->rights; }
    // Opens the dialog, runs `inside`, closes it.
    void Run(std::function<void(HWND)> inside) {
        net.ClearRecords();
        // Registered before the command is sent, because the dialog is modal and the command
        // returns only once it has closed.
        OnNextDialog([=](HWND dialog) {
            inside(dialog);
            Click(dialog, IDCANCEL);
        });
        Command(ID_RIGHTS_POLICIES);
        ForgetDialogActions();
        // Checked on every run, so each test also covers released handles and buffers.
        EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    }
};

TEST_F(UserRightsTest, ShowsTheHoldersOfEachRight) {
    std::vector<std::string> first, backup;
    std::string shown;
    Run([&](HWND dialog) {
        shown = WindowText(::GetDlgItem(dialog, IDC_UR_RIGHT));
        first = Holders(dialog);
        ChooseRight(dialog, "Back up files and directories (SeBackupPrivilege)");
        backup = Holders(dialog);
    });
    EXPECT_EQ("Access this computer from the network (SeNetworkLogonRight)", shown);
    EXPECT_TRUE(first.empty());
    EXPECT_THAT(backup, ElementsAre("ALPHA\\Administrator", "BUILTIN\\Administrators"));
    EXPECT_THAT(Details("LsaOpenPolicy"), ElementsAre("\\\\ALPHA " + kView));
    // One enumeration per right shown, both under the single policy open above.
    EXPECT_THAT(Details("LsaEnumerateAccountsWithUserRight"), ElementsAre("SeNetworkLogonRight", "SeBackupPrivilege"));
    // One lookup carrying both SIDs; the right without holders causes none.
    EXPECT_THAT(Details("LsaLookupSids"), ElementsAre("2"));
    // Nobody holding a right is no error.
    EXPECT_TRUE(net.messageBoxes.empty());
}

TEST_F(UserRightsTest, AddGrantsTheRightToTheNamedAccountAndRemoveTakesItBack) {
    std::vector<std::string> afterAdd, afterRemove;
    Run([&](HWND dialog) {
        ChooseRight(dialog, "Back up files and directories (SeBackupPrivilege)");
        ::SetDlgItemTextA(dialog, IDC_UR_ACCOUNT, "jsmith");
        Click(dialog, IDC_UR_ADD);
        afterAdd = Holders(dialog);
        ::SendMessageA(::GetDlgItem(dialog, IDC_UR_HOLDERS), LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>("ALPHA\\Administrator"));
        Click(dialog, IDC_UR_REMOVE);
        afterRemove = Holders(dialog);
    });
    EXPECT_THAT(afterAdd, ElementsAre("ALPHA\\Administrator", "ALPHA\\jsmith", "BUILTIN\\Administrators"));
    EXPECT_THAT(afterRemove, ElementsAre("ALPHA\\jsmith", "BUILTIN\\Administrators"));
    // Three opens in order: viewing, Add, then Remove, which asks for name lookup alone.
    EXPECT_THAT(Details("LsaOpenPolicy"),
                ElementsAre("\\\\ALPHA " + kView, "\\\\ALPHA " + kGrant, "\\\\ALPHA " + std::to_string(POLICY_LOOKUP_NAMES)));
    EXPECT_THAT(Details("LsaLookupNames2"), ElementsAre("0 jsmith"));
    EXPECT_THAT(Details("LsaAddAccountRights"), ElementsAre("ALPHA\\jsmith SeBackupPrivilege"));
    EXPECT_THAT(Details("LsaRemoveAccountRights"), ElementsAre("ALPHA\\Administrator SeBackupPrivilege"));
    // Only the chosen right is taken: Administrator held two and keeps the other.
    EXPECT_EQ(std::set<std::wstring>{L"SeShutdownPrivilege"}, Rights()[L"ALPHA\\Administrator"]);
    EXPECT_EQ(std::set<std::wstring>{L"SeBackupPrivilege"}, Rights()[L"ALPHA\\jsmith"]);
}

TEST_F(UserRightsTest, ProblemsShowTheirTextAndKeepTheDialog) {
    struct Case {
        const char* account;
        std::function<void()> fault;
        std::string text;
    };
    // What failed, where and why; a name the machine does not know sends the user to the field.
    const std::string kGrantFailed = "Unable to grant Access this computer from the network (SeNetworkLogonRight) to ";
    // No case picks a right, so the messages name the one selected at opening. The third case
    // withholds POLICY_CREATE_ACCOUNT, so the dialog opens but the grant is denied; the fourth
    // fails the later call that adds the right, with the same text.
    const Case cases[] = {
        {"", [] {}, "Account: enter the name of the account to grant the right to."},
        {"nobody", [] {}, kGrantFailed + "nobody on ALPHA:\n" + SystemText(ERROR_NONE_MAPPED) + "\nCheck the name in the Account field."},
        {"jsmith", [&] { net.Find("ALPHA")->lsaAccess = POLICY_LOOKUP_NAMES | POLICY_VIEW_LOCAL_INFORMATION; },
         kGrantFailed + "jsmith on ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)},
        {"jsmith", [&] { net.Fail("LsaAddAccountRights", ERROR_ACCESS_DENIED); },
         kGrantFailed + "jsmith on ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)},
    };
    for (const Case& c : cases) {
        c.fault();
        bool open = false;
        std::string kept;
        Run([&](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_UR_ACCOUNT, c.account);
            Click(dialog, IDC_UR_ADD);
            // Read before Run presses Cancel; a dialog that never opened leaves this false.
            open = ::IsWindowVisible(dialog) != FALSE;
            kept = WindowText(::GetDlgItem(dialog, IDC_UR_ACCOUNT));
        });
        EXPECT_THAT(BoxTexts(), ElementsAre(c.text));
        EXPECT_TRUE(open) << c.text;
        EXPECT_EQ(c.account, kept);
        EXPECT_EQ(0u, Rights().count(L"ALPHA\\jsmith")) << c.text;
        // Undoes the third case; otherwise the fourth could be denied for lack of access and still
        // show the expected text.
        net.Find("ALPHA")->lsaAccess = POLICY_ALL_ACCESS;
    }
    // No right to view the policy: its error and no dialog.
    net.Find("ALPHA")->lsaAccess = 0;
    // This check bypasses Run, so the last case's box must be cleared here.
    net.ClearRecords();
    EXPECT_FALSE(OpensADialog(ID_RIGHTS_POLICIES));
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the user rights of ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)));
}

}  // namespace
