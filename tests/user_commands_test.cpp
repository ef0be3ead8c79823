// The Users page's account commands over the simulated network: what each acts on, the
// questions, the calls that reach the machine, the system's texts for its refusals, and the
// page reloaded with the changed node selected.
#include "pages/users/account_error.h"
#include "pages/users/user_target.h"
#include "res/resource.h"
#include "support/user_fixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// UserPageTest builds a new network for each test, so deletions and renames do not carry over
// between tests. The cases looped over inside one test do share a network, which makes their order
// matter.
class UserCommandsTest : public UserPageTest {};

TEST_F(UserCommandsTest, WhatACommandActsOnForEveryKindOfNode) {
    struct Case {
        const char* path;
        CUserTarget::Kind kind;
        const char* name;
    };
    // The node's text is not always the account's name: "Local Accounts" stands for the global
    // group "None", and "ALPHA\\operator" loses its prefix to give "operator".
    const Case cases[] = {
        {"Users", CUserTarget::kNone, ""},
        {"Local Accounts", CUserTarget::kGlobalGroup, "None"},
        {"Engineers", CUserTarget::kGlobalGroup, "Engineers"},
        {"Staff", CUserTarget::kLocalGroup, "Staff"},
        {"Engineers/jsmith", CUserTarget::kUser, "jsmith"},
        {"Staff/ALPHA\\operator", CUserTarget::kUser, "operator"},
        // Not an account of this machine, gone, or of an unknown kind.
        {"Administrators/SALES\\jsmith", CUserTarget::kNone, ""},
        {"Staff/ALPHA\\old(Deleted account)", CUserTarget::kNone, ""},
        {"Staff/Account Unknown", CUserTarget::kNone, ""},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        CUserTarget target = SelectedTarget(Page(), L"ALPHA");
        EXPECT_EQ(c.kind, target.m_nKind) << c.path;
        EXPECT_EQ(c.name, U8(target.m_strName)) << c.path;
    }
}

TEST_F(UserCommandsTest, WithoutAUserOrGroupSelectedACommandOnlyBeeps) {
    for (UINT command : {ID_USER_DELETE, ID_USER_RENAME}) {
        for (const char* path : {"Users", "Administrators/SALES\\jsmith", "Staff/Account Unknown"}) {
            SelectUserNode(path);
            // Cleared after selecting, so that the records hold only what the command itself did;
            // the single beep expected in each round depends on it.
            net.ClearRecords();
            Command(command);
            EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK))) << path;
            EXPECT_TRUE(net.messageBoxes.empty()) << path;
            EXPECT_TRUE(net.calls.empty()) << path;
        }
    }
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
    // The order counts: operator is deleted through Staff while Staff still exists, and Staff goes
    // last. The selection falls back to the deleted node's parent, Staff for its member and the
    // root for a group. The spaces in `gone` are the tree level, two for each.
    const Case cases[] = {
        {"Staff/ALPHA\\operator", "Do you want to delete the user operator?", "NetUserDel", "\\\\ALPHA operator",
         "    ALPHA\\operator", "Staff"},
        {"Engineers", "Do you want to delete the group Engineers?", "NetGroupDel", "\\\\ALPHA Engineers", "  Engineers",
         "Users"},
        {"Staff", "Do you want to delete the group Staff?", "NetLocalGroupDel", "\\\\ALPHA Staff", "  Staff", "Users"},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        net.ClearRecords();
        // Queued ahead of the command, because the question is asked and answered before Command
        // returns.
        net.answers.push_back(IDYES);
        Command(ID_USER_DELETE);
        ASSERT_EQ(1u, net.messageBoxes.size()) << c.path;
        EXPECT_EQ(c.question, net.messageBoxes[0].text);
        // The second button is the default, so pressing Enter by reflex answers No.
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), net.messageBoxes[0].flags);
        EXPECT_THAT(Details(c.call), ElementsAre(c.detail));
        EXPECT_THAT(PageLines(), Not(Contains(c.gone)));
        EXPECT_EQ(c.selectedAfter, SelectedText()) << c.path;
    }
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(UserCommandsTest, DeleteAnsweredNoChangesNothing) {
    SelectUserNode("Engineers/jsmith");
    // The lines hold the texts of the whole tree, so comparing them later also shows that no other
    // group lost a member.
    std::vector<std::string> before = PageLines();
    net.ClearRecords();
    net.answers.push_back(IDNO);
    Command(ID_USER_DELETE);
    EXPECT_THAT(BoxTexts(), ElementsAre("Do you want to delete the user jsmith?"));
    EXPECT_EQ(0, net.CallCount("NetUserDel"));
    EXPECT_EQ(before, PageLines());
}

// What the machine refuses shows the system's text with the stop icon and leaves the page as it was.
TEST_F(UserCommandsTest, RefusalsShowTheSystemsText) {
    struct Case {
        const char* path;
        std::function<void()> fault;
        std::string text;
    };
    // The cases with an empty fault need no injected error, as their accounts are built in and
    // refused anyway. Nothing is deleted in any case, so jsmith can serve twice with different
    // errors.
    const Case cases[] = {
        {"Local Accounts/Administrator", [] {}, AccountErrorText(ERROR_SPECIAL_ACCOUNT)},
        {"Engineers/jsmith", [&] { net.Fail("NetUserDel", ERROR_ACCESS_DENIED); }, SystemText(ERROR_ACCESS_DENIED)},
        {"Engineers/jsmith", [&] { net.Fail("NetUserDel", NERR_UserNotFound); }, "The user name could not be found."},
        {"Administrators", [] {}, AccountErrorText(ERROR_SPECIAL_ACCOUNT)},
        {"Local Accounts", [] {}, "This operation is not allowed on this special group."},
        {"Engineers", [&] { net.Fail("NetGroupDel", ERROR_BAD_NETPATH); }, SystemText(ERROR_BAD_NETPATH)},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        std::vector<std::string> before = PageLines();
        // Set only after the page is loaded and the node selected, so the failure meets the delete
        // command and not the preparation.
        c.fault();
        net.ClearRecords();
        net.answers.push_back(IDYES);
        Command(ID_USER_DELETE);
        // The first box is the question and the second the refusal; stopping here on another count
        // keeps the index below in range.
        ASSERT_EQ(2u, net.messageBoxes.size()) << c.path;
        EXPECT_EQ(c.text, net.messageBoxes[1].text) << c.path;
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes[1].flags);
        EXPECT_EQ(before, PageLines()) << c.path;
    }
    // Two expected texts above come from AccountErrorText itself and would match whatever it
    // returned, so its wording is checked separately.
    EXPECT_NE(std::string::npos, AccountErrorText(ERROR_SPECIAL_ACCOUNT).find("built-in"));
    EXPECT_TRUE(net.OpenResources().empty());
}

// The recorded detail reads machine, old name, level, new name. Level 0 of these calls carries the
// name alone, so a rename cannot overwrite the account's other properties.
TEST_F(UserCommandsTest, RenameWritesLevelZeroAndSelectsTheRenamedNode) {
    struct Case {
        const char* path;
        const char* newName;
        const char* call;
        const char* detail;
        const char* selectedAfter;
    };
    // Each rename stays in force for the next case. Members come before their groups, since
    // "Staff/ALPHA\\operator" could not be found once Staff is called Crew.
    const Case cases[] = {
        {"Engineers/jsmith", "jdoe", "NetUserSetInfo", "\\\\ALPHA jsmith 0 jdoe", "jdoe"},
        {"Staff/ALPHA\\operator", "op2", "NetUserSetInfo", "\\\\ALPHA operator 0 op2", "ALPHA\\op2"},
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
    EXPECT_THAT(PageLines(), Contains("    ALPHA\\op2"));
    // Global groups list their members without a prefix, so this catches one that still shows the
    // old name.
    EXPECT_THAT(PageLines(), Not(Contains("    operator")));
}

// Names checked before any call, and the machine's refusal: the dialog stays open with what was typed.
TEST_F(UserCommandsTest, RenameKeepsTheDialogOpenOnAnyProblem) {
    struct Case {
        const char* typed;
        const char* message;
        UINT flags;
    };
    // The second name has 21 characters, one over the limit. The first three are stopped by the
    // dialog with a warning icon; "operator" is well formed but taken, so only the machine can
    // refuse it, with the stop icon.
    const Case cases[] = {
        {"", "Enter the new name.", MB_OK | MB_ICONEXCLAMATION},
        {"abcdefghijklmnopqrstu", "The new name can be at most 20 characters long.", MB_OK | MB_ICONEXCLAMATION},
        {"a*b", "The new name cannot contain any of these characters:\n\" / \\ [ ] : ; | = , + * ? < >",
         MB_OK | MB_ICONEXCLAMATION},
        {"operator", "The account already exists.", MB_OK | MB_ICONHAND},
    };
    SelectUserNode("Engineers/jsmith");
    for (const Case& c : cases) {
        net.ClearRecords();
        std::string kept;
        bool open = false, focused = false;
        OnNextDialog([&](HWND dialog) {
            ::SetDlgItemTextA(dialog, IDC_RENAME_NAME, c.typed);
            ClickButton(dialog, IDOK);
            // Read between OK and Cancel, while the dialog's modal loop is still running; after
            // Command returns there would be no dialog left to ask.
            open = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            kept = WindowText(::GetDlgItem(dialog, IDC_RENAME_NAME));
            focused = ::GetFocus() == ::GetDlgItem(dialog, IDC_RENAME_NAME);
            // Command does not return until the modal dialog closes, so the test has to end it
            // here.
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_USER_RENAME);
        EXPECT_TRUE(open) << c.typed;
        EXPECT_TRUE(focused) << c.typed;
        EXPECT_EQ(c.typed, kept);
        ASSERT_EQ(1u, net.messageBoxes.size()) << c.typed;
        EXPECT_EQ(c.message, net.messageBoxes[0].text);
        EXPECT_EQ(c.flags, net.messageBoxes[0].flags);
        // One call for "operator" shows that the refusal came from the machine; none for the
        // others shows that they were checked beforehand.
        EXPECT_EQ(std::string(c.typed) == "operator" ? 1 : 0, net.CallCount("NetUserSetInfo")) << c.typed;
    }
    EXPECT_EQ("jsmith", SelectedText());
}

TEST_F(UserCommandsTest, RenameCancelledOrUnchangedCallsNothing) {
    // Selected once for all three rounds, as none of them renames or reloads anything.
    SelectUserNode("Staff");
    for (auto close : std::vector<std::function<void(HWND)>>{
             [](HWND d) { ClickButton(d, IDCANCEL); },
             [](HWND d) {
                 // IsDialogMessage turns Escape into the Cancel command. The message is built by
                 // hand for the focused control and handed over directly, so it does not pass
                 // through the queue.
                 MSG key{::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
                 ::IsDialogMessageA(d, &key);
             },
             [](HWND d) { ClickButton(d, IDOK); },  // the name as it was
         }) {
        net.ClearRecords();
        OnNextDialog(close);
        Command(ID_USER_RENAME);
        // The third round matters most here: OK with the name untouched closes the dialog without
        // a call, rather than writing the same name back.
        EXPECT_TRUE(net.calls.empty());
        EXPECT_TRUE(net.messageBoxes.empty());
    }
}

}  // namespace
