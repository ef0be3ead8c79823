// Names as machines really carry them, beside their look-alikes ("public" and "Ｐublic",
// "bob" and "ｂob", "Lukasz" and "Łukasz"): every command reaches exactly the object chosen
// and leaves its twin as it was, every control shows the machine's name as it is, and long
// DNS names are addressed whole.
#include "pages/services/service_ops.h"
#include "pages/shares/share_manage.h"
#include "res/resource.h"
#include "support/user_fixture.h"

#include <algorithm>

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Runs the application's commands against a simulated machine, TWINS, on which many names have a
// twin that differs by a full-width letter or an accent. FillTwins sets the machine up and
// Holdings turns its state into sorted lines of text. Rows of Case go through Run, which compares
// the lines before and after a command with the changes the row names, so a change to the twin
// fails too. Dialog steps are registered before the command, because the dialog runs inside it.
// The later tests check pages, clipboard, exports, addresses and field limits.
const char kTwinsPath[] = "Microsoft Windows Network/OFFICE/TWINS";

// Assigns whole lists, so calling it again undoes what earlier commands did to them; Arrange
// counts on that between cases. Values left out here take the defaults of the sim types, which the
// expected lines then show, such as 4294967295 for a share without a limit.
void FillTwins(sim::Computer& c) {
    c.type = SV_TYPE_NT | SV_TYPE_DOMAIN_CTRL | SV_TYPE_SERVER;
    c.shares = {{L"public", STYPE_DISKTREE, L"For everyone", L"C:\\PUBLIC", 5},
                {L"\uFF30ublic", STYPE_DISKTREE, L"The look-alike", L"C:\\PUBLIC2", 5},
                {L"\u5171\u4EAB", STYPE_DISKTREE, L"Shared", L"C:\\SHARED"},
                {L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", STYPE_DISKTREE, L"Greek", L"C:\\GREEK"}};
    // Both users are on the look-alike share from the same station, so their sessions can be told
    // apart by the user name alone.
    c.connections = {{L"\uFF30ublic", L"\uFF42ob", L"STATION1"}, {L"\uFF30ublic", L"bob", L"STATION1"}};
    c.files = {{7, L"C:\\PUBLIC2\\A.TXT", L"\uFF42ob", L"STATION1"}, {8, L"C:\\PUBLIC2\\B.TXT", L"bob", L"STATION1"}};
    c.users = {{L"bob", L"Bob One", L"First"},
               {L"\uFF42ob", L"Bob Two", L"Second"},
               {L"Lukasz", L"Lukasz Plain", L"Third"},
               {L"\u0141ukasz", L"\u0141ukasz Accent", L"Fourth"}};
    // Each bob is in the global group spelled in his own style, so mixing up either the user or
    // the group changes a line that the case does not name.
    c.globalGroups = {{L"Engineers", {{L"bob"}}, L"Plain"}, {L"\uFF25ngineers", {{L"\uFF42ob"}}, L"Full-width"}};
    c.localGroups = {{L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", {{L"TWINS\\bob"}, {L"TWINS\\\uFF42ob"}}, L"Accented"},
                     {L"\u0395\u03BB\u03BB\u03B1\u03B4\u03B1", {{L"TWINS\\Lukasz"}}, L"Unaccented"},
                     {L"Staff", {{L"TWINS\\Lukasz"}, {L"TWINS\\\u0141ukasz"}}, L"Floor"}};
    c.rights = {{L"TWINS\\bob", {L"SeBackupPrivilege"}}, {L"TWINS\\\uFF42ob", {L"SeBackupPrivilege"}}};
    // Twins start in the same state: both Spoolers running, both Alerters stopped, both Messengers
    // paused. A command sent to the wrong twin would therefore succeed as well, and show as a
    // change to the wrong line of Holdings.
    c.services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING},
                  {L"\uFF33pooler", L"Print Spooler (look-alike)", SERVICE_RUNNING},
                  {L"Alerter", L"Alerter", SERVICE_STOPPED},
                  {L"\uFF21lerter", L"Alerter (look-alike)", SERVICE_STOPPED},
                  {L"Messenger", L"Messenger", SERVICE_PAUSED},
                  {L"\uFF2Dessenger", L"Messenger (look-alike)", SERVICE_PAUSED},
                  {L"Dienst-\u00DCberwachung", L"\u00DCberwachung", SERVICE_STOPPED},
                  {L"Dienst-Uberwachung", L"Uberwachung", SERVICE_STOPPED},
                  {L"\u670D\u52A1", L"\u670D\u52A1\u7BA1\u7406", SERVICE_RUNNING}};
    c.processes = {{u"Idle", 0}, {u"System", 4}, {u"explorer", 100}, {u"\uFF45xplorer", 200}, {u"\u670D\u52A1", 300}};
}

// Everything the machine holds that a command may change, one line a thing, in UTF-8.
std::vector<std::string> Holdings(const sim::Computer& c) {
    std::vector<std::string> lines;
    // Members are joined in the order the group holds them, so an expected line must list them in
    // that order, with a newly added member last.
    auto members = [](const sim::Group& g) {
        std::string text;
        for (const sim::GroupMember& m : g.members) text += (text.empty() ? "" : ", ") + U8(m.name);
        return text;
    };
    for (const sim::Share& s : c.shares) {
        // maxUses is printed unsigned, so an unlimited share reads 4294967295, the DWORD value of
        // -1.
        lines.push_back("share " + U8(s.name) + " | " + U8(s.remark) + " | " + U8(s.path) + " | " + std::to_string(s.maxUses));
    }
    for (const sim::Connection& x : c.connections) lines.push_back("connection " + U8(x.share) + " | " + U8(x.user));
    for (const sim::OpenFile& f : c.files) lines.push_back("file " + std::to_string(f.id) + " | " + U8(f.user));
    for (const sim::User& u : c.users) {
        lines.push_back("user " + U8(u.name) + " | " + U8(u.fullName) + " | " + U8(u.comment) + " | " +
                        std::to_string(u.flags));
    }
    for (const sim::Group& g : c.globalGroups) lines.push_back("global " + U8(g.name) + " | " + U8(g.comment) + " | " + members(g));
    for (const sim::Group& g : c.localGroups) lines.push_back("local " + U8(g.name) + " | " + U8(g.comment) + " | " + members(g));
    // One line for each right, so an account that loses its last right leaves no line at all.
    for (const auto& [account, rights] : c.rights) {
        for (const std::wstring& right : rights) lines.push_back("right " + U8(account) + " | " + U8(right));
    }
    for (const sim::Service& s : c.services) {
        // The state is the number of the Windows service API: 1 stopped, 4 running, 7 paused. The
        // expected lines of the service cases use these numbers.
        lines.push_back("service " + U8(s.name) + " | " + U8(s.display) + " | " + std::to_string(s.state) + " | " +
                        U8(s.config.account) + " | " + U8(s.config.description));
    }
    for (const perf::ProcessSample& p : c.processes) lines.push_back("process " + U8(std::wstring(p.name.begin(), p.name.end())) + " | " + std::to_string(p.id));
    // Sorting makes the result independent of the order in which the machine keeps its things; Run
    // sorts its expected lines the same way.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Types into a dialog's field as the user would: the dialog hears of the change.
void Type(HWND dialog, int id, const std::string& text) {
    // WM_SETTEXT is not held to the edit control's text limit, so this can put in more than a user
    // could type; the test of over-long texts depends on that. A multi-line edit control sends no
    // EN_CHANGE for it, hence the notification by hand.
    HWND field = ::GetDlgItem(dialog, id);
    ::SetWindowTextW(field, W(text).c_str());
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(field));
}

// Sends the dialog the notification that a button would send and leaves the button itself as it
// is. A radio button is not checked by this, so callers use CheckRadioButton first.
void Click(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Selects the entry of a list box or combo box whose text is exactly `text`, as a click would.
void Choose(HWND dialog, int id, const std::string& text) {
    // Setting the selection by message sends no notification, so after a match the dialog is sent
    // LBN_SELCHANGE or CBN_SELCHANGE by hand; otherwise it would not hear of the choice.
    HWND control = ::GetDlgItem(dialog, id);
    wchar_t kind[32] = {};
    ::GetClassNameW(control, kind, 32);
    const bool combo = std::wstring(kind) == L"ComboBox";
    const LRESULT n = ::SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // CB_GETLBTEXT and LB_GETTEXT take no buffer size, so the buffer must hold the longest
        // entry and its terminating null.
        wchar_t item[600] = {};
        ::SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
        // Compares unit by unit. The controls' own find messages, such as LB_FINDSTRINGEXACT,
        // ignore case, and a search that folds characters could stop at the twin.
        if (W(text) == item) {
            ::SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, i, 0);
            ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(control));
            return;
        }
    }
    // The test fails here, but the steps that follow still run, with the old selection.
    ADD_FAILURE() << "no entry " << text;
}

// Sends list box messages, so it is for list boxes only; the entries come back in the order shown,
// which the callers compare as well.
std::vector<std::string> Entries(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    std::vector<std::string> entries;
    for (LRESULT i = 0, n = ::SendMessageW(control, LB_GETCOUNT, 0, 0); i < n; ++i) {
        wchar_t item[600] = {};
        ::SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
        entries.push_back(U8(item));
    }
    return entries;
}

// The node of a tree at the path of texts ("ｂob from STATION1/C:\\A.TXT"), read with TVM_GETITEMW.
HTREEITEM FindNode(HWND tree, const std::string& path) {
    // Takes one part of the path at a time: the text before the first slash is looked for among
    // the roots, the next part among the children of the node found, and so on.
    HTREEITEM item = TreeView_GetRoot(tree);
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        // A slash ends a part, so a node whose own text holds a slash cannot be named.
        // Backslashes, as in C:\PUBLIC2\A.TXT, are ordinary characters.
        std::wstring part = W(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        for (; item; item = TreeView_GetNextSibling(tree, item)) {
            wchar_t text[600] = {};
            TVITEMW tvi{};
            tvi.mask = TVIF_TEXT;
            tvi.hItem = item;
            tvi.pszText = text;
            tvi.cchTextMax = 600;
            ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
            if (part == text) break;
        }
        if (!item || slash == std::string::npos) return item;
        // A node without children gives null here; the next round then skips the search and
        // returns null, as for a text that is not found.
        item = TreeView_GetChild(tree, item);
        start = slash + 1;
    }
}

// A property sheet makes a page's window when the page is first selected, so the selection must
// come before the handle is asked for. The controls are children of that page, not of the sheet.
HWND SheetPage(HWND sheet, int index) {
    ::SendMessageW(sheet, PSM_SETCURSEL, index, 0);
    return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Takes a PSBTN_ value, not a control id. PSBTN_OK closes the sheet unless a page refuses, while
// PSBTN_APPLYNOW leaves it open for further steps.
void Press(HWND sheet, int button) { ::SendMessageW(sheet, PSM_PRESSBUTTON, button, 0); }

// Starts the application on TWINS with the Shares page on show; the tests that only read names
// back use it directly.
class ExactNamesTest : public UserPageTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        // The computer has to be in two places: in the domain's list, from which the tree gets its
        // name, and in the net, which holds its contents. Both must be ready before StartOn
        // selects its node.
        net.providers[0].domains[0].computers.push_back(L"TWINS");
        FillTwins(net.AddComputer(L"TWINS"));
        net.hasShareLibrary = true;
        net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };
        StartOn(kTwinsPath, ID_PAGE_SHARES);
    }
    sim::Computer& Twins() { return *net.Find(L"TWINS"); }
    // The place of a command in this array is the place of its page in m_pPages: ID_PAGE_USERS is
    // third, so index 2. The two orders must stay the same, and the argument must be one of the
    // five. Callers put the page on show first, as its window is made then.
    HWND PageWindow(UINT page) {
        const UINT pages[] = {ID_PAGE_INFO, ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES};
        return Host().m_pPages[std::find(std::begin(pages), std::end(pages), page) - std::begin(pages)]->Handle();
    }
    // The calls that reached the machine, as "name detail".
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        // The cases look for whole lines, such as "NetUserDel \\TWINS bob", so the arguments must
        // match to the last character, including a trailing space where the last argument is
        // empty.
        for (const sim::Call& call : net.calls) lines.push_back(call.name + " " + call.detail);
        return lines;
    }
};

// What a command reaches, and what it shows on the way.
struct Case {
    const char* what;
    UINT page;
    std::string target;  // a row of the page, or a node's path on the Users page
    UINT command;
    // What the user does in the dialog or sheet that opens; the questions are answered Yes.
    std::function<void(HWND)> steps;
    std::vector<std::string> calls;  // some of the calls that carry the name, as "name detail"
    // A thing that changes is in both, its old line in gone and its new one in came. A thing that
    // must be left alone is in neither, and Run then expects its line unchanged.
    std::vector<std::string> gone, came;  // the lines of Holdings that the command changes
    // Empty means that the messages are not looked at, not that there must be none.
    std::string firstBox;                 // the first message, when the command asks
};

// Adds the two halves of a table-driven test: Arrange gives a fresh machine and selection, and Run
// carries out the command and compares. The test of field limits uses Arrange alone, with checks
// of its own.
class ExactNamesCommandsTest : public ExactNamesTest {
public:
    // The machine as FillTwins makes it, on show on `page` with `target` selected.
    void Arrange(UINT page, const std::string& target) {
        // The order matters: refill the machine, choose the page, then read it again. A page that
        // has loaded keeps its rows when it is merely chosen again, so without the refresh it
        // would show what the previous case left.
        FillTwins(Twins());
        Command(page);
        Command(ID_PAGE_REFRESH);
        // On the Users page the target is a path such as Engineers/bob; on the others it is the
        // name in a row.
        if (page == ID_PAGE_USERS) {
            SelectUserNode(target);
        } else {
            SelectRow(PageWindow(page), target);
        }
    }

    void Run(const Case& c) {
        Arrange(c.page, c.target);
        const std::vector<std::string> before = Holdings(Twins());
        net.ClearRecords();
        // Up to four questions find a Yes waiting. What is left over is cleared after the command,
        // so that it cannot answer a question of the next case.
        for (int i = 0; i < 4; ++i) net.answers.push_back(IDYES);
        bool opened = false;
        if (c.steps) {
            // Registered before the command, which returns only once the dialog is closed. The
            // action runs inside that call, so the locals it captures by reference are still
            // alive.
            OnNextDialog([&](HWND dialog) {
                opened = true;
                c.steps(dialog);
                // Closes a dialog that the steps left open, without which the command would not
                // return. Steps that end with OK may have destroyed the window already, hence the
                // check.
                if (::IsWindow(dialog)) ClickButton(dialog, IDCANCEL);
            });
        }
        Command(c.command);
        // Drops an action whose dialog never came, so that it cannot fire on the dialog of a later
        // case.
        ForgetDialogActions();
        net.answers.clear();
        // A case with steps must have opened its dialog, or the checks inside the steps would have
        // been skipped in silence.
        EXPECT_EQ(c.steps != nullptr, opened) << c.what;

        // The expected state is the old one less gone plus came. When a group is renamed, one line
        // leaves and one arrives, and the line of its twin must still be there.
        std::vector<std::string> expected = before;
        for (const std::string& line : c.gone) {
            auto it = std::find(expected.begin(), expected.end(), line);
            // A line in gone that the machine never had is a mistake in the case itself, so it is
            // reported on its own.
            if (it == expected.end()) {
                ADD_FAILURE() << c.what << ": not on the machine before: " << line;
            } else {
                expected.erase(it);
            }
        }
        expected.insert(expected.end(), c.came.begin(), c.came.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, Holdings(Twins())) << c.what;
        for (const std::string& call : c.calls) EXPECT_THAT(Calls(), Contains(call)) << c.what;
        if (!c.firstBox.empty()) {
            // ASSERT leaves Run at once, so messageBoxes[0] is not read when there is none; the
            // loop in the test goes on with the next case.
            ASSERT_FALSE(net.messageBoxes.empty()) << c.what;
            EXPECT_EQ(c.firstBox, net.messageBoxes[0].text) << c.what;
        }
        // What the command opened on the machine must be closed again by the time it returns.
        EXPECT_TRUE(net.OpenResources().empty()) << c.what << ::testing::PrintToString(net.OpenResources());
    }
};

// The flags of a simulated user as Holdings prints them: UF_SCRIPT is 1 and UF_NORMAL_ACCOUNT is
// 512, which gives "513".
const std::string kDigits = std::to_string(UF_SCRIPT | UF_NORMAL_ACCOUNT);

TEST_F(ExactNamesCommandsTest, SharesCommandsReachTheChosenShareOnly) {
    const Case cases[] = {
        {"Stop Sharing", ID_PAGE_SHARES, "\uFF30ublic", ID_STOP_SHARING, nullptr,
         {"NetShareGetInfo \\\\TWINS \uFF30ublic 502", "NetShareDel \\\\TWINS \uFF30ublic 0"},
         {"share \uFF30ublic | The look-alike | C:\\PUBLIC2 | 5"}, {},
         "There are one or more than one users connected to share \uFF30ublic on TWINS\n"
         "Removing share may result in loss of data\nDo you want to continue ?"},
        {"Stop Sharing a share no code page holds", ID_PAGE_SHARES, "\u5171\u4EAB", ID_STOP_SHARING, nullptr,
         {"NetShareDel \\\\TWINS \u5171\u4EAB 0"}, {"share \u5171\u4EAB | Shared | C:\\SHARED | 4294967295"}, {},
         "Do you want to remove share \u5171\u4EAB on TWINS ?"},
        {"Remove Share in the share's sheet", ID_PAGE_SHARES, "\uFF30ublic", ID_SHARE_PROPERTIES,
         [](HWND sheet) {
             HWND page = SheetPage(sheet, 0);
             EXPECT_EQ("Share - \uFF30ublic", AppTest::WindowText(sheet));
             EXPECT_EQ("\uFF30ublic on TWINS", AppTest::WindowText(::GetDlgItem(page, IDC_SHARE_TITLE)));
             EXPECT_EQ("The look-alike", AppTest::WindowText(::GetDlgItem(page, IDC_REMARKS)));
             Click(page, IDC_REMOVE_SHARE);
         },
         {"NetShareGetInfo \\\\TWINS \uFF30ublic 502", "NetShareDel \\\\TWINS \uFF30ublic 0"},
         {"share \uFF30ublic | The look-alike | C:\\PUBLIC2 | 5"}, {}, ""},
        {"Manage Shares changes the remark", ID_PAGE_SHARES, "public", ID_MANAGE_SHARES,
         [](HWND dialog) {
             // The page has public selected, and the twin is chosen in the dialog, so the change
             // has to follow the dialog's list and not the row on the page.
             Choose(dialog, IDC_SM_LIST, "\uFF30ublic");
             EXPECT_EQ("\uFF30ublic", AppTest::WindowText(::GetDlgItem(dialog, IDC_SM_NAME)));
             Type(dialog, IDC_SM_REMARK, "\u5171\u4EAB remark");
             Click(dialog, IDC_SM_APPLY);
         },
         {"NetShareGetInfo \\\\TWINS \uFF30ublic 2", "NetShareSetInfo \\\\TWINS \uFF30ublic 1004"},
         {"share \uFF30ublic | The look-alike | C:\\PUBLIC2 | 5"}, {"share \uFF30ublic | \u5171\u4EAB remark | C:\\PUBLIC2 | 5"}, ""},
        {"Manage Shares creates the look-alike of a share", ID_PAGE_SHARES, "public", ID_MANAGE_SHARES,
         [](HWND dialog) {
             // The machine already has this name with an accent. Creating it must add a second
             // share and leave the accented one, so the case has nothing in gone.
             Type(dialog, IDC_SM_NAME, "\u0395\u03BB\u03BB\u03B1\u03B4\u03B1");
             Type(dialog, IDC_SM_PATH, "D:\\\u0395\u039B\u039B\u0391\u0394\u0391");
             Type(dialog, IDC_SM_REMARK, "No accent");
             Click(dialog, IDC_SM_CREATE);
         },
         {}, {}, {"share \u0395\u03BB\u03BB\u03B1\u03B4\u03B1 | No accent | D:\\\u0395\u039B\u039B\u0391\u0394\u0391 | 4294967295"}, ""},
        {"Close a file", ID_PAGE_SHARES, "\uFF30ublic", ID_SHARE_CONNECTIONS,
         [](HWND sheet) {
             HWND page = SheetPage(sheet, 1);
             HWND tree = ::GetDlgItem(page, IDC_CONNECTION_TREE);
             // Each session has the files of its own user below it: file 8 under bob, file 7 under
             // the look-alike.
             EXPECT_THAT(AppTest::TreeLines(tree), ElementsAre("bob from STATION1", "  C:\\PUBLIC2\\B.TXT",
                                                               "\uFF42ob from STATION1", "  C:\\PUBLIC2\\A.TXT"));
             // With a file node selected, the button closes that file alone: file 7 goes, while
             // the connection of the same user stays.
             TreeView_SelectItem(tree, FindNode(tree, "\uFF42ob from STATION1/C:\\PUBLIC2\\A.TXT"));
             Click(page, IDC_DISCONNECT);
         },
         {"NetFileEnum \\\\TWINS C:\\PUBLIC2 \uFF42ob 3 4294967295", "NetFileClose \\\\TWINS 7"}, {"file 7 | \uFF42ob"}, {},
         "Do you want to close C:\\PUBLIC2\\A.TXT being used by \uFF42ob\nThis may result in loss of data"},
        {"End a session", ID_PAGE_SHARES, "\uFF30ublic", ID_SHARE_CONNECTIONS,
         [](HWND sheet) {
             HWND page = SheetPage(sheet, 1);
             HWND tree = ::GetDlgItem(page, IDC_CONNECTION_TREE);
             // With the session node selected, the same button ends the session, so the connection
             // goes as well as file 7.
             TreeView_SelectItem(tree, FindNode(tree, "\uFF42ob from STATION1"));
             Click(page, IDC_DISCONNECT);
             // The sheet is still open, and its tree must already have dropped the session while
             // keeping bob's.
             EXPECT_THAT(AppTest::TreeLines(tree), ElementsAre("bob from STATION1", "  C:\\PUBLIC2\\B.TXT"));
         },
         {"NetSessionDel \\\\TWINS \\\\STATION1 \uFF42ob"}, {"connection \uFF30ublic | \uFF42ob", "file 7 | \uFF42ob"}, {},
         "Are you sure you want to disconnect \uFF42ob from all connected resources\nThis may result in loss of data"},
        {"Map Network Drive", ID_PAGE_SHARES, "\uFF30ublic", ID_MAP_DRIVE, nullptr,
         {"WNetConnectionDialog1W " + std::to_string(sizeof(CONNECTDLGSTRUCTA)) + " \\\\TWINS\\\uFF30ublic 2 1 0 19"}, {}, {}, ""},
    };
    for (const Case& c : cases) Run(c);
}

// Each state command finds its service in a state it can leave: start goes from 1 to 4, stop from
// 4 to 1, pause from 4 to 7 and continue from 7 to 4.
TEST_F(ExactNamesCommandsTest, ServiceCommandsReachTheChosenServiceOnly) {
    // Gives the access mask in decimal, as the recorded OpenServiceW call ends, so a case also
    // fails when the service is opened with more or fewer rights than expected.
    const auto rights = [](DWORD access) { return " " + std::to_string(access); };
    const Case cases[] = {
        {"start", ID_PAGE_SERVICES, "\uFF21lerter", ID_SERVICE_START, nullptr, {"OpenServiceW \uFF21lerter" + rights(kStartRights)},
         {"service \uFF21lerter | Alerter (look-alike) | 1 | LocalSystem | "},
         {"service \uFF21lerter | Alerter (look-alike) | 4 | LocalSystem | "}, "Operation completed successfully"},
        {"stop", ID_PAGE_SERVICES, "\uFF33pooler", ID_SERVICE_STOP, nullptr, {"OpenServiceW \uFF33pooler" + rights(kStopRights)},
         {"service \uFF33pooler | Print Spooler (look-alike) | 4 | LocalSystem | "},
         {"service \uFF33pooler | Print Spooler (look-alike) | 1 | LocalSystem | "}, "Operation completed successfully"},
        {"pause", ID_PAGE_SERVICES, "\u670D\u52A1", ID_SERVICE_PAUSE, nullptr, {"OpenServiceW \u670D\u52A1" + rights(kPauseContinueRights)},
         {"service \u670D\u52A1 | \u670D\u52A1\u7BA1\u7406 | 4 | LocalSystem | "},
         {"service \u670D\u52A1 | \u670D\u52A1\u7BA1\u7406 | 7 | LocalSystem | "}, "Operation completed successfully"},
        {"continue", ID_PAGE_SERVICES, "\uFF2Dessenger", ID_SERVICE_CONTINUE, nullptr, {"OpenServiceW \uFF2Dessenger" + rights(kPauseContinueRights)},
         {"service \uFF2Dessenger | Messenger (look-alike) | 7 | LocalSystem | "},
         {"service \uFF2Dessenger | Messenger (look-alike) | 4 | LocalSystem | "}, "Operation completed successfully"},
        {"remove", ID_PAGE_SERVICES, "Dienst-\u00DCberwachung", ID_SERVICE_REMOVE, nullptr,
         {"OpenServiceW Dienst-\u00DCberwachung" + rights(kRemoveRights)}, {"service Dienst-\u00DCberwachung | \u00DCberwachung | 1 | LocalSystem | "},
         {}, "Are you sure you want to remove service Dienst-\u00DCberwachung on TWINS ?"},
        {"the service's sheet", ID_PAGE_SERVICES, "\uFF33pooler", ID_SERVICE_PROPERTIES,
         [](HWND sheet) {
             EXPECT_EQ("Service - \uFF33pooler", AppTest::WindowText(sheet));
             HWND general = SheetPage(sheet, 0);
             EXPECT_EQ("\uFF33pooler", AppTest::WindowText(::GetDlgItem(general, IDC_SVC_NAME)));
             // Still unsaved when the second page is opened; the one OK at the end has to write
             // the changes of both pages.
             Type(general, IDC_SVC_DESCRIPTION, "Druckt \u00FCberall");
             HWND logOn = SheetPage(sheet, 1);
             ::CheckRadioButton(logOn, IDC_SVC_LOCALSYSTEM, IDC_SVC_THISACCOUNT, IDC_SVC_THISACCOUNT);
             Click(logOn, IDC_SVC_THISACCOUNT);
             // The account has a look-alike too, so the right to log on as a service must go to
             // the full-width name and not to bob.
             Type(logOn, IDC_SVC_ACCOUNT, "TWINS\\\uFF42ob");
             Type(logOn, IDC_SVC_PASSWORD, "p\u00E4ss");
             Type(logOn, IDC_SVC_CONFIRM, "p\u00E4ss");
             Press(sheet, PSBTN_OK);
         },
         {"OpenServiceW \uFF33pooler " + std::to_string(SERVICE_CHANGE_CONFIG),
          "ChangeServiceConfig2W 1 Druckt \u00FCberall", "LsaAddAccountRights TWINS\\\uFF42ob SeServiceLogonRight"},
         {"service \uFF33pooler | Print Spooler (look-alike) | 4 | LocalSystem | "},
         // The account it logs on as may now log on as a service: the exact one, not its look-alike.
         {"service \uFF33pooler | Print Spooler (look-alike) | 4 | TWINS\\\uFF42ob | Druckt \u00FCberall",
          "right TWINS\\\uFF42ob | SeServiceLogonRight"},
         "The account TWINS\\\uFF42ob has been granted the Log On As A Service right."},
        {"Install beside its look-alike", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_INSTALL,
         [](HWND dialog) {
             EXPECT_EQ("Install Service on TWINS", AppTest::WindowText(dialog));
             Type(dialog, IDC_SVC_NAME, "\uFF33pooler2");
             Type(dialog, IDC_SVC_DISPLAY, "\u0394\u03B9\u03B1\u03C7\u03B5\u03AF\u03C1\u03B9\u03C3\u03B7");
             Type(dialog, IDC_SVC_PATH, "C:\\\u670D\u52A1\\run.exe");
             HWND list = ::GetDlgItem(dialog, IDC_INS_DEPENDENCIES);
             // LB_SETSEL is for lists that take several selections; Choose sends LB_SETCURSEL,
             // which works on single-selection lists only.
             for (int i = 0, n = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)); i < n; ++i) {
                 wchar_t item[300] = {};
                 ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
                 // Spooler is in the same list. The exact comparison picks its twin, which the
                 // expected CreateServiceW line shows as the dependency.
                 if (std::wstring(item) == L"\uFF33pooler") ::SendMessageW(list, LB_SETSEL, TRUE, i);
             }
             ClickButton(dialog, IDOK);
         },
         {"CreateServiceW \uFF33pooler2 \u0394\u03B9\u03B1\u03C7\u03B5\u03AF\u03C1\u03B9\u03C3\u03B7 " +
          std::to_string(SERVICE_CHANGE_CONFIG) + " 16 3 1 C:\\\u670D\u52A1\\run.exe (none) \uFF33pooler (none) (none)"},
         {}, {"service \uFF33pooler2 | \u0394\u03B9\u03B1\u03C7\u03B5\u03AF\u03C1\u03B9\u03C3\u03B7 | 1 | LocalSystem | "}, ""},
        {"Kill", ID_PAGE_PROCESSES, "\uFF45xplorer.exe", ID_PROCESS_KILL, nullptr,
         {"ManagementExecMethod TWINS Win32_Process.Handle=\"200\" Terminate Reason=1"}, {"process \uFF45xplorer | 200"}, {},
         "Do you want to end process \uFF45xplorer.exe (200) on TWINS?"},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(ExactNamesCommandsTest, AccountCommandsReachTheChosenAccountOnly) {
    const char kB[] = "\uFF42ob";                   // ｂob
    const char kL[] = "\u0141ukasz";                // Łukasz
    const char kE[] = "\uFF25ngineers";             // Ｅngineers
    const char kG[] = "\u0395\u03BB\u03BB\u03AC\u03B4\u03B1";  // Ελλάδα
    const char kG2[] = "\u0395\u03BB\u03BB\u03B1\u03B4\u03B1"; // Ελλαδα
    const std::string s(kB), l(kL), e(kE), g(kG), g2(kG2);
    // These are lines of Holdings just after FillTwins, for use in gone and as the start of lines
    // in came, so an edit of FillTwins has to be made here too.
    const std::string userB = "user " + s + " | Bob Two | Second | " + kDigits;
    const std::string userL = "user " + l + " | " + l + " Accent | Fourth | " + kDigits;
    const std::string globalE = "global " + e + " | Full-width | " + s;
    const std::string localG = "local " + g + " | Accented | TWINS\\bob, TWINS\\" + s;
    const std::string staff = "local Staff | Floor | TWINS\\Lukasz, TWINS\\" + l;
    const std::string rightB = "right TWINS\\" + s + " | SeBackupPrivilege";
    // Returns the steps of a rename. The name is captured by value because the steps run later,
    // when the text passed in may be gone.
    auto rename = [](const std::string& to) {
        return [to](HWND dialog) {
            Type(dialog, IDC_RENAME_NAME, to);
            ClickButton(dialog, IDOK);
        };
    };
    // Deleting or renaming a user changes the lines of its groups too; a group left without
    // members ends in an empty list. The right of the look-alike bob stays under its old name in
    // both cases, because the simulated machine keeps it, so no right line is in gone.
    const Case cases[] = {
        {"Delete a user", ID_PAGE_USERS, e + "/" + s, ID_USER_DELETE, nullptr, {"NetUserDel \\\\TWINS " + s},
         {userB, globalE, localG}, {"global " + e + " | Full-width | ", "local " + g + " | Accented | TWINS\\bob"},
         "Do you want to delete the user " + s + " on TWINS?"},
        {"Delete a user through a local group", ID_PAGE_USERS, "Staff/TWINS\\" + l, ID_USER_DELETE, nullptr,
         {"NetUserDel \\\\TWINS " + l}, {userL, staff}, {"local Staff | Floor | TWINS\\Lukasz"},
         "Do you want to delete the user " + l + " on TWINS?"},
        {"Delete a global group", ID_PAGE_USERS, e, ID_USER_DELETE, nullptr, {"NetGroupDel \\\\TWINS " + e}, {globalE}, {},
         "Do you want to delete the group " + e + " on TWINS?"},
        {"Delete a local group", ID_PAGE_USERS, g2, ID_USER_DELETE, nullptr, {"NetLocalGroupDel \\\\TWINS " + g2},
         {"local " + g2 + " | Unaccented | TWINS\\Lukasz"}, {}, "Do you want to delete the group " + g2 + " on TWINS?"},
        {"Rename a user", ID_PAGE_USERS, e + "/" + s, ID_USER_RENAME,
         [&](HWND dialog) {
             EXPECT_EQ(s, AppTest::WindowText(::GetDlgItem(dialog, IDC_RENAME_NAME)));
             // The new name has 3 + 1 + 6 = 10 characters, within the 20 that this dialog takes.
             rename(s + "-" + l)(dialog);
         },
         {"NetUserSetInfo \\\\TWINS " + s + " 0 " + s + "-" + l},
         {userB, globalE, localG},
         {"user " + s + "-" + l + " | Bob Two | Second | " + kDigits, "global " + e + " | Full-width | " + s + "-" + l,
          "local " + g + " | Accented | TWINS\\bob, TWINS\\" + s + "-" + l},
         ""},
        {"Rename a group", ID_PAGE_USERS, e, ID_USER_RENAME, rename(e + "-2"), {"NetGroupSetInfo \\\\TWINS " + e + " 0 " + e + "-2"},
         {globalE}, {"global " + e + "-2 | Full-width | " + s}, ""},
        {"A user's sheet", ID_PAGE_USERS, "Staff/TWINS\\" + l, ID_USER_PROPERTIES,
         [&](HWND sheet) {
             EXPECT_EQ(l + " Properties", AppTest::WindowText(sheet));
             HWND general = SheetPage(sheet, 0);
             EXPECT_EQ(l, AppTest::WindowText(::GetDlgItem(general, IDC_UP_NAME)));
             EXPECT_EQ(l + " Accent", AppTest::WindowText(::GetDlgItem(general, IDC_NU_FULL_NAME)));
             Type(general, IDC_NU_FULL_NAME, l + " Nowak");
             HWND memberOf = SheetPage(sheet, 1);
             // Plain Lukasz is in Staff and in a Greek group, his twin in Staff alone. A second
             // entry here would mean that the wrong user's groups were read.
             EXPECT_THAT(Entries(memberOf, IDC_UP_GROUPS), ElementsAre("Staff"));
             Choose(memberOf, IDC_UP_ADD_CHOICES, g);
             Click(memberOf, IDC_UP_ADD);
             Press(sheet, PSBTN_OK);
         },
         {"NetUserSetInfo \\\\TWINS " + l + " 1011 " + l + " Nowak", "NetLocalGroupAddMembers \\\\TWINS " + g + " 3 " + l},
         {userL, localG}, {"user " + l + " | " + l + " Nowak | Fourth | " + kDigits, localG + ", TWINS\\" + l}, ""},
        {"A user's groups", ID_PAGE_USERS, e + "/" + s, ID_USER_PROPERTIES,
         [&](HWND sheet) {
             HWND memberOf = SheetPage(sheet, 1);
             EXPECT_THAT(Entries(memberOf, IDC_UP_GROUPS), ElementsAre(e, g));
             Choose(memberOf, IDC_UP_GROUPS, e);
             Click(memberOf, IDC_UP_REMOVE);
             // Leaving a global group and joining a local one take different calls, so this one
             // sheet covers both.
             Choose(memberOf, IDC_UP_ADD_CHOICES, g2);
             Click(memberOf, IDC_UP_ADD);
             Press(sheet, PSBTN_OK);
         },
         {"NetGroupDelUser \\\\TWINS " + e + " " + s, "NetLocalGroupAddMembers \\\\TWINS " + g2 + " 3 " + s},
         {globalE, "local " + g2 + " | Unaccented | TWINS\\Lukasz"},
         {"global " + e + " | Full-width | ", "local " + g2 + " | Unaccented | TWINS\\Lukasz, TWINS\\" + s}, ""},
        {"A global group's sheet", ID_PAGE_USERS, e, ID_USER_PROPERTIES,
         [&](HWND sheet) {
             HWND page = SheetPage(sheet, 0);
             EXPECT_EQ(e, AppTest::WindowText(::GetDlgItem(page, IDC_GP_NAME)));
             // One member is added and the other removed in the same sheet, so the group ends with
             // the new member alone.
             Choose(page, IDC_GP_ADD_CHOICES, l);
             Click(page, IDC_GP_ADD);
             Choose(page, IDC_GP_MEMBERS, s);
             Click(page, IDC_GP_REMOVE);
             Press(sheet, PSBTN_OK);
         },
         {"NetGroupAddUser \\\\TWINS " + e + " " + l, "NetGroupDelUser \\\\TWINS " + e + " " + s}, {globalE},
         {"global " + e + " | Full-width | " + l}, ""},
        {"A local group's sheet", ID_PAGE_USERS, g, ID_USER_PROPERTIES,
         [&](HWND sheet) {
             HWND page = SheetPage(sheet, 0);
             EXPECT_EQ(g, AppTest::WindowText(::GetDlgItem(page, IDC_GP_NAME)));
             // The sheet shows the members without TWINS\, although the machine holds them with
             // it, so Choose needs the short form.
             EXPECT_THAT(Entries(page, IDC_GP_MEMBERS), ElementsAre("bob", s));
             Choose(page, IDC_GP_MEMBERS, s);
             Click(page, IDC_GP_REMOVE);
             Type(page, IDC_GP_DESCRIPTION, "\u03A4\u03CC\u03BD\u03BF\u03C2");
             Press(sheet, PSBTN_OK);
         },
         {"NetLocalGroupDelMembers \\\\TWINS " + g + " 3 " + s, "NetLocalGroupSetInfo \\\\TWINS " + g + " 1002 \u03A4\u03CC\u03BD\u03BF\u03C2"},
         {localG}, {"local " + g + " | \u03A4\u03CC\u03BD\u03BF\u03C2 | TWINS\\bob"}, ""},
        {"New User", ID_PAGE_USERS, "Users", ID_USER_NEW,
         [&](HWND dialog) {
             Type(dialog, IDC_NU_NAME, l + "-Test");
             Type(dialog, IDC_NU_FULL_NAME, l + " Test");
             Type(dialog, IDC_NU_PASSWORD, "h\u00E4sl\u00F6");
             Type(dialog, IDC_NU_CONFIRM, "h\u00E4sl\u00F6");
             CheckListRow(::GetDlgItem(dialog, IDC_NU_GROUPS), g);
             ClickButton(dialog, IDOK);
         },
         {"NetUserAdd \\\\TWINS 1 " + l + "-Test 1 " + kDigits + " ", "NetLocalGroupAddMembers \\\\TWINS " + g + " 3 " + l + "-Test"},
         {localG}, {"user " + l + "-Test | " + l + " Test |  | " + kDigits, localG + ", TWINS\\" + l + "-Test"}, ""},
        {"Copy of a user", ID_PAGE_USERS, e + "/" + s, ID_USER_COPY,
         [&](HWND dialog) {
             EXPECT_EQ("Copy of " + s + " on TWINS", AppTest::WindowText(dialog));
             // All five groups are offered, and the marks are on those of the user being copied,
             // not on their twins.
             EXPECT_THAT(CheckListRows(::GetDlgItem(dialog, IDC_NU_GROUPS)),
                         ElementsAre("Engineers", "[x] " + e, "Staff", g2, "[x] " + g));
             // The name is the one thing typed. The copy takes over the comment and the groups but
             // not the full name, which is empty in the expected line.
             Type(dialog, IDC_NU_NAME, s + "2");
             ClickButton(dialog, IDOK);
         },
         {"NetGroupAddUser \\\\TWINS " + e + " " + s + "2", "NetLocalGroupAddMembers \\\\TWINS " + g + " 3 " + s + "2"},
         {globalE, localG},
         {"user " + s + "2 |  | Second | " + kDigits, globalE + ", " + s + "2", localG + ", TWINS\\" + s + "2"}, ""},
        {"New Group with members", ID_PAGE_USERS, "Users", ID_GROUP_NEW,
         [&](HWND dialog) {
             ::CheckRadioButton(dialog, IDC_NG_GLOBAL, IDC_NG_LOCAL, IDC_NG_LOCAL);
             Type(dialog, IDC_NG_NAME, g + "-3");
             CheckListRow(::GetDlgItem(dialog, IDC_NG_MEMBERS), s);
             ClickButton(dialog, IDOK);
         },
         {"NetLocalGroupAdd \\\\TWINS 1 " + g + "-3 ", "NetLocalGroupAddMembers \\\\TWINS " + g + "-3 3 " + s}, {},
         {"local " + g + "-3 |  | TWINS\\" + s}, ""},
        {"Copy of a group", ID_PAGE_USERS, e, ID_USER_COPY,
         [&](HWND dialog) {
             EXPECT_EQ("Copy of " + e + " on TWINS", AppTest::WindowText(dialog));
             // With just the name typed, the description and the member must come from the group
             // being copied.
             Type(dialog, IDC_NG_NAME, e + "-copy");
             ClickButton(dialog, IDOK);
         },
         {"NetGroupAddUser \\\\TWINS " + e + "-copy " + s}, {}, {"global " + e + "-copy | Full-width | " + s}, ""},
        {"User rights", ID_PAGE_USERS, "Users", ID_RIGHTS_POLICIES,
         [&](HWND dialog) {
             // CB_SELECTSTRING finds the first entry that begins with the text, and -1 starts the
             // search at the top. It sends no notification, so CBN_SELCHANGE follows by hand to
             // bring up the holders of that right.
             HWND combo = ::GetDlgItem(dialog, IDC_UR_RIGHT);
             ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>("Back up files and directories (SeBackupPrivilege)"));
             ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_UR_RIGHT, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
             EXPECT_THAT(Entries(dialog, IDC_UR_HOLDERS), ElementsAre("TWINS\\bob", "TWINS\\" + s));
             Choose(dialog, IDC_UR_HOLDERS, "TWINS\\" + s);
             Click(dialog, IDC_UR_REMOVE);
             Type(dialog, IDC_UR_ACCOUNT, l);
             Click(dialog, IDC_UR_ADD);
             EXPECT_THAT(Entries(dialog, IDC_UR_HOLDERS), ElementsAre("TWINS\\bob", "TWINS\\" + l));
             ClickButton(dialog, IDOK);  // the rights are written on OK
         },
         {"LsaLookupNames2 0 " + l, "LsaRemoveAccountRights TWINS\\" + s + " SeBackupPrivilege",
          "LsaAddAccountRights TWINS\\" + l + " SeBackupPrivilege"},
         {rightB}, {"right TWINS\\" + l + " | SeBackupPrivilege"}, ""},
    };
    for (const Case& c : cases) Run(c);
}

}  // namespace

namespace {

// Every page's rows and nodes, read back from the controls with LVM_GETITEMTEXTW and
// TVM_GETITEMW, are the machine's names as it gave them, in the order of the user's locale.
TEST_F(ExactNamesTest, EveryPageShowsTheNamesAsTheMachineGaveThem) {
    // Twins stand side by side, the plain one first, because a locale's order treats a full-width
    // letter as a variant of the plain one; by character code the look-alike explorer would come
    // after System. Process ids are right-aligned to five characters, so 100 has two spaces of its
    // own before it.
    const std::pair<UINT, std::vector<std::string>> lists[] = {
        {ID_PAGE_SHARES,
         {"public | For everyone | Disk drive", "\uFF30ublic | The look-alike | Disk drive",
          "\u0395\u03BB\u03BB\u03AC\u03B4\u03B1 | Greek | Disk drive", "\u5171\u4EAB | Shared | Disk drive"}},
        {ID_PAGE_SERVICES,
         {"Alerter | Alerter | Stopped", "\uFF21lerter | Alerter (look-alike) | Stopped",
          "Dienst-Uberwachung | Uberwachung | Stopped", "Dienst-\u00DCberwachung | \u00DCberwachung | Stopped",
          "Messenger | Messenger | Paused", "\uFF2Dessenger | Messenger (look-alike) | Paused",
          "Spooler | Print Spooler | Running", "\uFF33pooler | Print Spooler (look-alike) | Running",
          "\u670D\u52A1 | \u670D\u52A1\u7BA1\u7406 | Running"}},
        {ID_PAGE_PROCESSES,
         {"explorer.exe |   100", "\uFF45xplorer.exe |   200", "Idle.exe |     0", "System.exe |     4",
          "\u670D\u52A1.exe |   300"}},
    };
    for (bool details : {false, true}) {
        // In the details view the pages sort their rows themselves, by the same comparison.
        if (details) Command(ID_VIEW_DETAILS);
        for (const auto& [page, rows] : lists) {
            Command(page);
            // A loaded page is not read again when it is chosen, so the refresh fills it anew in
            // the view now set.
            Command(ID_PAGE_REFRESH);
            EXPECT_EQ(rows, ListRows(PageWindow(page), page == ID_PAGE_PROCESSES ? 2 : 3)) << page << " " << details;
        }
    }
    Command(ID_PAGE_USERS);
    // Global and local groups are sorted together, and the unaccented Greek name comes before the
    // accented one.
    EXPECT_THAT(TreeLines(PageWindow(ID_PAGE_USERS)),
                ElementsAre("Users", "  Engineers", "    bob", "  \uFF25ngineers", "    \uFF42ob", "  Staff",
                            "    TWINS\\Lukasz", "    TWINS\\\u0141ukasz", "  \u0395\u03BB\u03BB\u03B1\u03B4\u03B1",
                            "    TWINS\\Lukasz", "  \u0395\u03BB\u03BB\u03AC\u03B4\u03B1", "    TWINS\\bob",
                            "    TWINS\\\uFF42ob"));
}

// Two computers whose names differ in one full-width letter: each node addresses its own.
TEST_F(ExactNamesTest, TheLookAlikeComputerIsAddressedByItsOwnName) {
    // The computer is added after the start, so the tree has to be refreshed before its node can
    // be selected.
    net.providers[0].domains[0].computers.push_back(L"\uFF34WINS");
    net.AddComputer(L"\uFF34WINS").shares = {{L"\u5171\u4EAB2", STYPE_DISKTREE, L"Only here"}};
    Command(ID_VIEW_REFRESH);
    SelectTreePath("Microsoft Windows Network/OFFICE/\uFF34WINS");
    Command(ID_PAGE_SHARES);
    // m_strMachine holds the name with its two leading backslashes, as the calls record it; the
    // title leaves them out.
    EXPECT_EQ(L"\\\\\uFF34WINS", Frame().m_strMachine);
    EXPECT_EQ("Zorbel - \uFF34WINS", Title());
    EXPECT_THAT(ListRows(PageWindow(ID_PAGE_SHARES), 2), ElementsAre("\u5171\u4EAB2 | Only here"));
    EXPECT_THAT(Details("NetShareEnum"), Contains("\\\\\uFF34WINS 1 10000 0"));
    SelectTreePath(kTwinsPath);
    EXPECT_EQ("Zorbel - TWINS", Title());
    // TWINS has four shares and its look-alike one, so the count shows whose shares are on the
    // page.
    EXPECT_EQ(4u, ListRows(PageWindow(ID_PAGE_SHARES), 1).size());
}

TEST_F(ExactNamesTest, CopyAndExportCarryTheNamesAsTheyAre) {
    // The copy holds the heading and the selected row, while the export further down writes all
    // four rows.
    SelectRow(PageWindow(ID_PAGE_SHARES), "\uFF30ublic");
    PressKey('C', true);
    EXPECT_EQ(static_cast<UINT>(CF_UNICODETEXT), net.clipboardFormat);
    EXPECT_EQ("Share Name\tRemarks\tShare Type\r\n\uFF30ublic\tThe look-alike\tDisk drive\r\n", net.clipboard);
    net.saveNames.push_back("C:\\Reports\\twins.csv");
    Command(ID_EXPORT_LIST);
    // The file begins with the UTF-8 byte order mark, EF BB BF, which tells other programs how to
    // read the names. The clipboard text has none, as its format already settles the encoding.
    EXPECT_EQ("\xEF\xBB\xBFShare Name,Remarks,Share Type\r\npublic,For everyone,Disk drive\r\n"
              "\uFF30ublic,The look-alike,Disk drive\r\n\u0395\u03BB\u03BB\u03AC\u03B4\u03B1,Greek,Disk drive\r\n"
              "\u5171\u4EAB,Shared,Disk drive\r\n",
              net.files["C:\\Reports\\twins.csv"]);

    Command(ID_PAGE_USERS);
    SelectUserNode("\u0395\u03BB\u03BB\u03AC\u03B4\u03B1");
    // Reset, so that the check below cannot pass on the format left by the first copy.
    net.clipboardFormat = 0;
    PressKey('C', true);
    EXPECT_EQ(static_cast<UINT>(CF_UNICODETEXT), net.clipboardFormat);
    // A node is copied with its children, and the indent counts from that node: the group is at
    // level 0 here, although it is at level 1 in the tree.
    EXPECT_EQ("\u0395\u03BB\u03BB\u03AC\u03B4\u03B1\r\n  TWINS\\bob\r\n  TWINS\\\uFF42ob\r\n", net.clipboard);
    net.saveNames.push_back("C:\\Reports\\twins.txt");
    Command(ID_EXPORT_LIST);
    // Position 0 means that the file begins with this text. The export starts at the root, not at
    // the selected group.
    EXPECT_EQ(0u, net.files["C:\\Reports\\twins.txt"].find("\xEF\xBB\xBFUsers\r\n  Engineers\r\n    bob\r\n  \uFF25ngineers\r\n    \uFF42ob\r\n"));
    EXPECT_TRUE(net.messageBoxes.empty());
}

// A DNS name of `length` characters in labels of at most 63.
std::wstring DnsName(size_t length) {
    std::wstring name = L"lager-stra\u00DFe";
    // Adds a character a round: a dot when the current label has 63, an x otherwise. 207 gives
    // labels of 63, 63, 63 and 15 with three dots, and 253 gives 63, 63, 63 and 61. A multiple of
    // 64 would end in a dot.
    while (name.size() < length) {
        size_t label = name.size() - (name.rfind(L'.') == std::wstring::npos ? 0 : name.rfind(L'.') + 1);
        name += label < 63 ? L'x' : L'.';
    }
    return name;
}

// Connected to by a long DNS name, the computer is the one every page asks; never the local one.
TEST_F(ExactNamesTest, LongDnsNamesAreAddressedWholeOnEveryPage) {
    // Marks the local computer: a call that lost its machine name would read this group, and the
    // Users page would show it in place of Far group.
    net.Local().localGroups = {{L"Only on this computer"}};
    for (size_t length : {207u, 253u}) {
        const std::wstring name = DnsName(length);
        ASSERT_EQ(length, name.size());
        sim::Computer& remote = net.AddComputer(name);
        remote.addresses = {{10, 0, 1, static_cast<unsigned char>(length)}};
        remote.shares = {{L"far", STYPE_DISKTREE, L"Far away"}};
        remote.localGroups = {{L"Far group", {}, L"There"}};
        remote.services = {{L"FarService", L"Far Service", SERVICE_RUNNING}};
        net.ClearRecords();
        OnNextDialog([&](HWND dialog) {
            ::SetDlgItemTextW(dialog, IDC_CONNECT_NAME, name.c_str());
            ClickButton(dialog, IDOK);
        });
        PressKey('K', true);
        EXPECT_EQ(L"\\\\" + name, Frame().m_strMachine) << length;
        EXPECT_EQ("Zorbel - " + U8(name), Title()) << length;
        // Pages load when they come on show, so each is chosen before the recorded calls are
        // looked at.
        Command(ID_PAGE_INFO);
        Command(ID_PAGE_SHARES);
        EXPECT_THAT(ListRows(PageWindow(ID_PAGE_SHARES), 2), ElementsAre("far | Far away"));
        Command(ID_PAGE_USERS);
        EXPECT_THAT(TreeLines(PageWindow(ID_PAGE_USERS)), ElementsAre("Users", "  Far group"));
        Command(ID_PAGE_SERVICES);
        EXPECT_THAT(ListRows(PageWindow(ID_PAGE_SERVICES), 3), ElementsAre("FarService | Far Service | Running"));
        Command(ID_PAGE_PROCESSES);
        for (const char* call : {"NetServerGetInfo", "NetShareEnum", "NetLocalGroupEnum", "OpenSCManagerW", "RegConnectRegistryW"}) {
            std::vector<std::string> details = Details(call);
            // Without this, the loop below would pass for a call that was never made.
            EXPECT_FALSE(details.empty()) << call;
            // rfind from position 0 tests the beginning alone. The space after the name rules out
            // a longer name that merely starts the same way.
            for (const std::string& detail : details) EXPECT_EQ(0u, detail.rfind("\\\\" + U8(name) + " ", 0)) << call << " " << detail;
        }
        EXPECT_TRUE(net.messageBoxes.empty());
    }
}

// "lager.straße.example" beside "lager.strasse.example": the computer typed is the one reached.
TEST_F(ExactNamesTest, ConnectReachesTheComputerTypedBesideItsLookAlike) {
    sim::Computer& sharp = net.AddComputer(L"lager.stra\u00DFe.example");
    sharp.addresses = {{10, 0, 2, 1}};
    sharp.shares = {{L"stra\u00DFe", STYPE_DISKTREE, L"Sharp s"}};
    // Some rules for international domain names turn ß into ss, which would make the first name
    // equal to this one.
    sim::Computer& plain = net.AddComputer(L"lager.strasse.example");
    plain.addresses = {{10, 0, 2, 2}};
    plain.shares = {{L"strasse", STYPE_DISKTREE, L"Two s"}};
    net.ClearRecords();
    std::vector<std::string> offered;
    OnNextDialog([&](HWND dialog) {
        ::SetDlgItemTextW(dialog, IDC_CONNECT_NAME, L"lager.stra\u00DFe.example");
        ClickButton(dialog, IDOK);
    });
    PressKey('K', true);
    EXPECT_EQ(L"\\\\lager.stra\u00DFe.example", Frame().m_strMachine);
    EXPECT_EQ("Zorbel - lager.stra\u00DFe.example", Title());
    EXPECT_THAT(Details("StartResolution"), Contains("lager.stra\u00DFe.example"));
    // Port 445 is the SMB port, and the address is that of the computer with ß. ElementsAre allows
    // no second connection, so the other computer was not tried.
    EXPECT_THAT(Details("connect"), ElementsAre("10.0.2.1 445"));
    EXPECT_THAT(ListRows(PageWindow(ID_PAGE_SHARES), 2), ElementsAre("stra\u00DFe | Sharp s"));
    EXPECT_THAT(Details("NetShareEnum"), ElementsAre("\\\\lager.stra\u00DFe.example 1 10000 0"));
    // The name is offered again as it was typed.
    OnNextDialog([&](HWND dialog) {
        HWND combo = ::GetDlgItem(dialog, IDC_CONNECT_NAME);
        for (LRESULT i = 0, n = ::SendMessageW(combo, CB_GETCOUNT, 0, 0); i < n; ++i) {
            wchar_t text[300] = {};
            ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            offered.push_back(U8(text));
        }
        ClickButton(dialog, IDCANCEL);
    });
    PressKey('K', true);
    EXPECT_THAT(offered, ElementsAre("lager.stra\u00DFe.example"));
}

// What a field takes: limited while typing, refused whole when longer all the same (before any
// call, naming the field and its limit, the text kept), and written whole at its limit.
TEST_F(ExactNamesCommandsTest, OverLongTextsAreRefusedBeforeAnyCallAndTextsAtTheLimitWrittenWhole) {
    // Tells where the accepted text is looked for: in Holdings, in the arguments of the recorded
    // call or, for kNowhere, not at all, so that just the number of calls is checked.
    enum class Reached { kMachine, kCall, kNowhere };  // kNowhere: a password, in no record
    // One field and the way to it. With sheetPage -1 the window itself is the dialog and button is
    // pressed; otherwise the page of that index is used and Apply pressed, so button is 0 in those
    // rows.
    struct Field {
        const char* what;
        UINT page;
        std::string target;
        UINT command;
        int sheetPage;  // -1: a dialog
        int id;
        size_t limit;
        const char* message;
        std::function<void(HWND)> prepare;  // fills what else the dialog needs
        const char* call;                   // the call that receives the text
        Reached reached;                    // where the text is seen whole afterwards
        int button;                         // the dialog's button that uses the text
    };
    // The list is captured by value, since the returned steps run after the row that held it was
    // built.
    auto fill = [](std::vector<std::pair<int, std::string>> fields) {
        return [fields](HWND dialog) {
            for (const auto& [id, text] : fields) Type(dialog, id, text);
        };
    };
    auto thisAccount = [](HWND page) {
        ::CheckRadioButton(page, IDC_SVC_LOCALSYSTEM, IDC_SVC_THISACCOUNT, IDC_SVC_THISACCOUNT);
        Click(page, IDC_SVC_THISACCOUNT);
    };
    // Each row names the call that carries its own text: New User writes the full name with
    // NetUserSetInfo, not NetUserAdd, and Install writes the description with
    // ChangeServiceConfig2W, not CreateServiceW.
    const Field fields[] = {
        {"New User description", ID_PAGE_USERS, "Users", ID_USER_NEW, -1, IDC_NU_DESCRIPTION, 256,
         "The description can be at most 256 characters long.", fill({{IDC_NU_NAME, "new1"}}), "NetUserAdd", Reached::kMachine, IDOK},
        {"New User full name", ID_PAGE_USERS, "Users", ID_USER_NEW, -1, IDC_NU_FULL_NAME, 256,
         "The full name can be at most 256 characters long.", fill({{IDC_NU_NAME, "new2"}}), "NetUserSetInfo", Reached::kMachine, IDOK},
        {"New User password", ID_PAGE_USERS, "Users", ID_USER_NEW, -1, IDC_NU_PASSWORD, 256,
         "Password: a password can be at most 256 characters long.", fill({{IDC_NU_NAME, "new3"}}), "NetUserAdd", Reached::kNowhere, IDOK},
        {"user's full name", ID_PAGE_USERS, "Engineers/bob", ID_USER_PROPERTIES, 0, IDC_NU_FULL_NAME, 256,
         "The full name can be at most 256 characters long.", nullptr, "NetUserSetInfo", Reached::kMachine, 0},
        {"user's description", ID_PAGE_USERS, "Engineers/bob", ID_USER_PROPERTIES, 0, IDC_NU_DESCRIPTION, 256,
         "The description can be at most 256 characters long.", nullptr, "NetUserSetInfo", Reached::kMachine, 0},
        {"group's description", ID_PAGE_USERS, "Staff", ID_USER_PROPERTIES, 0, IDC_GP_DESCRIPTION, 256,
         "The description can be at most 256 characters long.", nullptr, "NetLocalGroupSetInfo", Reached::kMachine, 0},
        {"New Group description", ID_PAGE_USERS, "Users", ID_GROUP_NEW, -1, IDC_NG_DESCRIPTION, 256,
         "The description can be at most 256 characters long.", fill({{IDC_NG_NAME, "crew"}}), "NetLocalGroupAdd", Reached::kMachine, IDOK},
        {"Rename", ID_PAGE_USERS, "Engineers/bob", ID_USER_RENAME, -1, IDC_RENAME_NAME, 20,
         "The new name can be at most 20 characters long.", nullptr, "NetUserSetInfo", Reached::kMachine, IDOK},
        {"share name", ID_PAGE_SHARES, "public", ID_MANAGE_SHARES, -1, IDC_SM_NAME, 80,
         "The share name can be at most 80 characters long.", fill({{IDC_SM_PATH, "C:\\X"}}), "NetShareAdd", Reached::kMachine, IDC_SM_CREATE},
        {"share path", ID_PAGE_SHARES, "public", ID_MANAGE_SHARES, -1, IDC_SM_PATH, 259,
         "The path can be at most 259 characters long.", fill({{IDC_SM_NAME, "x"}}), "NetShareAdd", Reached::kMachine, IDC_SM_CREATE},
        {"share remark", ID_PAGE_SHARES, "public", ID_MANAGE_SHARES, -1, IDC_SM_REMARK, 256,
         "The remark can be at most 256 characters long.", fill({{IDC_SM_NAME, "x"}, {IDC_SM_PATH, "C:\\X"}}), "NetShareAdd",
         Reached::kMachine, IDC_SM_CREATE},
        {"Install's service name", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_INSTALL, -1, IDC_SVC_NAME, 256,
         "The service name can be at most 256 characters long.", fill({{IDC_SVC_PATH, "C:\\s.exe"}}), "CreateServiceW", Reached::kCall,
         IDOK},
        {"Install's display name", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_INSTALL, -1, IDC_SVC_DISPLAY, 256,
         "The display name can be at most 256 characters long.", fill({{IDC_SVC_NAME, "s1"}, {IDC_SVC_PATH, "C:\\s.exe"}}),
         "CreateServiceW", Reached::kCall, IDOK},
        {"Install's path", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_INSTALL, -1, IDC_SVC_PATH, 2048,
         "The path to executable can be at most 2048 characters long.", fill({{IDC_SVC_NAME, "s2"}}), "CreateServiceW", Reached::kCall,
         IDOK},
        {"Install's description", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_INSTALL, -1, IDC_SVC_DESCRIPTION, 2048,
         "The description can be at most 2048 characters long.", fill({{IDC_SVC_NAME, "s3"}, {IDC_SVC_PATH, "C:\\s.exe"}}),
         "ChangeServiceConfig2W", Reached::kMachine, IDOK},
        {"service's display name", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_PROPERTIES, 0, IDC_SVC_DISPLAY, 256,
         "The display name can be at most 256 characters long.", nullptr, "ChangeServiceConfigW", Reached::kMachine, 0},
        {"service's description", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_PROPERTIES, 0, IDC_SVC_DESCRIPTION, 2048,
         "The description can be at most 2048 characters long.", nullptr, "ChangeServiceConfig2W", Reached::kMachine, 0},
        {"service's account", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_PROPERTIES, 1, IDC_SVC_ACCOUNT, 513,
         "The account can be at most 513 characters long.", thisAccount, "ChangeServiceConfigW", Reached::kCall, 0},
        {"right's account", ID_PAGE_USERS, "Users", ID_RIGHTS_POLICIES, -1, IDC_UR_ACCOUNT, 513,
         "The account name can be at most 513 characters long.", nullptr, "LsaLookupNames2", Reached::kCall, IDC_UR_ADD},
    };
    for (const Field& f : fields) {
        Arrange(f.page, f.target);
        const std::vector<std::string> before = Holdings(Twins());
        net.ClearRecords();
        // The letter is one UTF-16 unit but two bytes in UTF-8. For the limit 20 the texts have 21
        // and 20 characters, 42 and 40 bytes, so a limit counted in bytes would refuse the second
        // as well.
        const std::wstring over(f.limit + 1, L'\u017C'), whole(f.limit, L'\u017C');
        bool opened = false;
        // Both tries are made while the window is open, inside Command below, so the second one
        // starts from the dialog as the refusal left it.
        OnNextDialog([&](HWND window) {
            opened = true;
            HWND dialog = f.sheetPage < 0 ? window : SheetPage(window, f.sheetPage);
            auto press = [&] {
                if (f.sheetPage < 0) {
                    ClickButton(dialog, f.button);
                } else {
                    // Apply leaves the sheet open, which the second try needs.
                    Press(window, PSBTN_APPLYNOW);
                }
            };
            if (f.prepare) f.prepare(dialog);
            HWND field = ::GetDlgItem(dialog, f.id);
            // This limit stops a user's typing. Type goes past it, so the refusal that follows is
            // the check made when the button is pressed.
            EXPECT_EQ(f.limit, static_cast<size_t>(::SendMessageW(field, EM_GETLIMITTEXT, 0, 0))) << f.what;
            Type(dialog, f.id, U8(over));
            // The confirmation must match, or the refusal could be for two different passwords
            // instead of the length.
            if (f.id == IDC_NU_PASSWORD) Type(dialog, IDC_NU_CONFIRM, U8(over));
            press();
            EXPECT_TRUE(::IsWindowVisible(window)) << f.what;
            EXPECT_EQ(field, ::GetFocus()) << f.what;
            // Compared inside EXPECT_TRUE, so that a failure prints the label and not two texts of
            // up to 2049 characters.
            EXPECT_TRUE(U8(over) == AppTest::WindowText(field)) << f.what << ": the text typed is kept";
            EXPECT_THAT(BoxTexts(), ElementsAre(f.message)) << f.what;
            // The records were cleared after Arrange, so 0 means that this command has not made
            // the call. It has to be checked before the second try, which does make it.
            EXPECT_EQ(0, net.CallCount(f.call)) << f.what;
            EXPECT_EQ(before, Holdings(Twins())) << f.what << ": nothing written";
            // At its limit the text reaches the call whole.
            Type(dialog, f.id, U8(whole));
            if (f.id == IDC_NU_PASSWORD) Type(dialog, IDC_NU_CONFIRM, U8(whole));
            press();
            EXPECT_GT(net.CallCount(f.call), 0) << f.what;
            if (f.reached != Reached::kNowhere) {
                std::vector<std::string> lines = f.reached == Reached::kMachine ? Holdings(Twins()) : Details(f.call);
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.find(U8(whole)) != std::string::npos; }))
                    << f.what << ": the text did not arrive whole";
            }
            // An accepted OK may have closed the dialog, but the sheets after Apply and the rights
            // dialog after Add are still open, and Command cannot return until they are closed.
            if (::IsWindow(window)) {
                if (f.sheetPage < 0) {
                    ClickButton(window, IDCANCEL);
                } else {
                    Press(window, PSBTN_CANCEL);
                }
            }
        });
        Command(f.command);
        ForgetDialogActions();
        // The checks on the field are inside the action, so a dialog that never opened would
        // otherwise go unnoticed.
        EXPECT_TRUE(opened) << f.what;
    }
}

}  // namespace
