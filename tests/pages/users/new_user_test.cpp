// New User and Copy of a user over the simulated network: the calls in order, the checks
// before any call, the machine's refusals keeping the input, the report of the steps that
// failed after the account was made, and the password kept out of every record.
#include "pages/secret_text.h"
#include "res/resource.h"
#include "support/user_fixture.h"

#include <map>
#include <new>

using ::testing::ElementsAre;
using ::testing::Contains;

namespace {

// A checked row comes back with "[x] " in front of its text, so one comparison of the list covers
// the groups' names, their order and which are checked.
std::vector<std::string> GroupRows(HWND dialog) { return CheckListRows(::GetDlgItem(dialog, IDC_NU_GROUPS)); }
void CheckGroup(HWND dialog, const std::string& group) { CheckListRow(::GetDlgItem(dialog, IDC_NU_GROUPS), group); }

// The defaults are input the dialog accepts: a valid name and two passwords that match. A test
// changes just the part it is about. The boxes are the control IDs of the check boxes to tick.
struct Form {
    std::string name = "jdoe", fullName = "Jane Doe", description = "Tester";
    std::string password = "s3cret!", confirmation = "s3cret!";
    std::vector<int> boxes;
};

// Texts are replaced, but boxes are only ever ticked: one the dialog has ticked by itself stays
// so. Groups are not touched here, CheckGroup does that. Call it from inside a dialog action,
// while the dialog exists.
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
            // rfind from position 0 can match only at the start, so this tests prefixes. The last
            // one is longer on purpose: "NetLocalGroupAdd" takes in NetLocalGroupAddMembers but
            // leaves out the calls that only read local groups.
            if (call.name.rfind("NetUser", 0) == 0 || call.name.rfind("NetGroup", 0) == 0 ||
                call.name.rfind("NetLocalGroupAdd", 0) == 0) {
                // NetGroupGetUsers has the "NetGroup" prefix but only reads a group's members, so
                // it is dropped. NetUserGetGroups is a read too, yet it gets through, and the
                // expected list of the first test has to contain it.
                if (call.name != "NetGroupGetUsers") out.push_back(call.name + " " + call.detail);
            }
        }
        return out;
    }
    // The pointer goes into the simulated machine's own list, so use it before another command can
    // add or delete a user. It is null when no user has exactly this name.
    const sim::User* FindUser(const std::wstring& name) {
        for (const sim::User& u : net.Find("ALPHA")->users) {
            if (u.name == name) return &u;
        }
        return nullptr;
    }
};

TEST_F(NewUserTest, CreatesTheAccountThenItsFullNameAndGroups) {
    SelectUserNode("Engineers");
    std::vector<std::string> offered;
    std::string caption;
    // The action must be registered before Command, because the dialog opens and closes inside
    // that call. What the checks need is copied out to locals here, since the controls are gone
    // once Command returns.
    OnNextDialog([&](HWND dialog) {
        caption = WindowText(dialog);
        offered = GroupRows(dialog);
        Form form;
        form.boxes = {IDC_NU_MUST_CHANGE, IDC_NU_DISABLED};
        FillIn(dialog, form);
        CheckGroup(dialog, "Staff");
        ClickButton(dialog, IDOK);
    });
    Command(ID_USER_NEW);
    EXPECT_EQ("New User on ALPHA", caption);
    // The machine's groups as the page shows them, the selected one checked.
    EXPECT_THAT(offered, ElementsAre("Administrators", "Domain Users", "[x] Engineers", "Guests", "Local Accounts", "Staff"));
    // The two boxes add UF_PASSWORD_EXPIRED and UF_ACCOUNTDISABLE to the two flags of an ordinary
    // account: 1 + 512 + 8388608 + 2 = 8389123, the number looked for in the NetUserAdd record.
    const DWORD flags = UF_SCRIPT | UF_NORMAL_ACCOUNT | UF_PASSWORD_EXPIRED | UF_ACCOUNTDISABLE;
    // The order matters: the account has to exist before anything can be set on it. Level 1 of
    // NetUserAdd has no full name, so that takes a second call at level 1011. The groups the
    // account already has are then read, and only after that is it added to the checked ones,
    // global Engineers and local Staff each through its own call.
    EXPECT_THAT(AccountCalls(), ElementsAre("NetUserAdd \\\\ALPHA 1 jdoe 1 " + std::to_string(flags) + " Tester",
                                            "NetUserSetInfo \\\\ALPHA jdoe 1011 Jane Doe",
                                            "NetUserGetGroups \\\\ALPHA jdoe 0 " + std::to_string(MAX_PREFERRED_LENGTH),
                                            "NetGroupAddUser \\\\ALPHA Engineers jdoe",
                                            "NetLocalGroupAddMembers \\\\ALPHA Staff 3 jdoe"));
    EXPECT_TRUE(net.messageBoxes.empty());
    // The account is listed in two forms: with its domain under the local group Staff, and as
    // plain "jdoe" under the global group Engineers. The next two checks pin the selection to the
    // second, under the group that was selected when the command began.
    EXPECT_THAT(PageLines(), Contains("    OFFICE\\jdoe"));
    EXPECT_EQ("jdoe", SelectedText());
    EXPECT_EQ(L"Engineers", Page().Text(Page().Parent(Page().Selection())));
    const sim::User* made = FindUser(L"jdoe");
    ASSERT_NE(nullptr, made);
    // The machine is asked only whether it got a password. The loop below searches the call
    // records for "s3cret", the password without its last character, so a record that holds just
    // that much of it fails too.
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
    // Full name and description keep the defaults of Form, which is why the loop below can expect
    // "Jane Doe" to be kept in each row.
    auto form = [](std::string name, std::string password, std::string confirmation, std::vector<int> boxes) {
        Form f;
        f.name = name;
        f.password = password;
        f.confirmation = confirmation;
        f.boxes = boxes;
        return f;
    };
    // The long name has 21 letters, one over the limit of 20, and 257 is one over the password's
    // 256. In the row with the 300-character confirmation the two passwords differ as well, yet
    // the length message is expected: lengths are checked before the passwords are compared.
    const Case cases[] = {
        {form("", "a", "a", {}), "Enter the user name.", IDC_NU_NAME},
        {form("abcdefghijklmnopqrstu", "a", "a", {}), "The user name can be at most 20 characters long.", IDC_NU_NAME},
        {form("a[b]", "a", "a", {}),
         "The user name cannot contain any of these characters:\n\" / \\ [ ] : ; | = , + * ? < > @", IDC_NU_NAME},
        {form("jdoe@office", "a", "a", {}),
         "The user name cannot contain any of these characters:\n\" / \\ [ ] : ; | = , + * ? < > @", IDC_NU_NAME},
        {form("...", "a", "a", {}), "The user name cannot consist only of dots and spaces.", IDC_NU_NAME},
        {form(" . ", "a", "a", {}), "The user name cannot consist only of dots and spaces.", IDC_NU_NAME},
        // More than the field takes, as a program can set it: refused, not cut.
        {form("jdoe", std::string(257, 'p'), std::string(257, 'p'), {}),
         "Password: a password can be at most 256 characters long.", IDC_NU_PASSWORD},
        {form("jdoe", "a", std::string(300, 'p'), {}), "Confirm password: a password can be at most 256 characters long.",
         IDC_NU_CONFIRM},
        {form("jdoe", "one", "two", {}),
         "The password and its confirmation do not match. Type the password in both boxes again.", IDC_NU_PASSWORD},
        {form("jdoe", "a", "a", {IDC_NU_MUST_CHANGE, IDC_NU_CANNOT_CHANGE}),
         "A user who must change the password at next logon cannot be prevented from changing it.", IDC_NU_CANNOT_CHANGE},
        {form("jdoe", "a", "a", {IDC_NU_MUST_CHANGE, IDC_NU_NEVER_EXPIRES}),
         "A password that never expires cannot be required to change at next logon.", IDC_NU_NEVER_EXPIRES},
    };
    for (const Case& c : cases) {
        // Boxes and calls pile up from row to row. Without this, the check for exactly one message
        // would fail from the second row on.
        net.ClearRecords();
        bool open = false, focused = false;
        std::string keptName, keptFull;
        OnNextDialog([&](HWND dialog) {
            FillIn(dialog, c.form);
            // This click is refused, so the dialog is still there to be examined. The Cancel at
            // the end is what closes it and lets Command return.
            ClickButton(dialog, IDOK);
            open = ::IsWindowVisible(dialog) != FALSE;
            // GetFocus has to be asked here, while the dialog is open and on the thread that owns
            // its windows. After Command the focus has moved on.
            focused = ::GetFocus() == ::GetDlgItem(dialog, c.focus);
            keptName = WindowText(::GetDlgItem(dialog, IDC_NU_NAME));
            keptFull = WindowText(::GetDlgItem(dialog, IDC_NU_FULL_NAME));
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_USER_NEW);
        EXPECT_THAT(BoxTexts(), ElementsAre(c.message));
        // The exclamation icon marks input the dialog itself turned down. A refusal by the machine
        // has the stop icon, as the next test expects. With no box at all, at(0) throws instead of
        // reading past the end.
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
        // Run before the dialog opens. It is empty in the rows where the machine refuses by
        // itself, because a user or a group already has the name.
        std::function<void()> fault;
        std::string text;
        int focus;
    };
    // A refusal that names a field puts the focus on that field's control; the flags belong to
    // several boxes, and IDC_NU_MUST_CHANGE stands for them. An error without a field goes to the
    // name. The policy row asks for 8 characters and the default password "s3cret!" has 7, so the
    // machine refuses it. The "Engineers" row follows a FailField row and still expects the
    // machine's own answer, so such a failure is used up by the call it hits.
    const Case cases[] = {
        {"jsmith", [] {}, "The account already exists.", IDC_NU_NAME},
        // The machine names the field it refused (parm_err).
        {"jdoe", [&] { net.FailField("NetUserAdd", USER_COMMENT_PARMNUM); }, SystemText(ERROR_INVALID_PARAMETER),
         IDC_NU_DESCRIPTION},
        {"jdoe", [&] { net.FailField("NetUserAdd", USER_PASSWORD_PARMNUM); }, SystemText(ERROR_INVALID_PARAMETER),
         IDC_NU_PASSWORD},
        {"jdoe", [&] { net.FailField("NetUserAdd", USER_FLAGS_PARMNUM); }, SystemText(ERROR_INVALID_PARAMETER),
         IDC_NU_MUST_CHANGE},
        {"jdoe", [&] { net.FailField("NetUserAdd", USER_NAME_PARMNUM); }, SystemText(ERROR_INVALID_PARAMETER), IDC_NU_NAME},
        {"Engineers", [] {}, "The group already exists.", IDC_NU_NAME},
        {"jdoe", [&] { net.Find("ALPHA")->policy.minLength = 8; },
         "The password does not meet the password policy requirements. Check the minimum password length, password "
         "complexity and password history requirements.",
         IDC_NU_PASSWORD},
        {"jdoe", [&] { net.Fail("NetUserAdd", ERROR_ACCESS_DENIED); }, SystemText(ERROR_ACCESS_DENIED), IDC_NU_NAME},
        {"jdoe", [&] { net.Find("ALPHA")->reachable = false; }, SystemText(ERROR_BAD_NETPATH), IDC_NU_NAME},
    };
    for (const Case& c : cases) {
        // The failure is set up first and the records cleared after, so clearing must leave the
        // failure in place. The unreachable row is already in force when the dialog opens, and
        // still only the message of the create step is expected: opening the dialog must not
        // report an error of its own.
        c.fault();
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
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to create the user " + std::string(c.name) + " on ALPHA:\n" + c.text));
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes.at(0).flags);
        EXPECT_TRUE(focused) << c.text;
        EXPECT_EQ(c.name, keptName);
        EXPECT_EQ("Tester", keptDescription);
        // Setting the full name is the step after NetUserAdd. It must not be tried for an account
        // that was not created.
        EXPECT_EQ(0, net.CallCount("NetUserSetInfo")) << c.text;
        // These two are states of the machine and last until they are changed back. If the minimum
        // length stayed at 8, the row for ERROR_ACCESS_DENIED could be refused for its password
        // instead.
        net.Find("ALPHA")->policy.minLength = 0;
        net.Find("ALPHA")->reachable = true;
    }
    EXPECT_EQ(nullptr, FindUser(L"jdoe"));
}

// Once the account exists, every later step is tried and each failure named; the account stays.
TEST_F(NewUserTest, StepsThatFailAfterTheAccountExistsAreReportedByName) {
    // The selected group is checked when the dialog opens, so with the two checked below the
    // account is to join three: Engineers, Staff and Domain Users.
    SelectUserNode("Engineers");
    net.Fail("NetUserSetInfo", ERROR_GEN_FAILURE);
    net.Fail("NetLocalGroupAddMembers", ERROR_ACCESS_DENIED);
    OnNextDialog([&](HWND dialog) {
        FillIn(dialog, Form());
        CheckGroup(dialog, "Staff");
        CheckGroup(dialog, "Domain Users");
        ClickButton(dialog, IDOK);
    });
    Command(ID_USER_NEW);
    // Only what failed is named, in the order the steps ran, one line each and no line break after
    // the last. Engineers worked and does not appear.
    EXPECT_THAT(BoxTexts(), ElementsAre("The user jdoe was created on ALPHA, but these steps failed:\n\n"
                                        "Setting the full name: " + SystemText(ERROR_GEN_FAILURE) + "\n" +
                                        "Adding the user to the group Staff: " + SystemText(ERROR_ACCESS_DENIED)));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes.at(0).flags);
    // The new account is in Domain Users already: only Engineers is asked for.
    EXPECT_THAT(Details("NetGroupAddUser"), ElementsAre("\\\\ALPHA Engineers jdoe"));
    EXPECT_NE(nullptr, FindUser(L"jdoe"));
    // The account is not taken back when a later step fails.
    EXPECT_EQ(0, net.CallCount("NetUserDel"));
    EXPECT_EQ("jdoe", SelectedText());
    // Engineers was selected when the command began, but Domain Users is checked too and stands
    // before it on the page. In the first test Domain Users was left unchecked, and there the
    // selection ended up under Engineers.
    EXPECT_EQ(L"Domain Users", Page().Text(Page().Parent(Page().Selection())));
}

TEST_F(NewUserTest, CopyFillsDescriptionFlagsAndGroupsButNotNameOrPassword) {
    struct Case {
        const char* path;
        const char* caption;
        const char* description;
        std::vector<int> checkedBoxes;
        std::vector<std::string> groups;
    };
    // Guest is reached through a local group, so its node carries the domain, which the caption
    // must drop. It is a member of the local group Guests and of the global group shown as Local
    // Accounts, so this row needs both kinds of membership to be read.
    const Case cases[] = {
        // SALES\\jsmith in Administrators is another domain's account, not this one.
        {"Engineers/jsmith", "Copy of jsmith on ALPHA", "Engineering", {},
         {"Administrators", "[x] Domain Users", "[x] Engineers", "Guests", "Local Accounts", "Staff"}},
        {"Guests/OFFICE\\Guest", "Copy of Guest on ALPHA", "Built-in account for guest access to the computer/domain",
         {IDC_NU_CANNOT_CHANGE, IDC_NU_DISABLED},
         {"Administrators", "Domain Users", "Engineers", "[x] Guests", "[x] Local Accounts", "Staff"}},
    };
    for (const Case& c : cases) {
        SelectUserNode(c.path);
        net.ClearRecords();
        std::string caption, description, name, password;
        std::vector<int> checked;
        std::vector<std::string> groups;
        // Nothing is filled in: the action reads the dialog just as the command opened it, then
        // cancels.
        OnNextDialog([&](HWND dialog) {
            caption = WindowText(dialog);
            description = WindowText(::GetDlgItem(dialog, IDC_NU_DESCRIPTION));
            name = WindowText(::GetDlgItem(dialog, IDC_NU_NAME));
            password = WindowText(::GetDlgItem(dialog, IDC_NU_PASSWORD));
            // The ticked boxes are gathered in this fixed order, and checkedBoxes in the table has
            // to list them in the same order to compare equal.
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
    // Copy needs three reads before it can open its dialog. Each fails in turn, and the message is
    // the same whichever it was. The last check makes sure that what the successful reads returned
    // is released on this early way out too.
    for (const char* call : {"NetUserGetInfo", "NetUserGetGroups", "NetUserGetLocalGroups"}) {
        SelectUserNode("Engineers/jsmith");
        net.ClearRecords();
        net.Fail(call, ERROR_ACCESS_DENIED);
        EXPECT_FALSE(OpensADialog(ID_USER_COPY)) << call;
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the user jsmith on ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)))
            << call;
        EXPECT_TRUE(net.OpenResources().empty()) << call;
    }
}

// Every new account is a member of the group with RID 513 at once ("Domain Users" on a domain
// controller, "None" elsewhere): checked, it is not asked for again, and nothing is reported.
TEST_F(NewUserTest, TheGroupEveryNewAccountJoinsIsNotAskedForAgain) {
    struct Case {
        DWORD type;
        const char* joined;    // as the dialog shows it
        const wchar_t* group;  // as the machine names it
        const char* selected;  // the first group on the page it is in
    };
    const Case cases[] = {{SV_TYPE_NT | SV_TYPE_DOMAIN_CTRL | SV_TYPE_SERVER, "Domain Users", L"Domain Users", "Domain Users"},
                          {SV_TYPE_NT | SV_TYPE_WORKSTATION, "Local Accounts", L"None", "Engineers"}};
    // The account of the first row stays on the simulated machine, so the second needs another
    // name: new1, then new2. The same name would be refused as already existing.
    int n = 0;
    for (const Case& c : cases) {
        sim::Computer& alpha = *net.Find("ALPHA");
        alpha.type = c.type;
        const std::string name = "new" + std::to_string(++n);
        // With the root selected no group is checked beforehand, so the two checked by hand below
        // are the only ones.
        SelectUserNode("Users");
        net.ClearRecords();
        OnNextDialog([&](HWND dialog) {
            Form form;
            form.name = name;
            FillIn(dialog, form);
            CheckGroup(dialog, c.joined);
            CheckGroup(dialog, "Engineers");
            ClickButton(dialog, IDOK);
        });
        Command(ID_USER_NEW);
        EXPECT_THAT(BoxTexts(), ElementsAre()) << c.joined;
        EXPECT_THAT(Details("NetGroupAddUser"), ElementsAre("\\\\ALPHA Engineers " + name)) << c.joined;
        const sim::Group* group = nullptr;
        // The machine's own list is searched by the machine's name for the group: "None" in the
        // second row, where the dialog shows "Local Accounts".
        for (const sim::Group& g : alpha.globalGroups) {
            if (g.name == c.group) group = &g;
        }
        ASSERT_NE(nullptr, group);
        // The new account is the group's last member although no NetGroupAddUser named that group:
        // the machine put it there when it made the account. Widening the name character by
        // character works because it is plain ASCII.
        EXPECT_EQ(std::wstring(name.begin(), name.end()), group->members.back().name) << c.joined;
        // The page shows the account in the first group it is in.
        EXPECT_EQ(c.selected, U8(Page().Text(Page().Parent(Page().Selection()))));
    }
}

namespace {

// The texts each password field was given, in order (WM_SETTEXT), by the field's window.
std::map<HWND, std::vector<std::string>> g_texts;
// The window procedure each field had before RecordTexts took its place. RecordTexts passes
// messages on to it, so an entry is needed for each field that is subclassed.
std::map<HWND, WNDPROC> g_procs;

// Notes the text and then passes the message on, so the field behaves as before. A null text is
// recorded as an empty one, which is what it means to WM_SETTEXT. CallWindowProc is needed because
// the value SetWindowLongPtr returned may be a handle and not a plain address.
LRESULT CALLBACK RecordTexts(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETTEXT) g_texts[hwnd].push_back(lp ? reinterpret_cast<const char*>(lp) : "");
    return ::CallWindowProcA(g_procs[hwnd], hwnd, msg, wp, lp);
}

}  // namespace

// Before the dialog goes, by Create or by Cancel, each password field is given a filler as
// long as the password and then the empty text: the edit's own buffer keeps no copy. Each
// takes no more than the 256 characters NetUserAdd takes, and says so when given more.
TEST_F(NewUserTest, PasswordFieldsAreLimitedAndOverwrittenBeforeTheDialogGoes) {
    struct Case {
        const char* name;
        int button;
    };
    for (const Case& c : {Case{"created", IDOK}, Case{"cancelled", IDCANCEL}}) {
        // Each round opens a new dialog with new edit windows. Entries left from the round before
        // would break the count of two fields below.
        g_texts.clear();
        g_procs.clear();
        net.ClearRecords();
        std::vector<LRESULT> limits;
        std::vector<std::string> cut;
        OnNextDialog([&](HWND dialog) {
            Form form;
            form.name = c.name;
            form.password = form.confirmation = "Secret-123";
            FillIn(dialog, form);
            // The fields are subclassed after FillIn, so the passwords typed there are not
            // recorded. What is recorded starts with the texts set from here on.
            for (int id : {IDC_NU_PASSWORD, IDC_NU_CONFIRM}) {
                HWND edit = ::GetDlgItem(dialog, id);
                limits.push_back(::SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
                g_procs[edit] = reinterpret_cast<WNDPROC>(
                    ::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordTexts)));
            }
            // A paste longer than the field takes is cut, and the user is told.
            HWND confirm = ::GetDlgItem(dialog, IDC_NU_CONFIRM);
            ::SendMessageA(confirm, EM_SETSEL, 0, -1);
            ::SendMessageA(confirm, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(std::string(300, 'x').c_str()));
            // Read before the button is clicked, so that only the message about the cut text is in
            // it. The confirmation is then set back to the password, or OK would be refused
            // because the two differ.
            cut = BoxTexts();
            ::SetWindowTextA(confirm, "Secret-123");
            ClickButton(dialog, c.button);
        });
        Command(ID_USER_NEW);
        EXPECT_THAT(limits, ElementsAre(256, 256)) << c.name;
        EXPECT_THAT(cut, ElementsAre("Confirm password: a password can be at most 256 characters long.")) << c.name;
        ASSERT_EQ(2u, g_texts.size()) << c.name;
        for (const auto& [edit, texts] : g_texts) {
            // The password field is given two texts, the filler and the empty one. The
            // confirmation has three, as it was also set back above. Counting from the end fits
            // both, and the size is checked first because the index is size minus 2. "Secret-123"
            // has 10 characters, so the filler is ten asterisks.
            ASSERT_GE(texts.size(), 2u) << c.name;
            EXPECT_EQ(std::string(10, '*'), texts[texts.size() - 2]) << c.name;
            EXPECT_EQ("", texts.back()) << c.name;
            EXPECT_FALSE(::IsWindow(edit));
        }
        // The name is made a std::string so that the texts are compared and not two pointers. Only
        // the round that clicks OK reaches NetUserAdd.
        EXPECT_EQ(std::string(c.name) == "created" ? 1 : 0, net.CallCount("NetUserAdd"));
    }
}

TEST(Secret, IsWipedFromMemoryWhenItGoes) {
    HWND edit = ::CreateWindowExA(0, "EDIT", "hunter2", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The object is built in memory the test owns, so its bytes can still be looked at after the
    // destructor has run. The storage starts as zeros, so that padding the object never writes
    // does not count as something left behind.
    alignas(CSecretText) unsigned char storage[sizeof(CSecretText)] = {};
    CSecretText* secret = new (storage) CSecretText();
    secret->Read(edit);
    // Shows that the text really was read into the object. Without it, a count of zero below would
    // also be reached by an object that never held anything.
    EXPECT_STREQ(L"hunter2", secret->get());
    // An object made with placement new is not destroyed by itself, so the destructor is called by
    // hand. The storage stays valid until the end of the test.
    secret->~CSecretText();
    // Read through volatile: the object is gone, its bytes are what is left in memory.
    const volatile unsigned char* bytes = storage;
    size_t nonZero = 0;
    for (size_t i = 0; i < sizeof storage; ++i) nonZero += bytes[i] != 0;
    EXPECT_EQ(0u, nonZero);
    ::DestroyWindow(edit);
}

}  // namespace
