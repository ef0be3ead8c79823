// The property sheets of users and groups over the simulated network: what they read, that
// Apply and OK write only what changed, a lockout cleared, memberships added and removed, and
// refusals named with the sheet left open.
#include "res/resource.h"
#include "support/user_fixture.h"

#include <cwchar>

using ::testing::ElementsAre;

namespace {

// Selecting the page comes first because a property sheet creates a page's window only when that
// page is first shown. The sheet is left on that page, so a caller working on two pages calls this
// again for the second.
HWND PageOf(HWND sheet, int index) {
    ::SendMessageA(sheet, PSM_SETCURSEL, index, 0);
    return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Sends the notification the parent would get from the button. The control's own state does not
// change, which is why check boxes go through Toggle. The message is sent, not posted, so the page
// has handled it on return.
void Click(HWND page, int id) {
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
}

// Types into an edit as the user would: the page hears of the change.
void Type(HWND page, int id, const char* text) {
    HWND edit = ::GetDlgItem(page, id);
    ::SetWindowTextA(edit, text);
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
}

// Flips the check mark before notifying, since the notification alone leaves the box as it was and
// a handler reading it would see the old state.
void Toggle(HWND page, int id) {
    bool on = ::IsDlgButtonChecked(page, id) == BST_CHECKED;
    ::CheckDlgButton(page, id, on ? BST_UNCHECKED : BST_CHECKED);
    Click(page, id);
}

// Returns the texts in the order the list box shows them. A count of 0, or of -1 on error, gives
// an empty vector.
std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    int n = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // LB_GETTEXT takes no buffer size, so an item must stay below 256 characters with its
        // terminator.
        char text[256] = {};
        ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Chooses an entry and presses the button acting on it. List boxes and combo boxes have separate
// messages for the search, hence the flag. The search starts at the top and matches by prefix
// without regard to case, so the name must not also begin an earlier entry. A name not found is
// not reported here; the assertions on the recorded calls show it.
void Pick(HWND page, int list, int button, const char* name, bool combo) {
    ::SendMessageA(::GetDlgItem(page, list), combo ? CB_SELECTSTRING : LB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(name));
    Click(page, button);
}

class UserSheetTest : public UserPageTest {
protected:
    // Hands out a reference to the simulated machine's own record, so a test can prepare an
    // account before opening the sheet and read afterwards what was really stored. An unknown name
    // throws and fails the test rather than returning an empty user.
    sim::User& User(const wchar_t* name) {
        for (sim::User& u : net.Find("ALPHA")->users) {
            if (u.name == name) return u;
        }
        throw std::runtime_error("no such user");
    }
    // Opens the Properties of the node at `path`, runs `inside` on the sheet, then presses `button`.
    void Sheet(const std::string& path, std::function<void(HWND)> inside, int button = PSBTN_OK) {
        // Selecting comes before clearing, so the records hold only what opening and using the
        // sheet caused. The dialog action must be in place before the command, which returns once
        // the sheet is closed.
        SelectUserNode(path);
        net.ClearRecords();
        OnNextDialog([=](HWND sheet) {
            inside(sheet);
            if (::IsWindowVisible(sheet)) ::SendMessageA(sheet, PSM_PRESSBUTTON, button, 0);
            // When a refusal keeps the sheet open after the chosen button, Cancel closes it so
            // that the command can return.
            if (::IsWindowVisible(sheet)) ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        Command(ID_USER_PROPERTIES);
    }
};

TEST_F(UserSheetTest, GeneralShowsTheUserAndWritesOnlyWhatChanged) {
    std::string caption, name, fullName, description;
    // Starts as the opposite of the expected value, so the check fails if the action on the sheet
    // never ran.
    bool lockEnabled = true;
    Sheet("Engineers/jsmith", [&](HWND sheet) {
        caption = AppTest::WindowText(sheet);
        HWND page = PageOf(sheet, 0);
        name = WindowText(::GetDlgItem(page, IDC_UP_NAME));
        fullName = WindowText(::GetDlgItem(page, IDC_NU_FULL_NAME));
        description = WindowText(::GetDlgItem(page, IDC_NU_DESCRIPTION));
        lockEnabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_UP_LOCKED)) != FALSE;
        Type(page, IDC_NU_FULL_NAME, "John Q Smith");
        Toggle(page, IDC_NU_NEVER_EXPIRES);
    });
    EXPECT_EQ("jsmith Properties", caption);
    EXPECT_EQ("jsmith", name);
    EXPECT_EQ("John Smith", fullName);
    EXPECT_EQ("Engineering", description);
    EXPECT_FALSE(lockEnabled);
    // Level 4 is refused by this NT 4 machine; level 3 answers.
    EXPECT_THAT(Details("NetUserGetInfo"), ElementsAre("\\\\ALPHA jsmith 4", "\\\\ALPHA jsmith 3", "\\\\ALPHA jsmith 1"));
    // Two edits give two calls, and the untouched description gives none. The flags are written as
    // one whole value: the script and normal account bits must be kept beside the new
    // never-expires bit.
    EXPECT_THAT(Details("NetUserSetInfo"),
                ElementsAre("\\\\ALPHA jsmith 1011 John Q Smith",
                            "\\\\ALPHA jsmith 1008 " + std::to_string(UF_SCRIPT | UF_NORMAL_ACCOUNT | UF_DONT_EXPIRE_PASSWD)));
    EXPECT_EQ(L"John Q Smith", User(L"jsmith").fullName);
    // The page reloaded with the node selected again.
    EXPECT_EQ(1, net.CallCount("NetLocalGroupEnum"));
    EXPECT_EQ("jsmith", SelectedText());
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(UserSheetTest, NothingChangedWritesNothingAndKeepsThePage) {
    Sheet("Engineers/jsmith", [](HWND) {});
    EXPECT_EQ(0, net.CallCount("NetUserSetInfo"));
    // Without a change the page is not read again either: no enumeration of the local groups
    // follows OK.
    EXPECT_EQ(0, net.CallCount("NetLocalGroupEnum"));
}

TEST_F(UserSheetTest, ALockoutIsShownAndCleared) {
    // The bit is set before the sheet opens, since the sheet reads the flags when it loads.
    User(L"operator").flags |= UF_LOCKOUT;
    bool locked = false, enabled = false;
    Sheet("Staff/OFFICE\\operator", [&](HWND sheet) {
        HWND page = PageOf(sheet, 0);
        locked = ::IsDlgButtonChecked(page, IDC_UP_LOCKED) == BST_CHECKED;
        enabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_UP_LOCKED)) != FALSE;
        // The box is checked at this point, so toggling clears it.
        Toggle(page, IDC_UP_LOCKED);
    });
    EXPECT_TRUE(locked);
    EXPECT_TRUE(enabled);
    // A lockout is lifted by writing the flags without UF_LOCKOUT; the other bits must come
    // through unchanged.
    EXPECT_THAT(Details("NetUserSetInfo"),
                ElementsAre("\\\\ALPHA operator 1008 " + std::to_string(UF_SCRIPT | UF_NORMAL_ACCOUNT)));
    EXPECT_EQ(0u, User(L"operator").flags & UF_LOCKOUT);
}

TEST_F(UserSheetTest, MemberOfAddsAndRemovesGroups) {
    std::vector<std::string> before, after;
    Sheet("Engineers/jsmith", [&](HWND sheet) {
        HWND page = PageOf(sheet, 1);
        before = ListItems(::GetDlgItem(page, IDC_UP_GROUPS));
        // One group of each kind: Engineers is global and Staff is local, so the removal and the
        // addition must go out through different calls.
        Pick(page, IDC_UP_GROUPS, IDC_UP_REMOVE, "Engineers", false);
        Pick(page, IDC_UP_ADD_CHOICES, IDC_UP_ADD, "Staff", true);
        after = ListItems(::GetDlgItem(page, IDC_UP_GROUPS));
    });
    // SALES\\jsmith in Administrators is another domain's account.
    EXPECT_THAT(before, ElementsAre("Domain Users", "Engineers"));
    EXPECT_THAT(after, ElementsAre("Domain Users", "Staff"));
    EXPECT_THAT(Details("NetLocalGroupAddMembers"), ElementsAre("\\\\ALPHA Staff 3 jsmith"));
    EXPECT_THAT(Details("NetGroupDelUser"), ElementsAre("\\\\ALPHA Engineers jsmith"));
    // Changing memberships alone must not write the user's own fields.
    EXPECT_EQ(0, net.CallCount("NetUserSetInfo"));
}

TEST_F(UserSheetTest, ARefusalIsNamedAndTheSheetStaysOpenWithTheInput) {
    net.Fail("NetUserSetInfo", ERROR_ACCESS_DENIED);
    bool open = false;
    std::string kept;
    Sheet(
        "Engineers/jsmith",
        [&](HWND sheet) {
            HWND page = PageOf(sheet, 0);
            // Apply is pressed inside the action, so the sheet and the field can be examined after
            // the refusal and before Cancel closes them.
            Type(page, IDC_NU_DESCRIPTION, "Moved to sales");
            ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
            open = ::IsWindowVisible(sheet) != FALSE;
            kept = WindowText(::GetDlgItem(page, IDC_NU_DESCRIPTION));
        },
        PSBTN_CANCEL);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to apply the changes to jsmith on ALPHA:\n\nSetting the description: " +
                                        SystemText(ERROR_ACCESS_DENIED)));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes.at(0).flags);
    EXPECT_TRUE(open);
    EXPECT_EQ("Moved to sales", kept);
    EXPECT_EQ(L"Engineering", User(L"jsmith").comment);
}

TEST_F(UserSheetTest, AccountShowsWhatTheMachineCouldTell) {
    // 1703000000 seconds after 1970 is 15:33:20 on 19 December 2023 in UTC; the sheet shows it to
    // the minute.
    User(L"jsmith").lastLogon = 1703000000;
    // Twelve days and 500 seconds: the part of a day is dropped, giving "12 days ago".
    User(L"jsmith").passwordAge = 12 * 86400 + 500;
    struct Case {
        // How many of the first NetUserGetInfo calls are refused. With 2, levels 4 and 3 fail and
        // level 1 answers, which carries the password age but no full name, last logon or expiry.
        // Those show as not available, and the full name cannot be edited.
        int failedLevels;
        const char* lastLogon;
        const char* passwordSet;
        const char* expires;
        bool fullNameEnabled;
    };
    const Case cases[] = {
        {0, "2023-12-19 15:33 UTC", "12 days ago", "Never", true},
        {2, "Not available from this machine", "12 days ago", "Not available from this machine", false},
    };
    for (const Case& c : cases) {
        if (c.failedLevels) net.Fail("NetUserGetInfo", ERROR_INVALID_LEVEL, c.failedLevels);
        std::string lastLogon, passwordSet, expires;
        bool fullNameEnabled = false;
        std::vector<std::string> outOfStep;
        Sheet(
            "Engineers/jsmith",
            [&](HWND sheet) {
                // The first page is examined before moving to the third, because PageOf changes
                // the current page.
                fullNameEnabled = ::IsWindowEnabled(::GetDlgItem(PageOf(sheet, 0), IDC_NU_FULL_NAME)) != FALSE;
                outOfStep = FieldsOutOfStep(PageOf(sheet, 0));  // "&Full name:" greys with its field
                HWND page = PageOf(sheet, 2);
                lastLogon = WindowText(::GetDlgItem(page, IDC_UP_LAST_LOGON));
                passwordSet = WindowText(::GetDlgItem(page, IDC_UP_PASSWORD_SET));
                expires = WindowText(::GetDlgItem(page, IDC_UP_EXPIRES));
            },
            PSBTN_CANCEL);
        EXPECT_EQ(c.lastLogon, lastLogon);
        EXPECT_EQ(c.passwordSet, passwordSet);
        EXPECT_EQ(c.expires, expires);
        EXPECT_EQ(c.fullNameEnabled, fullNameEnabled);
        EXPECT_THAT(outOfStep, ElementsAre());
    }
}

TEST_F(UserSheetTest, AGroupsDescriptionAndMembersAreWrittenByKind) {
    // Each case swaps one member for another and names the calls expected for that kind of group:
    // Staff is local, Engineers global. The two cases touch different groups, so neither disturbs
    // the member list the other expects.
    struct Case {
        const char* path;
        std::vector<std::string> members;
        const char* add;
        const char* remove;
        const char* setCall;
        const char* addCall;
        const char* addDetail;
        const char* removeCall;
        const char* removeDetail;
    };
    const Case cases[] = {
        {"Staff", {"operator"}, "jsmith", "operator", "NetLocalGroupSetInfo", "NetLocalGroupAddMembers",
         "\\\\ALPHA Staff 3 jsmith", "NetLocalGroupDelMembers", "\\\\ALPHA Staff 3 operator"},
        {"Engineers", {"jsmith"}, "operator", "jsmith", "NetGroupSetInfo", "NetGroupAddUser",
         "\\\\ALPHA Engineers operator", "NetGroupDelUser", "\\\\ALPHA Engineers jsmith"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> members;
        Sheet(c.path, [&](HWND sheet) {
            HWND page = PageOf(sheet, 0);
            // Read before the edits below, so it holds the members as loaded.
            members = ListItems(::GetDlgItem(page, IDC_GP_MEMBERS));
            Type(page, IDC_GP_DESCRIPTION, "Renamed room");
            Pick(page, IDC_GP_ADD_CHOICES, IDC_GP_ADD, c.add, true);
            Pick(page, IDC_GP_MEMBERS, IDC_GP_REMOVE, c.remove, false);
        });
        EXPECT_EQ(c.members, members) << c.path;
        EXPECT_THAT(Details(c.setCall), ElementsAre(std::string("\\\\ALPHA ") + c.path + " 1002 Renamed room"));
        EXPECT_THAT(Details(c.addCall), ElementsAre(c.addDetail));
        EXPECT_THAT(Details(c.removeCall), ElementsAre(c.removeDetail));
        EXPECT_EQ(c.path, SelectedText());
        EXPECT_TRUE(net.OpenResources().empty());
    }
}

// A group whose members take more than one call is shown childless on the page; its Copy and
// its sheet read the members themselves, every batch of them, or say why they could not.
TEST_F(UserSheetTest, AGroupWhoseMembersTakeSeveralCallsIsReadWhole) {
    sim::Computer& alpha = *net.Find("ALPHA");
    sim::Group crowd{L"Crowd"}, throng{L"Throng"};
    const size_t many = 2000;  // more than one call of 64 KB holds
    for (size_t i = 0; i < many; ++i) {
        // "member" and four digits make 10 characters, 11 with the terminator; 2000 names never
        // need a fifth digit.
        wchar_t name[12];
        std::swprintf(name, 12, L"member%04zu", i);
        alpha.users.push_back({name});
        crowd.members.push_back({name});
        // The local group's members carry their domain, while the global group's are bare names.
        throng.members.push_back({std::wstring(L"OFFICE\\") + name});
    }
    alpha.globalGroups.push_back(crowd);
    alpha.localGroups.push_back(throng);
    // The groups were added behind the page's back, so it must read the machine again before they
    // can be selected.
    Command(ID_PAGE_REFRESH);
    for (const char* group : {"Crowd", "Throng"}) {
        SelectUserNode(group);
        EXPECT_EQ(nullptr, Page().Child(Page().Selection())) << group;
        net.ClearRecords();
        size_t copied = 0;
        OnNextDialog([&](HWND dialog) {
            // Adds 1 for each row that starts with a checked member, so the sum reaches 2000 only
            // if every member was both listed and checked.
            for (const std::string& row : CheckListRows(::GetDlgItem(dialog, IDC_NG_MEMBERS))) copied += row.rfind("[x] member", 0) == 0;
            ClickButton(dialog, IDCANCEL);
        });
        Command(ID_USER_COPY);
        EXPECT_EQ(many, copied) << group;
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses, not text.
        const std::string call = group == std::string("Crowd") ? "NetGroupGetUsers" : "NetLocalGroupGetMembers";
        // Counted before the sheet is opened, since Sheet clears the records. More than one call
        // shows that the Copy dialog went on past the first batch.
        EXPECT_GT(net.CallCount(call), 1) << group;
        size_t shown = 0;
        Sheet(group, [&](HWND sheet) { shown = ListItems(::GetDlgItem(PageOf(sheet, 0), IDC_GP_MEMBERS)).size(); }, PSBTN_CANCEL);
        EXPECT_EQ(many, shown) << group;
        // A later batch refused: the machine's text, and no dialog on half a list.
        net.Fail(call, ERROR_ACCESS_DENIED, 1, 1);
        SelectUserNode(group);
        net.ClearRecords();
        EXPECT_FALSE(OpensADialog(ID_USER_PROPERTIES)) << group;
        EXPECT_THAT(BoxTexts(),
                    ElementsAre("Unable to read the group " + std::string(group) + " on ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)))
            << group;
        EXPECT_TRUE(net.OpenResources().empty()) << group;
    }
}

TEST_F(UserSheetTest, WithoutAUserOrGroupOnlyABeep) {
    // This member of Staff is neither a user nor a group the sheets can show. The records are
    // cleared after the selection, so the empty call list means the command gave up without asking
    // the machine.
    SelectUserNode("Staff/Account Unknown");
    net.ClearRecords();
    Command(ID_USER_PROPERTIES);
    EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK)));
    EXPECT_TRUE(net.calls.empty());
}

}  // namespace
