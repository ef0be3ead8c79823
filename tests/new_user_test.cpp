// New User and Copy of a user over the simulated network: the calls in order, the checks
// before any call, the machine's refusals keeping the input, the report of the steps that
// failed after the account was made, and the password kept out of every record.
#include "pages/users/secret.h"
#include "res/resource.h"
#include "support/user_fixture.h"

#include <new>

using ::testing::ElementsAre;
using ::testing::Contains;

namespace {

// The rows read as the user sees them: a group's name, with "[x] " in front when its box is
// checked. The expected lists below compare names and check marks together.
std::vector<std::string> GroupRows(HWND dialog) { return CheckListRows(::GetDlgItem(dialog, IDC_NU_GROUPS)); }
void CheckGroup(HWND dialog, const std::string& group) { CheckListRow(::GetDlgItem(dialog, IDC_NU_GROUPS), group); }

// The defaults make a form the dialog accepts: the two passwords agree and no box is checked. A
// test changes just the field it is about, so a refusal can come from nothing else in the form.
struct Form {
    std::string name = "jdoe", fullName = "Jane Doe", description = "Tester";
    // The first test searches the call records for "s3cret". Change this default there too, or
    // that search passes without proving anything.
    std::string password = "s3cret!", confirmation = "s3cret!";
    // Control IDs of the check boxes to check. A box not named here stays as the dialog opened it.
    std::vector<int> boxes;
};

// Writes straight into the controls by ID and does not press OK. The five text fields are
// overwritten, whatever the dialog had filled in, while the boxes are only ever checked and never
// cleared. Groups are not part of the form: CheckGroup handles them.
void FillIn(HWND dialog, const Form& form) {
    ::SetDlgItemTextA(dialog, IDC_NU_NAME, form.name.c_str());
    ::SetDlgItemTextA(dialog, IDC_NU_FULL_NAME, form.fullName.c_str());
    ::SetDlgItemTextA(dialog, IDC_NU_DESCRIPTION, form.description.c_str());
    ::SetDlgItemTextA(dialog, IDC_NU_PASSWORD, form.password.c_str());
    ::SetDlgItemTextA(dialog, IDC_NU_CONFIRM, form.confirmation.c_str());
    for (int box : form.boxes) ::CheckDlgButton(dialog, box, BST_CHECKED);
}

class NewUserTest : public UserPageTest {
protected:
    // The calls that change accounts, by name, in order.
    std::vector<std::string> AccountCalls() {
        std::vector<std::string> out;
        for (const sim::Call& call : net.calls) {
            // rfind with position 0 matches only at the start of the name. "NetLocalGroupAdd"
            // therefore lets NetLocalGroupAddMembers through and leaves out the calls that read
            // local groups.
            if (call.name.rfind("NetUser", 0) == 0 || call.name.rfind("NetGroup", 0) == 0 ||
                call.name.rfind("NetLocalGroupAdd", 0) == 0) {
                // The "NetGroup" prefix also catches the call that reads a group's members, which
                // changes nothing and is dropped by name. Other reading calls under these
                // prefixes, such as NetUserGetInfo, would appear in the list.
                if (call.name != "NetGroupGetUsers") out.push_back(call.name + " " + call.detail);
            }
        }
        return out;
    }
    // Looks in the simulated machine itself and not in the page, so it tells what was really
    // created. ALPHA has to exist in the network. The pointer refers to the machine's own list, so
    // fetch it after the command that may change that list.
    const sim::User* FindUser(const std::wstring& name) {
        for (const sim::User& u : net.Find("ALPHA")->users) {
            if (u.name == name) return &u;
        }
        return nullptr;
    }
};

TEST_F(NewUserTest, CreatesTheAccountThenItsFullNameAndGroups) {
    // The selected group matters twice: the dialog opens with it checked, and the new user ends up
    // selected under it.
    SelectUserNode("Engineers");
    std::vector<std::string> offered;
    std::string caption;
    // The handler has to be in place before Command opens the dialog. What it reads goes into
    // variables outside it, because the controls are gone once the dialog closes.
    OnNextDialog([&](HWND dialog) {
        caption = WindowText(dialog);
        offered = GroupRows(dialog);
        Form form;
        form.boxes = {IDC_NU_MUST_CHANGE, IDC_NU_DISABLED};
        FillIn(dialog, form);
        // Staff is a local group and the already checked Engineers a global one, so one run covers
        // both ways of adding a member.
        CheckGroup(dialog, "Staff");
        ClickButton(dialog, IDOK);
    });
    Command(ID_USER_NEW);
    EXPECT_EQ("New User", caption);
    // The machine's groups as the page shows them, the selected one checked.
    EXPECT_THAT(offered, ElementsAre("Administrators", "Domain Users", "[x] Engineers", "Guests", "Local Accounts", "Staff"));
    // The two boxes add UF_PASSWORD_EXPIRED and UF_ACCOUNTDISABLE to the two basic flags: 0x1 +
    // 0x200 + 0x800000 + 0x2 = 0x800203, which the record shows in decimal as 8389123.
    const DWORD flags = UF_SCRIPT | UF_NORMAL_ACCOUNT | UF_PASSWORD_EXPIRED | UF_ACCOUNTDISABLE;
    // Level 1 of NetUserAdd has no field for the full name, so a second call at level 1011 sets
    // it. Both that call and the group calls need the account to exist, which fixes their place
    // after NetUserAdd.
    EXPECT_THAT(AccountCalls(), ElementsAre("NetUserAdd \\\\ALPHA 1 jdoe 1 " + std::to_string(flags) + " Tester",
                                            "NetUserSetInfo \\\\ALPHA jdoe 1011 Jane Doe",
                                            "NetGroupAddUser \\\\ALPHA Engineers jdoe",
                                            "NetLocalGroupAddMembers \\\\ALPHA Staff 3 jdoe"));
    EXPECT_TRUE(net.messageBoxes.empty());
    // A local group shows its member with the machine in front, a global group by the bare name.
    // This line is the user under Staff; the selected "jdoe" below is the one under Engineers.
    EXPECT_THAT(PageLines(), Contains("    ALPHA\\jdoe"));
    EXPECT_EQ("jdoe", SelectedText());
    EXPECT_EQ(L"Engineers", Page().Text(Page().Parent(Page().Selection())));
    const sim::User* made = FindUser(L"jdoe");
    // ASSERT ends the test here when the user is missing, since the next lines dereference the
    // pointer.
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->hasPassword);
    EXPECT_EQ(L"Jane Doe", made->fullName);
    // The password reached the machine and no record.
    for (const sim::Call& call : net.calls) EXPECT_EQ(std::string::npos, call.detail.find("s3cret")) << call.name;
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(NewUserTest, ChecksBeforeAnyCallNameTheFieldAndFocusIt) {
    struct Case {
        Form form;
        const char* message;
        int focus;
    };
    // Full name and description keep their defaults, which is why "Jane Doe" is expected back in
    // each case.
    auto form = [](std::string name, std::string password, std::string confirmation, std::vector<int> boxes) {
        Form f;
        f.name = name;
        f.password = password;
        f.confirmation = confirmation;
        f.boxes = boxes;
        return f;
    };
    // Each case breaks one rule alone, so its message can only come from that rule. The long name
    // has 21 characters, one over the limit of 20. Where two boxes exclude each other, the focus
    // goes to the second one and not to "must change".
    const Case cases[] = {
        {form("", "a", "a", {}), "Enter the user name.", IDC_NU_NAME},
        {form("abcdefghijklmnopqrstu", "a", "a", {}), "The user name can be at most 20 characters long.", IDC_NU_NAME},
        {form("a[b]", "a", "a", {}),
         "The user name cannot contain any of these characters:\n\" / \\ [ ] : ; | = , + * ? < >", IDC_NU_NAME},
        {form("jdoe", "one", "two", {}),
         "The password and its confirmation do not match. Type the password in both boxes again.", IDC_NU_PASSWORD},
        {form("jdoe", "a", "a", {IDC_NU_MUST_CHANGE, IDC_NU_CANNOT_CHANGE}),
         "A user who must change the password at next logon cannot be prevented from changing it.", IDC_NU_CANNOT_CHANGE},
        {form("jdoe", "a", "a", {IDC_NU_MUST_CHANGE, IDC_NU_NEVER_EXPIRES}),
         "A password that never expires cannot be required to change at next logon.", IDC_NU_NEVER_EXPIRES},
    };
    for (const Case& c : cases) {
        // The network's records outlive a dialog, so they are emptied for each case; otherwise the
        // first message box found would be an earlier case's.
        net.ClearRecords();
        bool open = false, focused = false;
        std::string keptName, keptFull;
        OnNextDialog([&](HWND dialog) {
            FillIn(dialog, c.form);
            ClickButton(dialog, IDOK);
            // Visibility, focus and texts are read right after OK, while the refused dialog is
            // still open.
            open = ::IsWindowVisible(dialog) != FALSE;
            focused = ::GetFocus() == ::GetDlgItem(dialog, c.focus);
            keptName = WindowText(::GetDlgItem(dialog, IDC_NU_NAME));
            keptFull = WindowText(::GetDlgItem(dialog, IDC_NU_FULL_NAME));
            // A refused OK leaves the dialog up, so the handler has to close it itself.
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_USER_NEW);
        EXPECT_THAT(BoxTexts(), ElementsAre(c.message));
        // The dialog's own checks use the exclamation icon; refusals by the machine, in the next
        // test, use MB_ICONHAND.
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), net.messageBoxes.at(0).flags);
        EXPECT_TRUE(open) << c.message;
        EXPECT_TRUE(focused) << c.message;
        EXPECT_EQ(c.form.name, keptName);
        EXPECT_EQ("Jane Doe", keptFull);
        EXPECT_EQ(0, net.CallCount("NetUserAdd")) << c.message;
    }
}

TEST_F(NewUserTest, RefusalsShowTheSystemsTextAndKeepTheInput) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string text;
        int focus;
    };
    // The first two cases need no fault, because jsmith and Engineers are already on the machine.
    // "s3cret!" has 7 characters, so a minimum length of 8 refuses it by one. That is the only
    // case that sends the focus to the password.
    const Case cases[] = {
        {"jsmith", [] {}, "The account already exists.", IDC_NU_NAME},
        {"Engineers", [] {}, "The group already exists.", IDC_NU_NAME},
        {"jdoe", [&] { net.Find("ALPHA")->policy.minLength = 8; },
         "The password does not meet the password policy requirements. Check the minimum password length, password "
         "complexity and password history requirements.",
         IDC_NU_PASSWORD},
        {"jdoe", [&] { net.Fail("NetUserAdd", ERROR_ACCESS_DENIED); }, SystemText(ERROR_ACCESS_DENIED), IDC_NU_NAME},
        {"jdoe", [&] { net.Find("ALPHA")->reachable = false; }, SystemText(ERROR_BAD_NETPATH), IDC_NU_NAME},
    };
    for (const Case& c : cases) {
        c.fault();
        // Clearing the records comes after the fault is set and must leave it armed.
        net.ClearRecords();
        bool focused = false;
        std::string keptName, keptDescription;
        OnNextDialog([&](HWND dialog) {
            Form form;
            form.name = c.name;
            FillIn(dialog, form);
            ClickButton(dialog, IDOK);
            focused = ::GetFocus() == ::GetDlgItem(dialog, c.focus);
            keptName = WindowText(::GetDlgItem(dialog, IDC_NU_NAME));
            keptDescription = WindowText(::GetDlgItem(dialog, IDC_NU_DESCRIPTION));
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_USER_NEW);
        EXPECT_THAT(BoxTexts(), ElementsAre(c.text));
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes.at(0).flags);
        EXPECT_TRUE(focused) << c.text;
        EXPECT_EQ(c.name, keptName);
        EXPECT_EQ("Tester", keptDescription);
        // Without an account there is nothing to give a full name to, so the later steps must not
        // start.
        EXPECT_EQ(0, net.CallCount("NetUserSetInfo")) << c.text;
        // These two are settings of the machine and not faults of a single call. They stay until
        // put back and would reach into the next case.
        net.Find("ALPHA")->policy.minLength = 0;
        net.Find("ALPHA")->reachable = true;
    }
    EXPECT_EQ(nullptr, FindUser(L"jdoe"));
}

// Once the account exists, every later step is tried and each failure named; the account stays.
TEST_F(NewUserTest, StepsThatFailAfterTheAccountExistsAreReportedByName) {
    SelectUserNode("Engineers");
    // The first step after the creation fails and so does the last one. The two global groups in
    // between must still be joined, which shows that a failure does not stop the rest.
    net.Fail("NetUserSetInfo", ERROR_GEN_FAILURE);
    net.Fail("NetLocalGroupAddMembers", ERROR_ACCESS_DENIED);
    OnNextDialog([&](HWND dialog) {
        FillIn(dialog, Form());
        CheckGroup(dialog, "Staff");
        CheckGroup(dialog, "Domain Users");
        ClickButton(dialog, IDOK);
    });
    Command(ID_USER_NEW);
    EXPECT_THAT(BoxTexts(), ElementsAre("The user jdoe was created, but these steps failed:\n\n"
                                        "Setting the full name: " + SystemText(ERROR_GEN_FAILURE) + "\n" +
                                        "Adding the user to the group Staff: " + SystemText(ERROR_ACCESS_DENIED)));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes.at(0).flags);
    // The calls follow the order of the list and not of the clicks: Staff was checked before
    // Domain Users, and Engineers was checked from the start.
    EXPECT_THAT(Details("NetGroupAddUser"), ElementsAre("\\\\ALPHA Domain Users jdoe", "\\\\ALPHA Engineers jdoe"));
    EXPECT_NE(nullptr, FindUser(L"jdoe"));
    EXPECT_EQ(0, net.CallCount("NetUserDel"));
    EXPECT_EQ("jdoe", SelectedText());
    // Engineers was selected before the command, yet the new user is selected under Domain Users,
    // the first group it joined.
    EXPECT_EQ(L"Domain Users", Page().Text(Page().Parent(Page().Selection())));
}

TEST_F(NewUserTest, CopyFillsDescriptionFlagsAndGroupsButNotNameOrPassword) {
    struct Case {
        const char* path;
        const char* caption;
        const char* description;
        // Must be listed in the order in which the handler below asks the boxes, since the two
        // vectors are compared element by element.
        std::vector<int> checkedBoxes;
        std::vector<std::string> groups;
    };
    // jsmith is selected under Engineers alone, but all three of his groups are checked. Guest is
    // selected under a local group, where the node reads "ALPHA\Guest"; the caption drops the
    // machine.
    const Case cases[] = {
        {"Engineers/jsmith", "Copy of jsmith", "Engineering", {},
         {"[x] Administrators", "[x] Domain Users", "[x] Engineers", "Guests", "Local Accounts", "Staff"}},
        {"Guests/ALPHA\\Guest", "Copy of Guest", "Built-in account for guest access to the computer/domain",
         {IDC_NU_CANNOT_CHANGE, IDC_NU_DISABLED},
         {"Administrators", "Domain Users", "Engineers", "[x] Guests", "[x] Local Accounts", "Staff"}},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        net.ClearRecords();
        std::string caption, description, name, password;
        std::vector<int> checked;
        std::vector<std::string> groups;
        OnNextDialog([&](HWND dialog) {
            caption = WindowText(dialog);
            description = WindowText(::GetDlgItem(dialog, IDC_NU_DESCRIPTION));
            name = WindowText(::GetDlgItem(dialog, IDC_NU_NAME));
            password = WindowText(::GetDlgItem(dialog, IDC_NU_PASSWORD));
            for (int box : {IDC_NU_MUST_CHANGE, IDC_NU_CANNOT_CHANGE, IDC_NU_NEVER_EXPIRES, IDC_NU_DISABLED}) {
                if (::IsDlgButtonChecked(dialog, box)) checked.push_back(box);
            }
            groups = GroupRows(dialog);
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_USER_COPY);
        EXPECT_EQ(c.caption, caption);
        EXPECT_EQ(c.description, description);
        EXPECT_EQ("", name);
        EXPECT_EQ("", password);
        EXPECT_EQ(c.checkedBoxes, checked) << c.path;
        EXPECT_EQ(c.groups, groups) << c.path;
        EXPECT_EQ(0, net.CallCount("NetUserAdd"));
        EXPECT_TRUE(net.OpenResources().empty());
    }
}

TEST_F(NewUserTest, CopyThatCannotReadTheUserSaysWhyAndOpensNothing) {
    // A copy needs all three reads. Each is refused in turn, and one refusal has to be enough to
    // keep the dialog from opening half filled.
    for (const char* call : {"NetUserGetInfo", "NetUserGetGroups", "NetUserGetLocalGroups"}) {
        SelectUserNode("Engineers/jsmith");
        net.ClearRecords();
        net.Fail(call, ERROR_ACCESS_DENIED);
        EXPECT_FALSE(OpensADialog(ID_USER_COPY)) << call;
        EXPECT_THAT(BoxTexts(), ElementsAre(SystemText(ERROR_ACCESS_DENIED))) << call;
        // Whichever read fails, what the others returned must have been released as well.
        EXPECT_TRUE(net.OpenResources().empty()) << call;
    }
}

TEST(Secret, IsWipedFromMemoryWhenItGoes) {
    // A real edit control for Read to take the text from. It has no WS_VISIBLE and so never
    // appears on the screen.
    HWND edit = ::CreateWindowExA(0, "EDIT", "hunter2", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The object is built in a buffer the test owns, so its bytes can still be examined after the
    // destructor. The buffer starts zeroed, so padding that the class never writes does not count
    // as a remnant; alignas makes it a valid place for the object.
    alignas(CSecret) unsigned char storage[sizeof(CSecret)] = {};
    CSecret* secret = new (storage) CSecret();
    secret->Read(edit);
    EXPECT_STREQ(L"hunter2", secret->get());
    // Placement new has no matching delete, so the destructor is called by hand. It ends the
    // object and leaves the storage in place.
    secret->~CSecret();
    // Read through volatile: the object is gone, its bytes are what is left in memory.
    const volatile unsigned char* bytes = storage;
    size_t nonZero = 0;
    // The comparison adds 1 for each byte that is not zero. The whole object is counted, so any
    // other member has to end as zero too, not only the text.
    for (size_t i = 0; i < sizeof storage; ++i) nonZero += bytes[i] != 0;
    EXPECT_EQ(0u, nonZero);
    ::DestroyWindow(edit);
}

}  // namespace
