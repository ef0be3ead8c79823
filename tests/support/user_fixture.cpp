/*
 * Fills a simulated domain controller with accounts, opens the Users page over it, and lets tests
 * select nodes, read the selection and probe for dialogs. The accounts go in before StartOn,
 * because the application starts over the network as it stands then. Selecting pumps the messages
 * and background reads, so a test can read the page straight afterwards. The free functions read
 * and tick check list rows through plain list view messages.
 */
#include "support/user_fixture.h"

#include "framework/error_text.h"
#include "framework/strings.h"
#include "pages/services/service_ctrl.h"
#include "pages/shares/share_ctrl.h"
#include "res/resource.h"

void AddAlphaAccounts(sim::Computer& alpha) {
    alpha.type = SV_TYPE_NT | SV_TYPE_DOMAIN_CTRL | SV_TYPE_SERVER;
    alpha.users = {{L"Administrator", L"", L"Built-in account for administering the computer/domain",
                    UF_SCRIPT | UF_NORMAL_ACCOUNT | UF_DONT_EXPIRE_PASSWD, true, true},
                   {L"Guest", L"", L"Built-in account for guest access to the computer/domain",
                    UF_SCRIPT | UF_NORMAL_ACCOUNT | UF_ACCOUNTDISABLE | UF_PASSWD_CANT_CHANGE, true},
                   {L"jsmith", L"John Smith", L"Engineering", UF_SCRIPT | UF_NORMAL_ACCOUNT, false, true},
                   {L"operator", L"Night Operator", L"Operations", UF_SCRIPT | UF_NORMAL_ACCOUNT, false, true}};
    alpha.globalGroups = {{L"None", {{L"Administrator"}, {L"Guest"}}, L"Ordinary users", true},
                          {L"Domain Users", {{L"Administrator"}, {L"jsmith"}, {L"operator"}}, L"All domain users", true},
                          {L"Engineers", {{L"jsmith"}}, L"Engineering staff"}};
    // A domain controller's accounts are the domain's: its local groups name them by the domain.
    alpha.accountDomain = L"OFFICE";
    // SALES\jsmith shares its short name with ALPHA's own jsmith, so a command that ignored the
    // domain would hit the wrong account. The deleted and unknown members give the tree nodes that
    // no command may act on.
    alpha.localGroups = {{L"Administrators", {{L"OFFICE\\Administrator"}, {L"SALES\\jsmith"}}, L"Administer the computer", true},
                         {L"Guests", {{L"OFFICE\\Guest"}}, L"Guest access", true},
                         {L"Staff",
                          {{L"OFFICE\\operator"}, {L"OFFICE\\old", SidTypeDeletedAccount}, {L"", SidTypeUnknown}},
                          L"Everyone on the floor"}};
}

void UserPageTest::SetUp() {
    BuildSmallNetwork(net);
    AddAlphaAccounts(*net.Find("ALPHA"));
    StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_USERS);
}

// A page other than Users or Shares is taken to be Services, so pass null as `select` for the
// rest.
void UserPageTest::ShowWith(UINT page, const char* select) {
    Command(page);
    if (!select) return;
    if (page == ID_PAGE_USERS) SelectUserNode(select);
    else if (page == ID_PAGE_SHARES) SelectRow(Host().Shares().Handle(), select);
    else SelectRow(Host().Services().Handle(), select);
}

// Descends one level for each part: "Staff/ALPHA\\operator" splits at index 5, finds "Staff" under
// the root, then "ALPHA\\operator" under that. Texts must match exactly, and the first matching
// sibling wins.
void UserPageTest::SelectUserNode(const std::string& path) {
    CUserCtrl& page = Page();
    HTREEITEM item = page.Root();
    size_t start = 0;
    if (path != "Users") {
        for (;;) {
            size_t slash = path.find('/', start);
            // Member names hold backslashes, never slashes.
            std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            HTREEITEM child = page.Child(item);
            while (child && fw::ToUtf8(page.Text(child)) != part) child = page.Sibling(child);
            // A failed ASSERT returns from this helper only; the calling test runs on with the
            // earlier selection.
            ASSERT_NE(nullptr, child) << path;
            item = child;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    page.Select(item);
    Pump();
}

std::string UserPageTest::SelectedText() {
    HTREEITEM item = Page().Selection();
    return item ? fw::ToUtf8(Page().Text(item)) : std::string();
}

bool UserPageTest::OpensADialog(UINT command) {
    bool opened = false;
    OnNextDialog([&](HWND dialog) {
        opened = true;
        ClickButton(dialog, IDCANCEL);
    });
    Command(command);
    // If no dialog opened, the action is still waiting. It refers to the local `opened` and would
    // cancel some later dialog, so it is dropped before returning.
    ForgetDialogActions();
    return opened;
}

std::string SystemText(DWORD code) { return fw::SystemErrorText(code) + "."; }

std::vector<std::string> CheckListRows(HWND list) {
    std::vector<std::string> rows;
    int n = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < n; ++row) {
        wchar_t text[1024] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 1024;
        ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        // In a list view with check boxes, state image 1 is the empty box and 2 the ticked one.
        UINT state = static_cast<UINT>(::SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
        rows.push_back(std::string((state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? "[x] " : "") +
                       fw::ToUtf8(text));
    }
    return rows;
}

void CheckListRow(HWND list, const std::string& text) {
    int row = FindListRow(list, text);
    if (row < 0) return;
    LVITEMA state{};
    // The mask limits the change to the check box; selection and focus stay as they were.
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = INDEXTOSTATEIMAGEMASK(2);
    ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}
