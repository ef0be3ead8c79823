// The Users page's account commands over the simulated network: what each acts on, the
// questions, the calls that reach the machine, the system's texts for its refusals, and the
// page reloaded with the changed node selected.
#include "framework/error_text.h"
#include "pages/users/user_target.h"
#include "res/resource.h"
#include "support/user_fixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

class UserCommandsTest : public UserPageTest {};

TEST_F(UserCommandsTest, WhatACommandActsOnForEveryKindOfNode) {
    // SelectedTarget is called below by the test itself and not through a command, so the network
    // calls it makes come from the test's own code.
    CallTheNetworkFromTheTest();
    struct Case {
        const char* path;
        CUserTarget::Kind kind;
        const char* name;
    };
    // The target holds the name the machine uses, not the text on the page: "Local Accounts"
    // becomes "None", and "OFFICE\operator" loses its domain, because OFFICE is ALPHA's own
    // account domain. SALES is not, so its jsmith yields no target, although ALPHA has a jsmith of
    // its own under Engineers.
    const Case cases[] = {
        {"Users", CUserTarget::kNone, ""},
        {"Local Accounts", CUserTarget::kGlobalGroup, "None"},
        {"Engineers", CUserTarget::kGlobalGroup, "Engineers"},
        {"Staff", CUserTarget::kLocalGroup, "Staff"},
        {"Engineers/jsmith", CUserTarget::kUser, "jsmith"},
        {"Staff/OFFICE\\operator", CUserTarget::kUser, "operator"},
        // Not an account of this machine, gone, or of an unknown kind.
        {"Administrators/SALES\\jsmith", CUserTarget::kNone, ""},
        {"Staff/OFFICE\\old(Deleted account)", CUserTarget::kNone, ""},
        {"Staff/Account Unknown", CUserTarget::kNone, ""},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        // The account domain is built anew for each row, so no row can lean on an answer the
        // machine gave for an earlier one.
        CUserTarget target = SelectedTarget(Page(), CAccountDomain(L"\\\\ALPHA"));
        EXPECT_EQ(c.kind, target.m_nKind) << c.path;
        EXPECT_EQ(c.name, U8(target.m_strName)) << c.path;
    }
}

// Every account dialog says which computer it acts on, as Install Service and Spawn do.
TEST_F(UserCommandsTest, EveryAccountDialogNamesTheComputer) {
    struct Case {
        const char* path;
        UINT command;
        const char* title;
    };
    // Copy and Rename are one command each for users and groups. The selected node decides which
    // dialog opens, hence a row for each kind.
    const Case cases[] = {
        {"Engineers", ID_USER_NEW, "New User on ALPHA"},
        {"Engineers/jsmith", ID_USER_COPY, "Copy of jsmith on ALPHA"},
        {"Users", ID_GROUP_NEW, "New Group on ALPHA"},
        {"Staff", ID_USER_COPY, "Copy of Staff on ALPHA"},
        {"Engineers/jsmith", ID_USER_RENAME, "Rename User on ALPHA"},
        {"Staff", ID_USER_RENAME, "Rename Group on ALPHA"},
        {"Users", ID_ACCOUNT_POLICIES, "Account Policies on ALPHA"},
        {"Users", ID_RIGHTS_POLICIES, "User Rights Policies on ALPHA"},
        {"Users", ID_AUDIT_POLICIES, "Audit Policies on ALPHA"},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        std::string title;
        OnNextDialog([&](HWND dialog) {
            title = WindowText(dialog);
            ClickButton(dialog, IDCANCEL);
        });
        Command(c.command);
        // If a command opened no dialog, its action would still be waiting and would run in the
        // next row's dialog, writing to a title that no longer exists.
        ForgetDialogActions();
        EXPECT_EQ(c.title, title) << c.command;
    }
}

TEST_F(UserCommandsTest, WithoutAUserOrGroupSelectedACommandOnlyBeeps) {
    for (UINT command : {ID_USER_DELETE, ID_USER_RENAME}) {
        for (const char* path : {"Users", "Administrators/SALES\\jsmith", "Staff/Account Unknown"}) {
            SelectUserNode(path);
            net.ClearRecords();
            Command(command);
            EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK))) << path;
            EXPECT_TRUE(net.messageBoxes.empty()) << path;
            // Only another domain's member needs the machine's word on its account domain.
            for (const sim::Call& call : net.calls) EXPECT_EQ(0u, call.name.rfind("Lsa", 0)) << path << ": " << call.name;
            // The loop above wants position 0 from rfind, so each call that was made must begin
            // with "Lsa": no account call is allowed. The account domain is asked for once for the
            // SALES member and not at all for the other two nodes. The std::string makes this
            // compare text and not pointers.
            EXPECT_EQ(path == std::string("Administrators/SALES\\jsmith") ? 1 : 0, net.CallCount("LsaQueryInformationPolicy"));
        }
    }
    EXPECT_TRUE(net.OpenResources().empty());
}

// A member of a local group is one of the machine's own accounts when its domain is the
// machine's account domain, as the machine tells it: a domain controller's domain (ALPHA's is
// OFFICE), or the name of a computer that was reached by its address.
TEST_F(UserCommandsTest, MembersOfTheMachinesAccountDomainAreItsOwn) {
    // This machine is known by its address, while its account domain is WS5. The name used to
    // reach it therefore cannot tell which members are its own; only the machine's answer can.
    sim::Computer& ws5 = net.AddComputer("10.0.0.7");
    ws5.accountDomain = L"WS5";
    ws5.addresses = {{10, 0, 0, 7}};
    ws5.users = {{L"operator", L"Night Operator", L"Operations"}};
    ws5.localGroups = {{L"Staff", {{L"WS5\\operator"}, {L"SALES\\jsmith"}}}};
    struct Case {
        const char* connect;  // the address typed into Connect to Computer, if any
        const char* member;
        std::string server;
    };
    // The first row stays on ALPHA, which the page shows at the start. The second connects to the
    // other machine, and the page is still there when the loop ends, which the last part of the
    // test relies on.
    const Case cases[] = {{nullptr, "Staff/OFFICE\\operator", "\\\\ALPHA"}, {"10.0.0.7", "Staff/WS5\\operator", "\\\\10.0.0.7"}};
    for (const Case& c : cases) {
        if (c.connect) {
            OnNextDialog([&](HWND dialog) {
                ::SetWindowTextA(::GetDlgItem(dialog, IDC_CONNECT_NAME), c.connect);
                ClickButton(dialog, IDOK);
            });
            Command(ID_CONNECT_COMPUTER);
            // If connecting had failed, the rest of the row would act on ALPHA, so the test stops
            // here.
            ASSERT_EQ("Zorbel - 10.0.0.7", Title());
        }
        SelectUserNode(c.member);
        net.ClearRecords();
        std::string caption;
        // This is a property sheet and not a plain dialog, so it is closed by pressing its Cancel
        // button through the sheet's own message.
        OnNextDialog([&](HWND sheet) {
            caption = WindowText(sheet);
            ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        Command(ID_USER_PROPERTIES);
        EXPECT_EQ("operator Properties", caption) << c.member;
        // One command opens the policy once, and asks for no more than the right to view local
        // information.
        EXPECT_THAT(Details("LsaOpenPolicy"), ElementsAre(c.server + " " + std::to_string(POLICY_VIEW_LOCAL_INFORMATION)));
        EXPECT_THAT(Details("LsaQueryInformationPolicy"), ElementsAre(std::to_string(PolicyAccountDomainInformation)));
        // The account is read from the machine by its bare name, without the domain its node
        // shows.
        EXPECT_EQ(c.server + " operator 4", Details("NetUserGetInfo").at(0));
        // Cleared so that the records below belong to the delete alone. The answer must be queued
        // before the command, because the question comes up while Command runs.
        net.ClearRecords();
        net.answers.push_back(IDYES);
        Command(ID_USER_DELETE);
        EXPECT_THAT(Details("NetUserDel"), ElementsAre(c.server + " operator")) << c.member;
        EXPECT_TRUE(net.beeps.empty()) << c.member;
        // Another domain's member stays no account of this machine.
        SelectUserNode("Staff");
        EXPECT_THAT(PageLines(), Contains("    SALES\\jsmith"));
    }
    // A machine that cannot tell its account domain says why, where it would have beeped.
    ws5.users.push_back({L"operator"});
    // The loop deleted operator from this machine, so the account and its membership are both put
    // back before the last part.
    ws5.localGroups[0].members.push_back({L"WS5\\operator"});
    // From here on the machine refuses to tell its account domain, with ERROR_ACCESS_DENIED as the
    // message below shows.
    ws5.lsaAccess = 0;
    // The member was added directly to the machine, so the page learns of it only by reloading.
    Command(ID_PAGE_REFRESH);
    SelectUserNode("Staff/WS5\\operator");
    net.ClearRecords();
    Command(ID_USER_DELETE);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the account domain of 10.0.0.7:\n" + SystemText(ERROR_ACCESS_DENIED)));
    EXPECT_TRUE(net.beeps.empty());
    // Without the account domain it is not known whose account the member is, so nothing may be
    // deleted.
    EXPECT_EQ(0, net.CallCount("NetUserDel"));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(UserCommandsTest, DeleteAsksAndDeletesEachKindOfAccount) {
    struct Case {
        const char* path;
        const char* question;
        const char* call;
        const char* detail;
        const char* gone;
        const char* selectedAfter;
    };
    // The rows build on each other, as each really deletes. operator was the last member of Staff,
    // so the one before it is selected; Guests moves into the place of Engineers; Staff is the
    // last group, so Local Accounts before it is selected.
    const Case cases[] = {
        // The node that took the deleted one's place is selected: the one before it at the end.
        {"Staff/OFFICE\\operator", "Do you want to delete the user operator on ALPHA?", "NetUserDel", "\\\\ALPHA operator",
         "    OFFICE\\operator", "OFFICE\\old(Deleted account)"},
        {"Engineers", "Do you want to delete the group Engineers on ALPHA?", "NetGroupDel", "\\\\ALPHA Engineers", "  Engineers",
         "Guests"},
        {"Staff", "Do you want to delete the group Staff on ALPHA?", "NetLocalGroupDel", "\\\\ALPHA Staff", "  Staff",
         "Local Accounts"},
    };
    // The groups the administrator opened stay open through every reload.
    for (const char* group : {"Administrators", "Domain Users"}) {
        // Opened once, before the loop. The last two checks of each row look for members of these
        // groups, which are shown only while the groups are still open.
        SelectUserNode(group);
        Page().Expand(Page().Selection());
    }
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        net.ClearRecords();
        net.answers.push_back(IDYES);
        Command(ID_USER_DELETE);
        ASSERT_EQ(1u, net.messageBoxes.size()) << c.path;
        EXPECT_EQ(c.question, net.messageBoxes[0].text);
        // MB_DEFBUTTON2 makes No the default, so pressing Enter at the question deletes nothing.
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), net.messageBoxes[0].flags);
        EXPECT_THAT(Details(c.call), ElementsAre(c.detail));
        // The spaces in front are part of the text looked for: two for a group, four for a member.
        // A group's line is thus not mistaken for a member's.
        EXPECT_THAT(PageLines(), Not(Contains(c.gone)));
        EXPECT_EQ(c.selectedAfter, SelectedText()) << c.path;
        std::vector<std::string> shown = TreeLines(Page().Handle(), false, true);
        EXPECT_THAT(shown, Contains("    OFFICE\\Administrator")) << c.path;  // under Administrators
        EXPECT_THAT(shown, Contains("    jsmith")) << c.path;                // under Domain Users
    }
    EXPECT_TRUE(net.OpenResources().empty());
}

// The Delete key on the Users page asks as the Delete command does, about the selected account.
TEST_F(UserCommandsTest, TheDeleteKeyDeletesTheSelectedAccount) {
    struct Case {
        const char* path;
        const char* named;
        const char* call;
        const char* detail;
    };
    const Case cases[] = {
        {"Staff/OFFICE\\operator", "user operator", "NetUserDel", "\\\\ALPHA operator"},
        {"Engineers", "group Engineers", "NetGroupDel", "\\\\ALPHA Engineers"},
    };
    for (const Case& c : cases) {
        // The key goes to the window that has the focus, so the tree gets it first.
        SelectUserNode(c.path);
        ::SetFocus(Page().Handle());
        net.ClearRecords();
        net.answers.push_back(IDYES);
        PressKey(VK_DELETE);
        ASSERT_EQ(1u, net.messageBoxes.size()) << c.path;
        EXPECT_THAT(net.messageBoxes[0].text, ::testing::HasSubstr(c.named));
        EXPECT_THAT(Details(c.call), ElementsAre(c.detail));
        // The three kinds of delete are added up, so one key press must lead to one delete in
        // total and not to a second one of another kind.
        EXPECT_EQ(1, net.CallCount("NetUserDel") + net.CallCount("NetGroupDel") + net.CallCount("NetLocalGroupDel"));
    }
    // Another key asks nothing.
    SelectUserNode("Staff");
    ::SetFocus(Page().Handle());
    net.ClearRecords();
    // No answer is queued here, because no question is expected.
    PressKey(VK_F2);
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_EQ(0, net.CallCount("NetLocalGroupDel"));
}

TEST_F(UserCommandsTest, DeleteAnsweredNoChangesNothing) {
    SelectUserNode("Engineers/jsmith");
    // Taken before the command, so that the comparison at the end covers the whole page and not
    // just the one account.
    std::vector<std::string> before = PageLines();
    net.ClearRecords();
    net.answers.push_back(IDNO);
    Command(ID_USER_DELETE);
    EXPECT_THAT(BoxTexts(), ElementsAre("Do you want to delete the user jsmith on ALPHA?"));
    EXPECT_EQ(0, net.CallCount("NetUserDel"));
    EXPECT_EQ(before, PageLines());
}

// What the machine refuses shows what failed and where, then the system's text, with the stop
// icon, and leaves the page as it was.
TEST_F(UserCommandsTest, RefusalsShowTheSystemsText) {
    struct Case {
        const char* path;
        // Empty where the machine refuses by itself, as it does for its built-in accounts and for
        // the group None. The other rows make the delete call fail with a chosen error.
        std::function<void()> fault;
        std::string text;
    };
    const std::string kUser = "Unable to delete the user jsmith on ALPHA:\n";
    // The group shown as Local Accounts is named None in the message, as the machine names it. A
    // group's refusal reads like a user's, with "group" in place of "user".
    const Case cases[] = {
        {"Local Accounts/Administrator", [] {},
         "Unable to delete the user Administrator on ALPHA:\n" + fw::ErrorSentence(ERROR_SPECIAL_ACCOUNT)},
        {"Engineers/jsmith", [&] { net.Fail("NetUserDel", ERROR_ACCESS_DENIED); }, kUser + SystemText(ERROR_ACCESS_DENIED)},
        {"Engineers/jsmith", [&] { net.Fail("NetUserDel", NERR_UserNotFound); }, kUser + "The user name could not be found."},
        {"Administrators", [] {},
         "Unable to delete the group Administrators on ALPHA:\n" + fw::ErrorSentence(ERROR_SPECIAL_ACCOUNT)},
        {"Local Accounts", [] {},
         "Unable to delete the group None on ALPHA:\nThis operation is not allowed on this special group."},
        {"Engineers", [&] { net.Fail("NetGroupDel", ERROR_BAD_NETPATH); },
         "Unable to delete the group Engineers on ALPHA:\n" + SystemText(ERROR_BAD_NETPATH)},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        std::vector<std::string> before = PageLines();
        c.fault();
        net.ClearRecords();
        net.answers.push_back(IDYES);
        Command(ID_USER_DELETE);
        // Two boxes are expected, the question and then the refusal. The test stops here if the
        // second is absent, as the lines below read it by index.
        ASSERT_EQ(2u, net.messageBoxes.size()) << c.path;
        EXPECT_EQ(c.text, net.messageBoxes[1].text) << c.path;
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes[1].flags);
        EXPECT_EQ(before, PageLines()) << c.path;
    }
    // The table takes its expected text from ErrorSentence itself, so a change in the wording
    // would pass unnoticed there. This holds the one word that tells the administrator why the
    // account cannot be deleted.
    EXPECT_NE(std::string::npos, fw::ErrorSentence(ERROR_SPECIAL_ACCOUNT).find("built-in"));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(UserCommandsTest, RenameWritesLevelZeroAndSelectsTheRenamedNode) {
    struct Case {
        const char* path;
        const char* newName;
        const char* call;
        const char* detail;
        const char* selectedAfter;
    };
    // Level 0 carries the name and nothing else. A user in a local group is renamed by the bare
    // name, while the page shows the new one with its domain: "op2" in the call, "OFFICE\op2" on
    // the node. jsmith comes before the Engineers row because its path goes through that group's
    // old name.
    const Case cases[] = {
        {"Engineers/jsmith", "jdoe", "NetUserSetInfo", "\\\\ALPHA jsmith 0 jdoe", "jdoe"},
        {"Staff/OFFICE\\operator", "op2", "NetUserSetInfo", "\\\\ALPHA operator 0 op2", "OFFICE\\op2"},
        {"Engineers", "Builders", "NetGroupSetInfo", "\\\\ALPHA Engineers 0 Builders", "Builders"},
        {"Staff", "Crew", "NetLocalGroupSetInfo", "\\\\ALPHA Staff 0 Crew", "Crew"},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        net.ClearRecords();
        std::string prompt, caption;
        OnNextDialog([&](HWND dialog) {
            prompt = WindowText(::GetDlgItem(dialog, IDC_RENAME_PROMPT));
            caption = WindowText(dialog);
            ::SetDlgItemTextA(dialog, IDC_RENAME_NAME, c.newName);
            ClickButton(dialog, IDOK);
        });
        Command(ID_USER_RENAME);
        EXPECT_THAT(Details(c.call), ElementsAre(c.detail)) << c.path;
        EXPECT_EQ(c.selectedAfter, SelectedText()) << c.path;
        EXPECT_TRUE(net.messageBoxes.empty());
    }
    EXPECT_THAT(PageLines(), Contains("    OFFICE\\op2"));
    // Four spaces and the bare name is how a global group lists a member. The account must not be
    // left there under its old name.
    EXPECT_THAT(PageLines(), Not(Contains("    operator")));
}

// Names checked before any call, and the machine's refusal: the dialog stays open with what was typed.
TEST_F(UserCommandsTest, RenameKeepsTheDialogOpenOnAnyProblem) {
    struct Case {
        const char* typed;
        const char* message;
        UINT flags;
    };
    // The first five rows are turned down by the dialog, with the exclamation icon. "operator" is
    // a well-formed name that another user has, so only the machine can refuse it, with the stop
    // icon.
    const Case cases[] = {
        {"", "Enter the new name.", MB_OK | MB_ICONEXCLAMATION},
        {"abcdefghijklmnopqrstu", "The new name can be at most 20 characters long.", MB_OK | MB_ICONEXCLAMATION},
        {"a*b", "The new name cannot contain any of these characters:\n\" / \\ [ ] : ; | = , + * ? < > @",
         MB_OK | MB_ICONEXCLAMATION},
        {"j@smith", "The new name cannot contain any of these characters:\n\" / \\ [ ] : ; | = , + * ? < > @",
         MB_OK | MB_ICONEXCLAMATION},
        {". .", "The new name cannot consist only of dots and spaces.", MB_OK | MB_ICONEXCLAMATION},
        {"operator", "Unable to rename the user jsmith on ALPHA:\nThe account already exists.", MB_OK | MB_ICONHAND},
    };
    // Selected once for the whole loop: no row renames anything, so the node has to stay selected,
    // as the last line checks.
    SelectUserNode("Engineers/jsmith");
    for (const Case& c : cases) {
        net.ClearRecords();
        std::string kept;
        bool open = false, focused = false;
        OnNextDialog([&](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_RENAME_NAME, c.typed);
            ClickButton(dialog, IDOK);
            // Asked right after OK and before Cancel, which closes the dialog in any case.
            open = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            kept = WindowText(::GetDlgItem(dialog, IDC_RENAME_NAME));
            focused = ::GetFocus() == ::GetDlgItem(dialog, IDC_RENAME_NAME);
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_USER_RENAME);
        EXPECT_TRUE(open) << c.typed;
        EXPECT_TRUE(focused) << c.typed;
        EXPECT_EQ(c.typed, kept);
        ASSERT_EQ(1u, net.messageBoxes.size()) << c.typed;
        EXPECT_EQ(c.message, net.messageBoxes[0].text);
        EXPECT_EQ(c.flags, net.messageBoxes[0].flags);
        // Only the name that passes the dialog's own checks may reach the machine, and it does so
        // once.
        EXPECT_EQ(std::string(c.typed) == "operator" ? 1 : 0, net.CallCount("NetUserSetInfo")) << c.typed;
    }
    EXPECT_EQ("jsmith", SelectedText());
}

// A user's name takes 20 characters, a group's 256, global or local.
TEST_F(UserCommandsTest, RenameTakesTheLongestNameOfTheKind) {
    // 21 characters is one too many for a user but fine for a group, 256 is the longest a group
    // can have, and 257 is one too many.
    const std::string group21(21, 'g'), group256(256, 'h'), group257(257, 'i');
    struct Case {
        const char* path;
        std::string typed;
        const char* call;  // made with the new name, or none: refused before any call with the message
        const char* message;
    };
    // The Engineers row that succeeds has to stay last: the rows before it find the group, and
    // jsmith in it, by its old name. The refused first row leaves that name as it was.
    const Case cases[] = {
        {"Engineers", group257, nullptr, "The new name can be at most 256 characters long."},
        {"Engineers/jsmith", "abcdefghijklmnopqrstu", nullptr, "The new name can be at most 20 characters long."},
        {"Staff", group21, "NetLocalGroupSetInfo", nullptr},
        {"Engineers", group256, "NetGroupSetInfo", nullptr},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        net.ClearRecords();
        OnNextDialog([&](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_RENAME_NAME, c.typed.c_str());
            ClickButton(dialog, IDOK);
            // An accepted name has closed the dialog by now and needs nothing more. A refused one
            // leaves it open, and without this Cancel the command would not return.
            if (::IsWindowVisible(dialog)) ClickButton(dialog, IDCANCEL);
        });
        Command(ID_USER_RENAME);
        if (c.call) {
            EXPECT_THAT(BoxTexts(), ElementsAre()) << c.path;
            // The path can serve as the old name here because the rows with a call are groups at
            // the top level, where the path is just the group's name.
            EXPECT_THAT(Details(c.call), ElementsAre(std::string("\\\\ALPHA ") + c.path + " 0 " + c.typed)) << c.path;
        } else {
            EXPECT_THAT(BoxTexts(), ElementsAre(c.message)) << c.path;
            // Not even a reading call is made: the length is checked before the machine is asked
            // for anything.
            EXPECT_TRUE(net.calls.empty()) << c.path;
        }
    }
}

TEST_F(UserCommandsTest, RenameCancelledOrUnchangedCallsNothing) {
    SelectUserNode("Staff");
    // Three ways to close the dialog with nothing to do: the Cancel button, the Escape key, and OK
    // with the name untouched.
    for (auto close : std::vector<std::function<void(HWND)>>{
             [](HWND d) { ClickButton(d, IDCANCEL); },
             [](HWND d) {
                 // Escape is handed to IsDialogMessage, which turns it into the dialog's Cancel
                 // command, just as the message loop of a dialog does.
                 MSG key{::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
                 ::IsDialogMessageA(d, &key);
             },
             [](HWND d) { ClickButton(d, IDOK); },  // the name as it was
         }) {
        net.ClearRecords();
        OnNextDialog(close);
        Command(ID_USER_RENAME);
        // No call at all means that the page was not reloaded either. OK with the same name counts
        // as no change and is not sent to the machine.
        EXPECT_TRUE(net.calls.empty());
        EXPECT_TRUE(net.messageBoxes.empty());
    }
}

}  // namespace
