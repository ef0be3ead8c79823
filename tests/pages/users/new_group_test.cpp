// New Group and Copy of a group over the simulated network: global groups only on the primary
// domain controller, local groups anywhere, the members picked from the machine's users, the
// checks and refusals keeping the input, and the members that could not be added named.
#include "res/resource.h"
#include "support/user_fixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// These tests script the New Group dialog and then check which network calls it made, what it said
// and what the page shows. An action queued with OnNextDialog runs once the menu command has
// opened the dialog; it fills the fields, presses OK and cancels if the dialog refused. Fill
// builds that action for the common case, while tests that must look at the dialog between two
// steps write their own. Member rows are compared as text, a checked one starting with "[x] ". The
// simulated machine keeps the groups made earlier in a test, so repeated rounds need different
// names.
std::vector<std::string> MemberRows(HWND dialog) { return CheckListRows(::GetDlgItem(dialog, IDC_NG_MEMBERS)); }
void CheckMember(HWND dialog, const std::string& name) { CheckListRow(::GetDlgItem(dialog, IDC_NG_MEMBERS), name); }

// Sends the notification a button sends its parent when clicked. SendMessage returns after the
// dialog has handled it, so the caller can look at the result at once.
void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Fills the dialog: the kind, name, description and members to check, then Create.
std::function<void(HWND)> Fill(int kind, std::string name, std::string description, std::vector<std::string> members) {
    // The arguments are copied into the action because it runs later, when the caller's
    // temporaries are gone. CheckRadioButton sets the kind even when that button is disabled,
    // which lets a test ask for a global group where none is offered.
    return [=](HWND dialog) {
        ::CheckRadioButton(dialog, IDC_NG_GLOBAL, IDC_NG_LOCAL, kind);
        ::SetDlgItemTextA(dialog, IDC_NG_NAME, name.c_str());
        ::SetDlgItemTextA(dialog, IDC_NG_DESCRIPTION, description.c_str());
        for (const std::string& m : members) CheckMember(dialog, m);
        Click(dialog, IDOK);
        // Still visible means that OK was refused; Cancel then keeps the dialog from staying open
        // behind the test.
        if (::IsWindowVisible(dialog)) Click(dialog, IDCANCEL);
    };
}

class NewGroupTest : public UserPageTest {};

TEST_F(NewGroupTest, MakesAGlobalOrALocalGroupWithItsMembers) {
    struct Case {
        int kind;
        const char* name;
        const char* added;
        std::vector<std::string> memberCalls;
        const char* memberCall;
    };
    // Members are added one call at a time, in the order of the list. The 3 in the local group's
    // calls is the information level, which names a member by domain and name; the global call
    // takes a bare user name.
    const Case cases[] = {
        {IDC_NG_GLOBAL, "Testers", "NetGroupAdd",
         {"\\\\ALPHA Testers jsmith", "\\\\ALPHA Testers operator"}, "NetGroupAddUser"},
        {IDC_NG_LOCAL, "Crew", "NetLocalGroupAdd", {"\\\\ALPHA Crew 3 jsmith", "\\\\ALPHA Crew 3 operator"},
         "NetLocalGroupAddMembers"},
    };
    for (const Case& c : cases) {
        net.ClearRecords();
        std::string caption;
        bool globalEnabled = false, localChecked = false;
        std::vector<std::string> offered;
        // The dialog's first state has to be read before `fill` runs, because a successful OK
        // closes the dialog and its controls go with it.
        OnNextDialog([&, fill = Fill(c.kind, c.name, "QA", {"jsmith", "operator"})](HWND dialog) {
            caption = WindowText(dialog);
            globalEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_NG_GLOBAL)) != FALSE;
            localChecked = ::IsDlgButtonChecked(dialog, IDC_NG_LOCAL) == BST_CHECKED;
            offered = MemberRows(dialog);
            fill(dialog);
        });
        Command(ID_GROUP_NEW);
        EXPECT_EQ("New Group on ALPHA", caption);
        EXPECT_TRUE(globalEnabled);
        EXPECT_TRUE(localChecked);
        EXPECT_THAT(offered, ElementsAre("Administrator", "Guest", "jsmith", "operator"));
        // The 1 is the information level that carries a name and a comment, here "QA".
        EXPECT_THAT(Details(c.added), ElementsAre(std::string("\\\\ALPHA 1 ") + c.name + " QA"));
        EXPECT_EQ(c.memberCalls, Details(c.memberCall));
        EXPECT_TRUE(net.messageBoxes.empty());
        EXPECT_EQ(c.name, SelectedText());
        EXPECT_THAT(PageLines(), Contains("    operator"));
    }
    EXPECT_TRUE(net.OpenResources().empty());
}

// Anywhere but on the primary domain controller the global kind is not offered, and its call
// is never made, whatever the radio button says.
TEST_F(NewGroupTest, GlobalGroupsOnlyOnThePrimaryDomainController) {
    // A workstation, then a backup domain controller.
    for (DWORD type : {SV_TYPE_NT | SV_TYPE_WORKSTATION, SV_TYPE_NT | SV_TYPE_DOMAIN_BAKCTRL | SV_TYPE_SERVER}) {
        net.Find("ALPHA")->type = type;
        net.ClearRecords();
        // Starts as true so that the check below fails if the dialog never opened.
        bool globalEnabled = true;
        // The low byte of the type keeps the names apart: 0x1001 gives Testers1 and 0x1012 gives
        // Testers18. With one name, the second round would meet the group made by the first.
        OnNextDialog([&, fill = Fill(IDC_NG_GLOBAL, "Testers" + std::to_string(type & 0xff), "", {})](HWND dialog) {
            globalEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_NG_GLOBAL)) != FALSE;
            fill(dialog);
        });
        Command(ID_GROUP_NEW);
        EXPECT_FALSE(globalEnabled) << type;
        EXPECT_EQ(0, net.CallCount("NetGroupAdd")) << type;
        // The global button was checked by force, yet the group is made as a local one.
        EXPECT_EQ(1, net.CallCount("NetLocalGroupAdd")) << type;
    }
}

TEST_F(NewGroupTest, ChecksAndRefusalsKeepTheDialogOpenWithTheInput) {
    struct Case {
        int kind;
        std::string name;
        std::string message;
        UINT flags;
        std::string description = "kept";
        int focus = IDC_NG_NAME;
        // A zero field number means that no refusal is set up, which works because the parameter
        // numbers used below are not zero.
        std::pair<std::string, DWORD> refused = {};  // the call and the field the machine refuses
    };
    // The icon tells who refused: the exclamation is the dialog's own check, made before any call,
    // and the stop sign is the machine's answer. The call count at the end of the loop relies on
    // this.
    const UINT stop = MB_OK | MB_ICONHAND, exclamation = MB_OK | MB_ICONEXCLAMATION;
    const std::string forbidden = "The group name cannot contain any of these characters:\n\" / \\ [ ] : ; | = , + * ? < > @";
    const Case cases[] = {
        {IDC_NG_LOCAL, "", "Enter the group name.", exclamation},
        {IDC_NG_LOCAL, "a<b", forbidden, exclamation},
        {IDC_NG_GLOBAL, "team@office", forbidden, exclamation},
        {IDC_NG_LOCAL, "  ..", "The group name cannot consist only of dots and spaces.", exclamation},
        {IDC_NG_LOCAL, std::string(257, 'g'), "The group name can be at most 256 characters long.", exclamation},
        {IDC_NG_GLOBAL, std::string(257, 'g'), "The group name can be at most 256 characters long.", exclamation},
        {IDC_NG_LOCAL, "Staff", "Unable to create the group Staff on ALPHA:\n" + SystemText(ERROR_ALIAS_EXISTS), stop},
        {IDC_NG_GLOBAL, "Engineers", "Unable to create the group Engineers on ALPHA:\nThe group already exists.", stop},
        {IDC_NG_LOCAL, "jsmith", "Unable to create the group jsmith on ALPHA:\nThe account already exists.", stop},
        // The machine names the field it refused (parm_err).
        {IDC_NG_LOCAL, "Crew", "Unable to create the group Crew on ALPHA:\n" + SystemText(ERROR_INVALID_PARAMETER), stop, "kept", IDC_NG_DESCRIPTION,
         {"NetLocalGroupAdd", LOCALGROUP_COMMENT_PARMNUM}},
        {IDC_NG_GLOBAL, "Testers", "Unable to create the group Testers on ALPHA:\n" + SystemText(ERROR_INVALID_PARAMETER), stop, "kept", IDC_NG_DESCRIPTION,
         {"NetGroupAdd", GROUP_COMMENT_PARMNUM}},
        {IDC_NG_LOCAL, "Crew", "Unable to create the group Crew on ALPHA:\n" + SystemText(ERROR_INVALID_PARAMETER), stop, "kept", IDC_NG_NAME,
         {"NetLocalGroupAdd", LOCALGROUP_NAME_PARMNUM}},
    };
    for (const Case& c : cases) {
        // Has to be in place before the command runs; clearing the records on the next line leaves
        // it standing.
        if (c.refused.second) net.FailField(c.refused.first, c.refused.second);
        net.ClearRecords();
        bool focused = false;
        std::string kept, keptDescription;
        OnNextDialog([&](HWND dialog) {
            ::CheckRadioButton(dialog, IDC_NG_GLOBAL, IDC_NG_LOCAL, c.kind);
            ::SetDlgItemTextA(dialog, IDC_NG_NAME, c.name.c_str());
            ::SetDlgItemTextA(dialog, IDC_NG_DESCRIPTION, c.description.c_str());
            ClickButton(dialog, IDOK);
            // Focus and texts are taken between OK and Cancel, while the refused dialog is still
            // there. For a field the machine named, the focus goes to that field, so a refused
            // comment leads to the description.
            focused = ::GetFocus() == ::GetDlgItem(dialog, c.focus);
            kept = WindowText(::GetDlgItem(dialog, IDC_NG_NAME));
            keptDescription = WindowText(::GetDlgItem(dialog, IDC_NG_DESCRIPTION));
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_GROUP_NEW);
        EXPECT_THAT(BoxTexts(), ElementsAre(c.message));
        EXPECT_EQ(c.flags, net.messageBoxes.at(0).flags) << c.message;
        EXPECT_TRUE(focused) << c.message;
        // The name must come back exactly as typed: "  .." is not trimmed and the 257 characters
        // are not cut.
        EXPECT_EQ(c.name, kept);
        EXPECT_EQ(c.description, keptDescription);
        // One call in total when the machine refused, none when the dialog did.
        EXPECT_EQ(c.flags == stop ? 1 : 0, net.CallCount("NetGroupAdd") + net.CallCount("NetLocalGroupAdd")) << c.message;
    }
}

// Group names take 256 characters, global and local ones alike.
TEST_F(NewGroupTest, GroupNamesTakeTwoHundredFiftySixCharacters) {
    for (int kind : {IDC_NG_GLOBAL, IDC_NG_LOCAL}) {
        // One letter and 255 more make exactly 256, the longest name accepted; 257 is refused in
        // the test above. The first letter differs so that the local group does not clash with the
        // global one just made.
        const std::string name = std::string(kind == IDC_NG_GLOBAL ? "G" : "L") + std::string(255, 'n');
        net.ClearRecords();
        OnNextDialog(Fill(kind, name, "", {}));
        Command(ID_GROUP_NEW);
        EXPECT_THAT(BoxTexts(), ElementsAre()) << kind;
        // The trailing space is where the empty description stands.
        EXPECT_THAT(Details(kind == IDC_NG_GLOBAL ? "NetGroupAdd" : "NetLocalGroupAdd"), ElementsAre("\\\\ALPHA 1 " + name + " "));
    }
}

TEST_F(NewGroupTest, MembersThatCannotBeAddedAreNamedAndTheGroupStays) {
    // This fails one call, the first. The one for jsmith is refused and the one for operator goes
    // through, so the message names jsmith alone.
    net.Fail("NetLocalGroupAddMembers", ERROR_ACCESS_DENIED);
    OnNextDialog(Fill(IDC_NG_LOCAL, "Crew", "", {"jsmith", "operator"}));
    Command(ID_GROUP_NEW);
    EXPECT_THAT(BoxTexts(), ElementsAre("The group Crew was created on ALPHA, but these steps failed:\n\n"
                                        "Adding jsmith to the group: " + SystemText(ERROR_ACCESS_DENIED)));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes.at(0).flags);
    // Two calls show that a refused member does not stop the ones after it, and the absence of a
    // delete shows that the group is not taken back.
    EXPECT_EQ(2, net.CallCount("NetLocalGroupAddMembers"));
    EXPECT_EQ(0, net.CallCount("NetLocalGroupDel"));
    EXPECT_EQ("Crew", SelectedText());
}

TEST_F(NewGroupTest, UsersThatCannotBeReadAreSaidSoAndTheGroupCanStillBeMade) {
    net.Fail("NetUserEnum", ERROR_ACCESS_DENIED);
    // Starts with a placeholder so that an empty list afterwards proves that the dialog opened and
    // offered no users.
    std::vector<std::string> offered = {"not read"};
    OnNextDialog([&, fill = Fill(IDC_NG_LOCAL, "Crew", "", {})](HWND dialog) {
        offered = MemberRows(dialog);
        fill(dialog);
    });
    Command(ID_GROUP_NEW);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the users of ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)));
    EXPECT_TRUE(offered.empty());
    EXPECT_THAT(Details("NetLocalGroupAdd"), ElementsAre("\\\\ALPHA 1 Crew "));
}

TEST_F(NewGroupTest, CopyFillsKindDescriptionAndMembers) {
    struct Case {
        const char* path;
        const char* caption;
        int kind;
        const char* description;
        std::vector<std::string> members;
    };
    // Each list is the whole set of rows, checked or not. In the last case SALES\jsmith is checked
    // while the machine's own jsmith is not: the same name in two domains must stay two rows.
    const Case cases[] = {
        {"Engineers", "Copy of Engineers on ALPHA", IDC_NG_GLOBAL, "Engineering staff",
         {"Administrator", "Guest", "[x] jsmith", "operator"}},
        // Deleted and unknown members are left out; another domain's stay, domain-qualified.
        {"Staff", "Copy of Staff on ALPHA", IDC_NG_LOCAL, "Everyone on the floor",
         {"Administrator", "Guest", "jsmith", "[x] operator"}},
        // This domain controller's own accounts are the domain's (OFFICE\\Administrator).
        {"Administrators", "Copy of Administrators on ALPHA", IDC_NG_LOCAL, "Administer the computer",
         {"[x] Administrator", "Guest", "jsmith", "operator", "[x] SALES\\jsmith"}},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        net.ClearRecords();
        std::string caption, description;
        bool kindChecked = false, nameEmpty = false;
        std::vector<std::string> members;
        OnNextDialog([&](HWND dialog) {
            caption = WindowText(dialog);
            description = WindowText(::GetDlgItem(dialog, IDC_NG_DESCRIPTION));
            kindChecked = ::IsDlgButtonChecked(dialog, c.kind) == BST_CHECKED;
            nameEmpty = WindowText(::GetDlgItem(dialog, IDC_NG_NAME)).empty();
            members = MemberRows(dialog);
            // Cancel, so that no group is made and the later cases find the machine as it was.
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_USER_COPY);
        EXPECT_EQ(c.caption, caption);
        EXPECT_EQ(c.description, description);
        EXPECT_TRUE(kindChecked) << c.path;
        EXPECT_TRUE(nameEmpty) << c.path;
        EXPECT_EQ(c.members, members) << c.path;
        EXPECT_TRUE(net.OpenResources().empty());
    }
    for (const char* call : {"NetGroupGetInfo", "NetLocalGroupGetInfo"}) {
        // Each kind of group is read by its own call, so the group must be of the kind whose call
        // is made to fail: Engineers is global, Staff is local.
        const std::string group = std::string(call) == "NetGroupGetInfo" ? "Engineers" : "Staff";
        SelectUserNode(group);
        net.ClearRecords();
        net.Fail(call, ERROR_ACCESS_DENIED);
        // Without the group's data there is nothing to copy, so no dialog opens. This differs from
        // an unreadable user list, which still lets a new group be made.
        EXPECT_FALSE(OpensADialog(ID_USER_COPY)) << call;
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the group " + group + " on ALPHA:\n" +
                                            SystemText(ERROR_ACCESS_DENIED)))
            << call;
    }
}

}  // namespace
