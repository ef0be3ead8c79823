// The fault sweep: a scripted session through every page and command, repeated with each
// platform call that the session makes failing (with each error its handling tells apart,
// and a generic one), and with spoilt data. Each run must end, add to what the clean session
// shows exactly the messages and beeps that its failure calls for, leave what is on show as it
// was when a command fails, and leave no buffer, handle or record open.
#include "framework/error_text.h"
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "pages/users/user_ctrl.h"
#include "netapi/netapi.h"
#include "pages/shares/share_manage.h"
#include "pages/shares/share_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"
#include "support/user_fixture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

// Every text the program may show in a message box, or the start of one built with names.
// A failure leads with what failed and where ("Unable to ..."), then the reason.
const char* const kKnownTexts[] = {
    "Do you want to quit Zorbel", "There are one or more than one users connected to share ",
    "Do you want to remove share ", "Unable to stop sharing ", "Share is removed successfully",
    "Unable to read the share ", "Are you sure you want to disconnect ", "Do you want to close ",
    "Select one service for this operation", "Stopping service is in Progress", "Operation completed successfully",
    "Are you sure you want to remove service ", "Service is removed successfully", "Unable to start ",
    "Unable to stop ", "Unable to pause ", "Unable to continue ", "Unable to remove ", "Unable to read the settings of ",
    "Unable to apply the changes to ", "Unable to install ", "The service ", "Unable to abort the system shutdown of ",
    "System shutdown aborted successfully", "System will automatically shutdown after 10 seconds.",
    "Are you sure to shutdown machine ", "Are you sure to Restart machine ", "Unable to shut down ", "Unable to restart ",
    "Do you want to end process ", "Unable to end process ", "Process ID ", "The Command line field is empty",
    "REFUSER does not answer: ", "HIDDEN1 does not answer: ", "Unable to copy the selection to the clipboard:",
    "Unable to export the page to C:\\Reports\\shares.csv:", "Unable to show the Save dialog",
    "Do you want to delete the user ", "Do you want to delete the group ", "Unable to delete the ",
    "Unable to read the ", "Unable to create the ", "Unable to rename the ", "Unable to change the ",
    "Unable to grant ", "Unable to take ", "Unable to read who holds ", "Unable to name the holders of ", "The user ", "The group ",
    // The service's account and the shutdown privilege.
    "A required privilege is not held by the client.", "The account ", "The service now logs on as ",
    // Connect As.
    "Unable to connect to ", "Unable to end the session with ",
    // The share's connections.
    "Unable to close ", "Unable to end the session of ",
};

// A message box or a beep as the sweep compares them.
std::string Box(const std::string& text, UINT flags) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%#x", flags);
    return text + " (" + hex + ")";
}
std::string Stop(const std::string& text) { return Box(text, MB_OK | MB_ICONHAND); }
std::string Exclamation(const std::string& text) { return Box(text, MB_OK | MB_ICONEXCLAMATION); }
std::string Beep(UINT type) { return "beep " + std::to_string(type); }

// The calls that change a machine: a command that made one of them may change what is on show.
const std::set<std::string> kChangingCalls = {"NetShareDel", "NetShareAdd", "NetShareSetInfo", "NetFileClose",
                                               "NetSessionDel", "StartServiceA", "ControlService", "DeleteService",
                                               "InitiateSystemShutdownW", "AbortSystemShutdownW", "TerminateProcess",
                                               "CreateProcessW", "ManagementExecMethod", "NetUserDel",
                                               "NetUserSetInfo", "NetUserAdd", "NetGroupAddUser",
                                               "NetLocalGroupAddMembers", "NetLocalGroupAdd", "NetLocalGroupSetInfo",
                                               "NetUserModalsSet", "LsaSetInformationPolicy",
                                               "LsaAddAccountRights", "LsaRemoveAccountRights",
                                               "ChangeServiceConfigW", "ChangeServiceConfig2W", "CreateServiceW",
                                               // a computer that answered becomes the current machine
                                               "connect",
                                               // a session made or ended: the title shows the account
                                               "WNetAddConnection2W", "WNetCancelConnection2W"};

bool Known(const std::string& text) {
    for (const char* known : kKnownTexts) {
        if (text.rfind(known, 0) == 0) return true;
    }
    return false;
}

void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void Pick(HWND page, int id, const char* item) {
    HWND combo = ::GetDlgItem(page, id);
    ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Changes something on each page of a service's sheet, as typing would.
void ChangeEveryServicePage(HWND sheet) {
    auto page = [&](int index) {
        ::SendMessageA(sheet, PSM_SETCURSEL, index, 0);
        return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    };
    HWND general = page(0);
    HWND description = ::GetDlgItem(general, IDC_SVC_DESCRIPTION);
    ::SendMessageA(description, EM_SETSEL, 0, -1);
    ::SendMessageA(description, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("Changed by the sweep"));
    Pick(general, IDC_SVC_STARTTYPE, "Disabled");
    HWND logOn = page(1);
    ::SendMessageA(::GetDlgItem(logOn, IDC_SVC_THISACCOUNT), BM_CLICK, 0, 0);
    ::SetDlgItemTextA(logOn, IDC_SVC_ACCOUNT, "SALES\\svc");
    ::SetDlgItemTextA(logOn, IDC_SVC_PASSWORD, "pw");
    ::SetDlgItemTextA(logOn, IDC_SVC_CONFIRM, "pw");
    HWND dependencies = page(2);
    HWND tree = ::GetDlgItem(dependencies, IDC_SVC_DEPENDS_ON);
    HTREEITEM first = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
    Pick(page(3), IDC_SVC_LATER, "Restart the Computer");
}

// Presses OK, and Cancel when the dialog is still open (the machine refused).
void OkOrCancel(HWND dialog) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    if (::IsWindowVisible(dialog)) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
    }
}

// Closes whatever dialog the session opens, the way the session means to.
UINT_PTR g_closer = 0;
HWND g_spawnDialog = nullptr;  // the spawn dialog already given its command line
std::string g_connectName;  // what the session types into Connect to Computer
void CALLBACK CloseDialogs(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = ::GetActiveWindow();
    char cls[32] = {};
    ::GetClassNameA(dialog, cls, sizeof cls);
    if (std::string(cls) != "#32770") return;
    // A dialog whose command waits for the machine is disabled, and the progress dialog of
    // such a wait is none the session closes: this timer runs in that wait too.
    if (!::IsWindowEnabled(dialog) || ::GetDlgItem(dialog, IDC_PROGRESS_TEXT)) return;
    char title[128] = {};
    ::GetWindowTextA(dialog, title, sizeof title);
    std::string t = title;
    if (t.rfind("Spawn New Process on ", 0) == 0 && dialog != g_spawnDialog) {
        // Once with a command line; still open after that (refused), it is cancelled.
        g_spawnDialog = dialog;
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SPAWN_BROWSE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_SPAWN_BROWSE)));
        ::SetDlgItemTextA(dialog, IDC_SPAWN_COMMAND, "notepad.exe");
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    } else if (t == "Connect As") {
        // The computer's own administrator; still on show (refused), it is cancelled.
        ::SetDlgItemTextA(dialog, IDC_CA_USER, ".\\admin");
        ::SetDlgItemTextA(dialog, IDC_CA_PASSWORD, "pw");
        Click(dialog, IDOK);
        if (::IsWindowVisible(dialog)) Click(dialog, IDCANCEL);
    } else if (t == "Connect to Computer") {
        ::SetDlgItemTextA(dialog, IDC_CONNECT_NAME, g_connectName.c_str());
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        // Still on show: the computer did not answer.
        if (::IsWindowVisible(dialog)) ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    } else if (t.rfind("Shut Down Windows", 0) == 0) {
        ::CheckRadioButton(dialog, IDC_SHUTDOWN_OPT, IDC_LOGOFF_OPT, IDC_RESTART_OPT);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    } else if (t.size() > 11 && t.compare(t.size() - 11, 11, " Properties") == 0) {
        // An account's sheet: a new description, then OK; when that is refused, Cancel.
        HWND page = reinterpret_cast<HWND>(::SendMessageA(dialog, PSM_GETCURRENTPAGEHWND, 0, 0));
        for (int id : {IDC_NU_DESCRIPTION, IDC_GP_DESCRIPTION}) {
            if (HWND edit = ::GetDlgItem(page, id)) {
                ::SetWindowTextA(edit, "changed");
                ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
            }
        }
        ::SendMessageA(dialog, PSM_PRESSBUTTON, PSBTN_OK, 0);
        if (::IsWindowVisible(dialog)) ::SendMessageA(dialog, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    } else if (t.rfind("User Rights Policies on ", 0) == 0) {
        // jsmith gets the first right, SALES\jsmith loses it, and OK writes both. (Once more, as
        // when OK was refused before the dialog showed, it changes nothing.)
        ::SetDlgItemTextA(dialog, IDC_UR_ACCOUNT, "jsmith");
        Click(dialog, IDC_UR_ADD);
        if (::SendMessageA(::GetDlgItem(dialog, IDC_UR_HOLDERS), LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("SALES\\jsmith")) != LB_ERR) {
            Click(dialog, IDC_UR_REMOVE);
        }
        OkOrCancel(dialog);
    } else if (t.rfind("Audit Policies on ", 0) == 0) {
        ::CheckDlgButton(dialog, IDC_AU_ON, ::IsDlgButtonChecked(dialog, IDC_AU_ON) ? BST_UNCHECKED : BST_CHECKED);
        OkOrCancel(dialog);
    } else if (t.rfind("Account Policies on ", 0) == 0) {
        ::SetDlgItemTextA(dialog, IDC_AP_MIN_LENGTH, "3");
        OkOrCancel(dialog);
    } else if (::GetDlgItem(dialog, IDC_NG_NAME)) {
        // A new local group with jsmith, or a copy with the members it was given.
        bool copy = t.rfind("New Group on ", 0) != 0;
        ::SetDlgItemTextA(dialog, IDC_NG_NAME, copy ? "team2" : "team");
        if (!copy) CheckListRow(::GetDlgItem(dialog, IDC_NG_MEMBERS), "jsmith");
        OkOrCancel(dialog);
    } else if (t.rfind("New User on ", 0) == 0 || t.rfind("Copy of ", 0) == 0) {
        // A new user, with a full name when it is not a copy, also in the local group Administrators.
        bool copy = t.rfind("New User on ", 0) != 0;
        ::SetDlgItemTextA(dialog, IDC_NU_NAME, copy ? "copied" : "newbie");
        ::SetDlgItemTextA(dialog, IDC_NU_FULL_NAME, copy ? "" : "New Person");
        ::SetDlgItemTextA(dialog, IDC_NU_PASSWORD, "pw");
        ::SetDlgItemTextA(dialog, IDC_NU_CONFIRM, "pw");
        CheckListRow(::GetDlgItem(dialog, IDC_NU_GROUPS), "Administrators");
        OkOrCancel(dialog);
    } else if (t.rfind("Rename ", 0) == 0) {
        // A new name; when the machine refuses it the dialog stays open and is cancelled.
        ::SetDlgItemTextA(dialog, IDC_RENAME_NAME, "renamed");
        OkOrCancel(dialog);
    } else if (t.rfind("Share - ", 0) == 0) {
        HWND page = reinterpret_cast<HWND>(::SendMessageA(dialog, PSM_GETCURRENTPAGEHWND, 0, 0));
        if (HWND tree = ::GetDlgItem(page, IDC_CONNECTION_TREE)) {
            HTREEITEM first = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            HTREEITEM file = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(first)));
            ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(file ? file : first));
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_DISCONNECT, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_DISCONNECT)));
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_REFRESH, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_REFRESH)));
        }
        if (::IsWindow(dialog)) ::SendMessageA(dialog, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    } else if (t.rfind("Service - ", 0) == 0) {
        ChangeEveryServicePage(dialog);
        ::SendMessageA(dialog, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        ::SendMessageA(dialog, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    } else if (t.rfind("Install Service on ", 0) == 0) {
        // First a name in use, then a new one; whatever is still open is cancelled.
        for (const char* name : {"Alerter", "NewSvc"}) {
            if (!::IsWindowVisible(dialog)) break;
            ::SetDlgItemTextA(dialog, IDC_SVC_NAME, name);
            ::SetDlgItemTextA(dialog, IDC_SVC_PATH, "C:\\svc.exe");
            ::SetDlgItemTextA(dialog, IDC_SVC_DESCRIPTION, "Installed by the sweep");
            Click(dialog, IDOK);
        }
        if (::IsWindowVisible(dialog)) Click(dialog, IDCANCEL);
    } else {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
    }
}

class FaultSweep : public AppTest {
protected:
    void Build() {
        BuildSmallNetwork(net);
        net.hasShareLibrary = true;
        net.hasNetMessages = true;
        net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };
        for (const char* name : {"ALPHA", "SERVER1"}) {
            sim::Computer& c = *net.Find(name);
            c.addresses = {{10, 0, 0, 7}};
            c.loggedOn = {{L"SALES", L"jsmith"}};
            c.drives = {L"A:", L"C:"};
            c.shares = {{L"public", STYPE_DISKTREE, L"Everyone", L"C:\\PUBLIC"}, {L"laser", STYPE_PRINTQ, L"Printer"}};
            c.connections = {{L"public", L"jsmith", L"STATION9"}};
            c.files = {{7, L"C:\\PUBLIC\\A.DOC", L"jsmith", L"STATION9", PERM_FILE_WRITE}};
            c.globalGroups = {{L"Domain Users", {{L"jsmith"}, {L"leaver"}}}, {L"None", {{L"backup"}}}};
            c.users = {{L"jsmith"}, {L"backup"}, {L"leaver"}};
            c.rights = {{L"SALES\\jsmith", {L"SeNetworkLogonRight"}}, {L"SALES\\svc", {L"SeBatchLogonRight"}}};
            c.localGroups = {{L"Administrators", {{L"SALES\\jsmith"}, {L"", SidTypeUnknown}}}};
            c.services = {{L"Alerter", L"Alerter", SERVICE_STOPPED}, {L"Messenger", L"Messenger", SERVICE_PAUSED},
                          {L"Spooler", L"Print Spooler", SERVICE_RUNNING}};
            c.services[2].stopPendingQueries = 2;
            c.services[1].config.dependencies = {L"Alerter", L"+NetGroup"};
            c.services[1].config.description = L"Sends messages";
            c.services[1].config.actions = {{SC_ACTION_RESTART, 60000}};
            c.services[0].config.group = L"NetGroup";
            c.processes = {{u"Idle", 0}, {u"System", 8}, {u"_Total", 0}, {u"notepad", 300}};
            // ALPHA's Remote Registry is stopped: its processes come through its management service.
            c.remoteRegistry = std::string(name) != "ALPHA";
        }
        // The local computer's performance data has no processes: the page takes a snapshot.
        net.Local().processes = {{u"Idle", 0}, {u"System", 4}, {u"notepad", 300}};
        net.Local().counterTable = perf::BuildCounterTable({{"238", "Processor"}});
        // Computers the tree does not show: one answers like the two above, one refuses.
        sim::Computer& hidden = net.AddComputer("HIDDEN1");
        hidden = *net.Find("ALPHA");
        hidden.name = L"HIDDEN1";
        hidden.addresses = {{10, 0, 0, 21}};
        // Connect As takes the computer's own administrator (SERVER1's where HIDDEN1 did not
        // answer, the local one's where the tree is missing).
        hidden.logons = {{L"HIDDEN1\\admin", L"pw"}};
        net.Find("SERVER1")->logons = {{L"SERVER1\\admin", L"pw"}};
        net.Local().logons = {{L"LOCALPC\\admin", L"pw"}};
        sim::Computer& refuser = net.AddComputer("REFUSER");
        refuser.addresses = {{10, 0, 0, 22}};
        refuser.ports = {};
    }

    // Selects the Users page's node at "group/member" (or the group alone) if a failure did
    // not leave it out.
    bool UserNode(const std::string& group, const std::string& member = std::string()) {
        CUserCtrl& page = Host().Users();
        HTREEITEM item = page.Root() ? page.Child(page.Root()) : nullptr;
        while (item && U8(page.Text(item)) != group) item = page.Sibling(item);
        if (item && !member.empty()) {
            item = page.Child(item);
            while (item && U8(page.Text(item)) != member) item = page.Sibling(item);
        }
        if (item) page.Select(item);
        return item != nullptr;
    }

    // Selects the row (a failure may have left it out) and opens its menu.
    void Row(CListPage& page, const char* name) {
        if (TrySelectRow(page.Handle(), name)) RightClick(page.Handle(), true);
    }

    // Everything on show: the title, the network tree and every page.
    std::vector<std::string> OnShow() {
        std::vector<std::string> lines = {Title()};
        auto add = [&](const char* label, const std::vector<std::string>& more) {
            lines.push_back(label);
            lines.insert(lines.end(), more.begin(), more.end());
        };
        add("network:", TreeLines(Tree().Handle(), true));
        add("info:", TreeLines(Host().Page(PageId(0)).Control().Handle()));
        add("shares:", ListRows(Host().Page(PageId(1)).Control().Handle(), 3));
        add("users:", TreeLines(Host().Page(PageId(2)).Control().Handle()));
        add("services:", ListRows(Host().Page(PageId(3)).Control().Handle(), 3));
        add("processes:", ListRows(Host().Page(PageId(4)).Control().Handle(), 2));
        return lines;
    }

    // A command of the session, with what was on show around it and the calls it made.
    struct Act {
        std::string name;
        size_t firstCall, endCall;
        std::vector<std::string> before, after;
    };
    std::vector<Act> acts;
    void Do(const std::string& name, const std::function<void()>& command) {
        Act act{name, net.calls.size(), 0, OnShow(), {}};
        command();
        act.endCall = net.calls.size();
        act.after = OnShow();
        acts.push_back(std::move(act));
    }

    // The session: both machines on every page, every command, then closing.
    void Session() {
        Start();
        if (HasFatalFailure()) return;
        g_closer = ::SetTimer(nullptr, 0, 20, &CloseDialogs);
        for (const char* machine : {"Microsoft Windows Network/OFFICE/ALPHA", "Microsoft Windows Network/OFFICE/SERVER1"}) {
            // A failure may have left the computer out of the tree.
            if (HTREEITEM item = FindTreeItem(machine)) Tree().Select(item);
            Pump();
            for (UINT page : {ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES, ID_PAGE_INFO}) Command(page);
        }
        RightClick(Host().Page(PageId(0)).Control().Handle(), false);
        Command(ID_PAGE_USERS);
        RightClick(Host().Page(PageId(2)).Control().Handle(), false);
        Do("new user", [&] {
            if (UserNode("Domain Users")) Command(ID_USER_NEW);
        });
        Do("copy user", [&] {
            if (UserNode("Domain Users", "jsmith")) Command(ID_USER_COPY);
        });
        Do("new group", [&] { Command(ID_GROUP_NEW); });
        Do("copy group", [&] {
            if (UserNode("Administrators")) Command(ID_USER_COPY);
        });
        Do("user properties", [&] {
            if (UserNode("Domain Users", "jsmith")) Command(ID_USER_PROPERTIES);
        });
        Do("group properties", [&] {
            if (UserNode("Administrators")) Command(ID_USER_PROPERTIES);
        });
        Do("account policies", [&] { Command(ID_ACCOUNT_POLICIES); });
        Do("audit policies", [&] { Command(ID_AUDIT_POLICIES); });
        Do("user rights", [&] { Command(ID_RIGHTS_POLICIES); });
        Do("rename user", [&] {
            if (UserNode("Domain Users", "jsmith")) Command(ID_USER_RENAME);
        });
        Do("delete user", [&] {
            if (UserNode("Local Accounts", "backup")) Command(ID_USER_DELETE);
        });
        Do("delete a user gone meanwhile", [&] {
            // The machine refuses with a network management code: its text is netmsg.dll's.
            sim::Computer& server = *net.Find("SERVER1");
            server.users.erase(std::remove_if(server.users.begin(), server.users.end(),
                                              [](const sim::User& u) { return u.name == L"leaver"; }),
                               server.users.end());
            if (UserNode("Domain Users", "leaver")) Command(ID_USER_DELETE);
        });
        Command(ID_PAGE_SHARES);
        Command(ID_VIEW_DETAILS);
        ClickColumn(Host().Shares().Handle(), 1);
        for (auto [name, command] : {std::pair<const char*, UINT>{"properties", ID_SHARE_PROPERTIES},
                                     {"connections", ID_SHARE_CONNECTIONS}, {"map drive", ID_MAP_DRIVE},
                                     {"disconnect drive", ID_DISCONNECT_DRIVE}, {"manage shares", ID_MANAGE_SHARES}}) {
            Do(name, [&, command = command] {
                Row(Host().Shares(), "public");
                Command(command);
            });
        }
        Do("stop sharing", [&] {
            Row(Host().Shares(), "laser");
            Command(ID_STOP_SHARING);
        });
        Command(ID_SHOW_HIDDEN);
        Command(ID_PAGE_SERVICES);
        for (auto [service, command] : {std::pair<const char*, UINT>{"Alerter", ID_SERVICE_START},
                                        {"Spooler", ID_SERVICE_PAUSE}, {"Spooler", ID_SERVICE_CONTINUE},
                                        {"Messenger", ID_SERVICE_STOP}, {"Spooler", ID_SERVICE_REMOVE}}) {
            Do(std::string("service command on ") + service, [&, service = service, command = command] {
                Row(Host().Services(), service);
                Command(command);
            });
        }
        Do("service properties", [&] {
            Row(Host().Services(), "Messenger");
            Command(ID_SERVICE_PROPERTIES);
        });
        Do("install service", [&] { Command(ID_SERVICE_INSTALL); });
        Command(ID_PAGE_PROCESSES);
        ClickColumn(Host().Processes().Handle(), 1);
        RightClick(Host().Processes().Handle(), false);
        // The process commands on SERVER1 (its management service), then on the local computer.
        for (const char* machine : {"", "Microsoft Windows Network/OFFICE/LOCALPC", "Microsoft Windows Network/OFFICE/SERVER1"}) {
            if (HTREEITEM item = *machine ? FindTreeItem(machine) : nullptr) Tree().Select(item);
            Pump();
            if (std::string(machine).find("SERVER1") != std::string::npos) break;
            Do(std::string("kill process ") + machine, [&] {
                Row(Host().Processes(), "notepad.exe");
                Command(ID_PROCESS_KILL);
            });
            Do(std::string("spawn process ") + machine, [&] {
                g_spawnDialog = nullptr;
                Command(ID_PROCESS_NEW);
            });
        }
        Do("shut down", [&] { Command(ID_SHUTDOWN); });
        Do("abort shutdown", [&] { Command(ID_ABORT_SHUTDOWN); });
        Do("home page", [&] { Command(ID_HOME_PAGE); });
        for (const char* computer : {"REFUSER", "HIDDEN1"}) {
            Do(std::string("connect to ") + computer, [&, computer = computer] {
                g_connectName = computer;
                Command(ID_CONNECT_COMPUTER);
            });
        }
        Command(ID_PAGE_SHARES);
        Do("copy", [&] {
            TrySelectRow(Host().Shares().Handle(), "public");
            Command(ID_EDIT_COPY);
        });
        Do("export", [&] {
            // The second export replaces the file the first one wrote.
            net.saveNames = {"C:\\Reports\\shares.csv", "C:\\Reports\\shares.csv"};
            Command(ID_EXPORT_LIST);
            Command(ID_EXPORT_LIST);
        });
        // A session as another user, ended, made again, and ended with the program.
        Do("connect as", [&] { Command(ID_CONNECT_AS); });
        Do("disconnect as", [&] { Command(ID_DISCONNECT_AS); });
        Do("connect as again", [&] { Command(ID_CONNECT_AS); });
        Command(ID_VIEW_REFRESH);
        ::KillTimer(nullptr, g_closer);
        Close();
    }

    // One run: the session over a fresh network with `fault` applied. Returns the problems
    // found; `shown` receives every message (text and flags) and beep the run gave.
    std::vector<std::string> Run(const std::function<void(sim::Network&)>& fault, std::set<std::string>* shown = nullptr) {
        acts.clear();
        // A fresh network for every run: the fixture's own, built anew in place.
        net.~Network();
        new (&net) sim::Network();
        Build();
        fault(net);
        for (int i = 0; i < 60; ++i) net.answers.push_back(IDYES);
        Session();
        std::vector<std::string> problems;
        for (const sim::MessageBoxCall& box : net.messageBoxes) {
            if (!Known(box.text)) problems.push_back("unknown message: " + box.text);
            if (box.caption != "Zorbel") problems.push_back("caption: " + box.caption);
        }
        if (shown) {
            shown->clear();
            for (const sim::MessageBoxCall& box : net.messageBoxes) shown->insert(Box(box.text, box.flags));
            for (UINT beep : net.beeps) shown->insert(Beep(beep));
        }
        std::vector<std::string> open = net.OpenResources();
        problems.insert(problems.end(), open.begin(), open.end());
        if (!RecordsAlive().empty()) problems.push_back(RecordsAlive() + " left");
        app.reset();
        seam.reset();
        return problems;
    }
};

TEST_F(FaultSweep, EveryCallFailingEveryWay) {
    // The calls of a clean session are the call sites to break.
    std::set<std::string> clean;
    EXPECT_TRUE(Run([](sim::Network&) {}, &clean).empty());
    // The clean session reaches the computer outside the tree, and not the one that refuses.
    for (const Act& act : acts) {
        if (act.name == "connect to HIDDEN1") {
            EXPECT_EQ("Zorbel - HIDDEN1", act.after[0]);
        }
        if (act.name == "connect to REFUSER") {
            EXPECT_EQ(act.before, act.after);
        }
    }
    // The system's texts as the program reads them: through the seam, from a simulated network.
    auto reason = [](DWORD code) {
        sim::Network texts;
        platform::ScopedPlatform through(texts);
        return fw::SystemErrorText(code);
    };
    EXPECT_TRUE(clean.count(Stop("REFUSER does not answer: " + reason(WSAECONNREFUSED) + ".")));
    EXPECT_TRUE(clean.count(Stop("Unable to delete the user leaver on SERVER1:\nThe user name could not be found.")));
    EXPECT_THAT(Details("LoadLibraryA"), ::testing::Contains("netmsg.dll"));
    std::set<std::string> sites;
    for (const sim::Call& call : net.calls) sites.insert(call.name);
    for (const char* bookkeeping : {"NetApiBufferFree", "CloseServiceHandle", "RegCloseKey", "WNetCloseEnum", "CloseHandle",
                                    "FreeLibrary", "WSACleanup", "Sleep", "TrackPopupMenu", "ShareManage",
                                    "FreeAddrInfoW", "closesocket", "GlobalUnlock", "GlobalFree", "CloseClipboard",
                                    "GetTickCount64", "ResolutionWait",
                                    "DeleteFileA", "LsaClose", "LsaFreeMemory"}) {
        sites.erase(bookkeeping);
    }
    // The errors that the handling of each call tells apart; every call also gets a generic one.
    const std::map<std::string, std::vector<DWORD>> toldApart = {
        {"ControlService", {ERROR_DEPENDENT_SERVICES_RUNNING, ERROR_INVALID_SERVICE_CONTROL}},
        {"StartServiceA", {ERROR_SERVICE_ALREADY_RUNNING}},
        {"DeleteService", {ERROR_DEPENDENT_SERVICES_RUNNING}},
        {"EnumServicesStatusW", {ERROR_MORE_DATA}},
        {"NetShareEnum", {ERROR_MORE_DATA}},
        {"NetWkstaUserEnum", {ERROR_MORE_DATA}},
        {"NetLocalGroupEnum", {ERROR_MORE_DATA}},
        {"NetQueryDisplayInformation", {ERROR_MORE_DATA}},
        {"NetGroupGetUsers", {ERROR_MORE_DATA}},
        {"NetLocalGroupGetMembers", {ERROR_MORE_DATA}},
        {"RegQueryValueExA", {ERROR_MORE_DATA}},
        {"InitiateSystemShutdownW", {ERROR_ACCESS_DENIED}},
        {"AbortSystemShutdownW", {ERROR_ACCESS_DENIED, ERROR_NO_SHUTDOWN_IN_PROGRESS}},
        {"QueryServiceConfigW", {ERROR_INSUFFICIENT_BUFFER}},
        {"QueryServiceConfig2W", {ERROR_INSUFFICIENT_BUFFER}},
        {"EnumDependentServicesW", {ERROR_MORE_DATA}},
    };
    // What each failure adds to what the clean session shows: the messages and beeps of its
    // handling, and those of the session's next steps, which then find less to act on (no
    // row to select, no computer but the local one). Every other failure adds nothing.
    // The session's commands act on SERVER1 (the local computer where the tree is missing).
    const std::string kGeneral = reason(ERROR_GEN_FAILURE) + ".";
    // The service calls' texts are the machine's (the simulated network's message table).
    const std::string kDeviceText = "A device attached to the system is not functioning.";
    const std::string kNoSelection = Stop("Select one service for this operation");
    const std::string kNotPending =
        Stop("Unable to abort the system shutdown of SERVER1 because no shutdown was in progress");
    const std::string kDeniedText = "You dont have enough permissions to do so.\nAccess is denied";
    const std::string kDependents = Exclamation(
        "Stopping service is in Progress\nA stop control has been sent to a service that other running services are "
        "dependent on.");
    const std::string kAfterColon = ":\n" + reason(ERROR_GEN_FAILURE);
    const std::string kEndRemote = Stop("Unable to end process notepad.exe (300) on SERVER1" + kAfterColon);
    const std::string kStartRemote = Stop("Unable to start notepad.exe on SERVER1" + kAfterColon);
    const std::string kEndLocal = Stop("Unable to end process notepad.exe (300) on LOCALPC" + kAfterColon);
    // The local computer stays the current machine and lists the process spawned there.
    const std::string kEndSpawned =
        Box("Do you want to end process notepad.exe (5000) on LOCALPC?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    const std::set<std::string> kNoAnswers = {Stop("REFUSER does not answer: " + kGeneral),
                                              Stop("HIDDEN1 does not answer: " + kGeneral)};
    const std::set<std::string> kNotCopied = {Stop("Unable to copy the selection to the clipboard:\n" + kGeneral)};
    const std::set<std::string> kNotWritten = {Stop("Unable to export the page to C:\\Reports\\shares.csv:\n" + kGeneral)};
    const std::string kSheetRead = Stop("Unable to read the settings of Messenger on SERVER1:\n" + kDeviceText);
    const std::string kSheetWrite = Stop("Unable to apply the changes to Messenger on SERVER1:\n" + kDeviceText);
    const std::set<std::string> kNotInstalled = {Stop("Unable to install Alerter on SERVER1:\n" + kDeviceText),
                                                 Stop("Unable to install NewSvc on SERVER1:\n" + kDeviceText)};
    // The account commands: what failed and where, then the system's text.
    auto refused = [&](const std::string& failed) { return Stop(failed + " on SERVER1:\n" + kGeneral); };
    const std::string kRight = "Access this computer from the network (SeNetworkLogonRight)";
    const std::string kNoAccount = Stop("Unable to grant " + kRight + " to jsmith on LOCALPC:\n" +
                                        reason(ERROR_NONE_MAPPED) + ".\nCheck the name in the Account field.");
    const std::string kNotGranted = Exclamation(
        "The service now logs on as SALES\\svc, but the account could not be granted the Log On As A Service right:\n"
        "A device attached to the system is not functioning.");
    const std::string kNoPrivilege =
        Stop("Unable to apply the changes to Messenger on SERVER1:\nA required privilege is not held by the client.");
    const std::map<std::pair<std::string, DWORD>, std::set<std::string>> added = {
        // Neither computer outside the tree is reached; the session stays on SERVER1, whose
        // shares it then copies and exports as it would HIDDEN1's.
        {{"WSAStartup", ERROR_GEN_FAILURE}, kNoAnswers},
        {{"StartResolution", ERROR_GEN_FAILURE}, kNoAnswers},
        {{"ResolutionResult", ERROR_GEN_FAILURE}, kNoAnswers},
        {{"socket", ERROR_GEN_FAILURE}, kNoAnswers},
        {{"ioctlsocket", ERROR_GEN_FAILURE}, kNoAnswers},
        {{"connect", ERROR_GEN_FAILURE}, kNoAnswers},
        {{"select", ERROR_GEN_FAILURE}, kNoAnswers},
        // Only the refusal is asked about.
        {{"getsockopt", ERROR_GEN_FAILURE}, {Stop("REFUSER does not answer: " + kGeneral)}},
        {{"OpenClipboard", ERROR_GEN_FAILURE}, kNotCopied},
        {{"EmptyClipboard", ERROR_GEN_FAILURE}, kNotCopied},
        {{"GlobalAlloc", ERROR_GEN_FAILURE}, kNotCopied},
        {{"GlobalLock", ERROR_GEN_FAILURE}, kNotCopied},
        {{"SetClipboardData", ERROR_GEN_FAILURE}, kNotCopied},
        {{"GetSaveFileNameA", ERROR_GEN_FAILURE}, {Stop("Unable to show the Save dialog (error 31).")}},
        {{"CreateFileA", ERROR_GEN_FAILURE}, kNotWritten},
        {{"WriteFile", ERROR_GEN_FAILURE}, kNotWritten},
        {{"MoveFileExA", ERROR_GEN_FAILURE}, kNotWritten},
        {{"FlushFileBuffers", ERROR_GEN_FAILURE}, kNotWritten},
        {{"GetFileAttributesA", ERROR_GEN_FAILURE}, kNotWritten},
        {{"GetTempFileNameA", ERROR_GEN_FAILURE}, kNotWritten},
        {{"ReplaceFileA", ERROR_GEN_FAILURE}, kNotWritten},
        // No shares listed: the copy finds no row and beeps.
        {{"NetShareEnum", ERROR_GEN_FAILURE}, {Beep(MB_OK)}},
        {{"NetShareEnum", ERROR_MORE_DATA}, {Beep(MB_OK)}},
        // Pause and stop refused; Continue then finds a running service and beeps.
        {{"ControlService", ERROR_GEN_FAILURE},
         {Stop("Unable to pause Spooler on SERVER1:\n" + kDeviceText),
          Stop("Unable to stop Messenger on SERVER1:\n" + kDeviceText), Beep(MB_OK)}},
        {{"ControlService", ERROR_DEPENDENT_SERVICES_RUNNING},
         {Stop("Unable to pause Spooler on SERVER1:\nA stop control has been sent to a service that other running "
               "services are dependent on."),
          kDependents, Beep(MB_OK)}},
        {{"ControlService", ERROR_INVALID_SERVICE_CONTROL},
         {Stop("Unable to pause Spooler on SERVER1:\nFailed to control because\nthe requested control is not valid for "
               "this service"),
          Stop("Unable to stop Messenger on SERVER1:\nFailed to control because\nthe requested control is not valid for "
               "this service"),
          Beep(MB_OK)}},
        {{"StartServiceA", ERROR_GEN_FAILURE}, {Stop("Unable to start Alerter on SERVER1:\n" + kDeviceText)}},
        {{"DeleteService", ERROR_GEN_FAILURE}, {Stop("Unable to remove Spooler on SERVER1:\n" + kDeviceText)}},
        {{"DeleteService", ERROR_DEPENDENT_SERVICES_RUNNING}, {kDependents}},
        // Every operation says the service was not opened, and why; the sheet does not open.
        {{"OpenServiceW", ERROR_GEN_FAILURE},
         {kSheetRead, Stop("Unable to start Alerter on SERVER1:\n" + kDeviceText),
          Stop("Unable to pause Spooler on SERVER1:\n" + kDeviceText),
          Stop("Unable to continue Spooler on SERVER1:\n" + kDeviceText),
          Stop("Unable to stop Messenger on SERVER1:\n" + kDeviceText),
          Stop("Unable to remove Spooler on SERVER1:\n" + kDeviceText)}},
        {{"QueryServiceConfigW", ERROR_GEN_FAILURE}, {kSheetRead}},
        {{"QueryServiceConfigW", ERROR_INSUFFICIENT_BUFFER},
         {Stop("Unable to read the settings of Messenger on SERVER1:\nThe data area passed to a system call is too small.")}},
        {{"ChangeServiceConfigW", ERROR_GEN_FAILURE}, {kSheetWrite}},
        // The install's description refused says the service is in.
        {{"ChangeServiceConfig2W", ERROR_GEN_FAILURE},
         {kSheetWrite, Exclamation("The service NewSvc is installed on SERVER1, but its description could not be set:\n" +
                                   kDeviceText)}},
        {{"CreateServiceW", ERROR_GEN_FAILURE}, kNotInstalled},
        // The shutdown privilege not enabled: the manager refuses the computer restart.
        {{"OpenProcessToken", ERROR_GEN_FAILURE}, {kNoPrivilege}},
        {{"LookupPrivilegeValueA", ERROR_GEN_FAILURE}, {kNoPrivilege}},
        {{"AdjustTokenPrivileges", ERROR_GEN_FAILURE}, {kNoPrivilege}},
        // No system text: the number of the error the install was refused with.
        {{"FormatMessageA", ERROR_GEN_FAILURE}, {Stop("Unable to install Alerter on SERVER1:\nError 1073")}},
        {{"QueryServiceStatus", ERROR_GEN_FAILURE}, {Beep(MB_OK)}},
        // No service list: the load beeps or stays empty, and every operation finds no row.
        {{"OpenSCManagerW", ERROR_GEN_FAILURE},
         {kNoSelection, Beep(MB_OK), *kNotInstalled.begin(), *kNotInstalled.rbegin()}},
        {{"EnumServicesStatusW", ERROR_GEN_FAILURE}, {kNoSelection, Beep(MB_OK)}},
        {{"EnumServicesStatusW", ERROR_MORE_DATA}, {kNoSelection, Beep(MB_OK)}},
        // The shutdown refused; the abort that follows finds none pending.
        {{"InitiateSystemShutdownW", ERROR_GEN_FAILURE}, {Stop("Unable to restart SERVER1" + kAfterColon), kNotPending}},
        {{"InitiateSystemShutdownW", ERROR_ACCESS_DENIED}, {Stop("Unable to restart SERVER1:\n" + kDeniedText), kNotPending}},
        {{"AbortSystemShutdownW", ERROR_GEN_FAILURE}, {Stop("Unable to abort the system shutdown of SERVER1" + kAfterColon)}},
        {{"AbortSystemShutdownW", ERROR_ACCESS_DENIED},
         {Stop("Unable to abort the system shutdown of SERVER1:\n" + kDeniedText)}},
        {{"AbortSystemShutdownW", ERROR_NO_SHUTDOWN_IN_PROGRESS}, {kNotPending}},
        // Share information unreadable: no sheet but the reason, and stop sharing is refused.
        {{"NetShareGetInfo", ERROR_GEN_FAILURE},
         {refused("Unable to stop sharing laser"), Exclamation("Unable to read the share public on SERVER1:\n" + kGeneral)}},
        {{"NetShareDel", ERROR_GEN_FAILURE}, {refused("Unable to stop sharing laser")}},
        // Account changes refused: what failed and where, then the system's text.
        {{"NetUserDel", ERROR_GEN_FAILURE},
         {refused("Unable to delete the user backup"), refused("Unable to delete the user leaver")}},
        {{"NetUserSetInfo", ERROR_GEN_FAILURE},
         {refused("Unable to rename the user jsmith"),
          Stop("The user newbie was created on SERVER1, but these steps failed:\n\nSetting the full name: " + kGeneral),
          Stop("Unable to apply the changes to jsmith on SERVER1:\n\nSetting the description: " + kGeneral)}},
        {{"NetLocalGroupSetInfo", ERROR_GEN_FAILURE},
         {Stop("Unable to apply the changes to Administrators on SERVER1:\n\nSetting the description: " + kGeneral)}},
        {{"NetUserAdd", ERROR_GEN_FAILURE},
         {refused("Unable to create the user newbie"), refused("Unable to create the user copied")}},
        {{"NetUserGetInfo", ERROR_GEN_FAILURE}, {refused("Unable to read the user jsmith")}},
        // The new user's groups unread: its groups are all asked for.
        {{"NetUserGetGroups", ERROR_GEN_FAILURE},
         {refused("Unable to read the user jsmith"),
          Stop("The user newbie was created on SERVER1, but these steps failed:\n\nReading the groups the user is in: " +
               kGeneral)}},
        // A group's members unread: no copy, no sheet.
        {{"NetLocalGroupGetMembers", ERROR_GEN_FAILURE}, {refused("Unable to read the group Administrators")}},
        {{"NetLocalGroupGetMembers", ERROR_MORE_DATA},
         {Stop("Unable to read the group Administrators on SERVER1:\n" + reason(ERROR_MORE_DATA) + ".")}},
        {{"NetUserGetLocalGroups", ERROR_GEN_FAILURE}, {refused("Unable to read the user jsmith")}},
        {{"NetGroupAddUser", ERROR_GEN_FAILURE},
         {Stop("The user newbie was created on SERVER1, but these steps failed:\n\nAdding the user to the group Domain "
               "Users: " +
               kGeneral),
          Stop("The user copied was created on SERVER1, but these steps failed:\n\nAdding the user to the group Domain "
               "Users: " +
               kGeneral)}},
        {{"NetLocalGroupAddMembers", ERROR_GEN_FAILURE},
         {Stop("The user newbie was created on SERVER1, but these steps failed:\n\nAdding the user to the group "
               "Administrators: " +
               kGeneral),
          Stop("The user copied was created on SERVER1, but these steps failed:\n\nAdding the user to the group "
               "Administrators: " +
               kGeneral),
          Stop("The group team was created on SERVER1, but these steps failed:\n\nAdding jsmith to the group: " + kGeneral),
          Stop("The group team2 was created on SERVER1, but these steps failed:\n\nAdding SALES\\jsmith to the group: " +
               kGeneral)}},
        {{"NetLocalGroupAdd", ERROR_GEN_FAILURE},
         {refused("Unable to create the group team"), refused("Unable to create the group team2")}},
        {{"NetUserModalsGet", ERROR_GEN_FAILURE}, {Stop("Unable to read the password policy of SERVER1:\n" + kGeneral)}},
        {{"LsaOpenPolicy", ERROR_GEN_FAILURE},
         {Stop("Unable to read the audit policy of SERVER1:\n" + kGeneral),
          Stop("Unable to read the user rights of SERVER1:\n" + kGeneral), kNotGranted,
          refused("Unable to read the group Administrators")}},
        // The account domain unread: the group's members cannot be told apart.
        {{"LsaQueryInformationPolicy", ERROR_GEN_FAILURE},
         {Stop("Unable to read the audit policy of SERVER1:\n" + kGeneral), refused("Unable to read the group Administrators")}},
        {{"LsaSetInformationPolicy", ERROR_GEN_FAILURE}, {Stop("Unable to change the audit policy of SERVER1:\n" + kGeneral)}},
        // No holders listed: Remove takes back the account just added.
        {{"LsaEnumerateAccountsWithUserRight", ERROR_GEN_FAILURE}, {refused("Unable to read who holds " + kRight)}},
        // The holders unnamed: SALES\\jsmith is not found, and Remove takes back the account just added.
        {{"LsaLookupSids", ERROR_GEN_FAILURE}, {refused("Unable to name the holders of " + kRight)}},
        {{"LsaLookupNames2", ERROR_GEN_FAILURE}, {refused("Unable to grant " + kRight + " to jsmith"), kNotGranted}},
        {{"LsaAddAccountRights", ERROR_GEN_FAILURE},
         {Stop("Unable to change the user rights of SERVER1:\n\nGranting Access this computer from the network to "
               "SERVER1\\jsmith: " +
               kGeneral),
          kNotGranted}},
        {{"LsaRemoveAccountRights", ERROR_GEN_FAILURE},
         {Stop("Unable to change the user rights of SERVER1:\n\nTaking Access this computer from the network from "
               "SALES\\jsmith: " +
               kGeneral)}},
        {{"NetUserModalsSet", ERROR_GEN_FAILURE},
         {Stop("Unable to change the account policies of SERVER1:\n\nThe password policy: " + kGeneral)}},
        {{"NetLocalGroupGetInfo", ERROR_GEN_FAILURE}, {refused("Unable to read the group Administrators")}},
        {{"NetUserEnum", ERROR_GEN_FAILURE}, {Stop("Unable to read the users of SERVER1:\n" + kGeneral)}},
        // A file not closed: the system's text (the machine's table).
        {{"NetFileClose", ERROR_GEN_FAILURE}, {Stop("Unable to close C:\\PUBLIC\\A.DOC on SERVER1:\n" + kDeviceText)}},
        // Connect As stays open and is cancelled; a session that cannot be ended is kept.
        {{"WNetAddConnection2W", ERROR_GEN_FAILURE}, {Stop("Unable to connect to HIDDEN1 as HIDDEN1\\admin:\n" + kGeneral)}},
        {{"WNetCancelConnection2W", ERROR_GEN_FAILURE}, {Stop("Unable to end the session with HIDDEN1:\n" + kGeneral)}},
        // No connection to pick: Disconnect beeps. No open file: the connection is picked.
        {{"NetConnectionEnum", ERROR_GEN_FAILURE}, {Beep(MB_OK)}},
        {{"NetFileEnum", ERROR_GEN_FAILURE},
         {Box("Are you sure you want to disconnect jsmith from all connected resources\nThis may result in loss of data",
              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)}},
        // No share-management library: the exclamation beep.
        {{"LoadLibraryA", ERROR_GEN_FAILURE}, {Beep(MB_ICONEXCLAMATION)}},
        {{"GetProcAddress", ERROR_GEN_FAILURE}, {Beep(MB_ICONEXCLAMATION)}},
        // No network tree: the local computer stays the current machine, whose services and
        // accounts the session does not name.
        {{"WNetOpenEnumW", ERROR_GEN_FAILURE},
         {Box("Are you sure to Restart machine LOCALPC", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), kNoSelection,
          Beep(MB_OK), kNoAccount, kEndSpawned}},
        {{"WNetEnumResourceW", ERROR_GEN_FAILURE},
         {Box("Are you sure to Restart machine LOCALPC", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), kNoSelection,
          Beep(MB_OK), kNoAccount, kEndSpawned}},
        // A process command refused: the system's text. Without the service, both are refused.
        {{"ConnectManagement", ERROR_GEN_FAILURE}, {kEndRemote, kStartRemote}},
        {{"ManagementExecMethod", ERROR_GEN_FAILURE}, {kEndRemote, kStartRemote}},
        {{"ManagementGetProperty", ERROR_GEN_FAILURE}, {kEndRemote}},
        {{"OpenProcess", ERROR_GEN_FAILURE}, {kEndLocal}},
        {{"TerminateProcess", ERROR_GEN_FAILURE}, {kEndLocal}},
        {{"CreateProcessW", ERROR_GEN_FAILURE}, {Stop("Unable to start notepad.exe on LOCALPC" + kAfterColon)}},
        // No list of the local computer's processes (its snapshot): no row to end.
        {{"CreateToolhelp32Snapshot", ERROR_GEN_FAILURE}, {Beep(MB_OK)}},
        {{"Process32FirstW", ERROR_GEN_FAILURE}, {Beep(MB_OK)}},
        {{"Process32NextW", ERROR_GEN_FAILURE}, {Beep(MB_OK)}},
        // No performance data of another computer: its management service lists the processes,
        // and each command finds its row as before.
        {{"RegConnectRegistryW", ERROR_GEN_FAILURE}, {}},
        {{"RegOpenKeyExA", ERROR_GEN_FAILURE}, {}},
        {{"RegQueryValueExA", ERROR_GEN_FAILURE}, {}},
        {{"RegQueryValueExA", ERROR_MORE_DATA}, {}},
        // Without the local computer's name, \\LOCALPC is read as another computer, whose
        // performance data has no processes: its management service lists them.
        {{"GetComputerNameW", ERROR_GEN_FAILURE}, {}},
    };
    int faults = 0;
    for (const std::string& site : sites) {
        std::vector<DWORD> codes = {ERROR_GEN_FAILURE};
        auto it = toldApart.find(site);
        if (it != toldApart.end()) codes.insert(codes.end(), it->second.begin(), it->second.end());
        for (DWORD code : codes) {
            ++faults;
            std::set<std::string> shown;
            // A session that could never be ended would outlive the program: the end at exit succeeds.
            std::vector<std::string> problems = Run(
                [&](sim::Network& n) { site == "WNetCancelConnection2W" ? n.Fail(site, code, 2) : n.FailAlways(site, code); },
                &shown);
            std::string failure = site + " failing with " + std::to_string(code);
            EXPECT_TRUE(problems.empty()) << failure << ": " << ::testing::PrintToString(problems);
            std::set<std::string> extra;
            for (const std::string& event : shown) {
                if (!clean.count(event)) extra.insert(event);
            }
            auto expected = added.find({site, code});
            EXPECT_EQ(expected == added.end() ? std::set<std::string>{} : expected->second, extra) << failure;
            // A command whose call failed, and which changed nothing else, leaves everything on show.
            for (const Act& act : acts) {
                bool failed = false, changed = false;
                for (size_t i = act.firstCall; i < act.endCall; ++i) {
                    failed = failed || net.calls[i].name == site;
                    changed = changed || (net.calls[i].name != site && kChangingCalls.count(net.calls[i].name));
                }
                if (failed && !changed) {
                    EXPECT_EQ(act.before, act.after) << failure << ", " << act.name;
                }
            }
        }
    }
    std::printf("fault sweep: %zu call sites, %d faults injected\n", sites.size(), faults);
    EXPECT_GT(sites.size(), 30u);
    // The session reaches the export's file calls, the replace of an existing file included.
    for (const char* call : {"GetFileAttributesA", "GetTempFileNameA", "CreateFileA", "WriteFile", "FlushFileBuffers",
                             "MoveFileExA", "ReplaceFileA"}) {
        EXPECT_TRUE(sites.count(call)) << call;
    }
    // The session reaches the process list through the management service.
    EXPECT_TRUE(sites.count("ManagementExecQuery"));
    // The session reaches the account commands' calls.
    for (const char* call : {"NetUserDel", "NetUserSetInfo", "NetUserAdd", "NetGroupAddUser", "NetLocalGroupAddMembers",
                             "NetUserGetInfo", "NetUserGetGroups", "NetUserGetLocalGroups", "NetLocalGroupAdd",
                             "NetLocalGroupGetInfo", "NetUserEnum", "NetLocalGroupSetInfo",
                             "NetUserModalsGet", "NetUserModalsSet", "LsaOpenPolicy", "LsaQueryInformationPolicy",
                             "LsaSetInformationPolicy", "LsaEnumerateAccountsWithUserRight", "LsaLookupSids",
                             "LsaLookupNames2", "LsaAddAccountRights", "LsaRemoveAccountRights",
                             "WNetAddConnection2W", "WNetCancelConnection2W"}) {
        EXPECT_TRUE(sites.count(call)) << call;
    }
}

TEST_F(FaultSweep, SpoiltTextsAndOverstatedCounts) {
    using TF = sim::Network::TextFault;
    for (TF fault : {TF::kNull, TF::kEmpty, TF::kLong}) {
        std::vector<std::string> problems = Run([&](sim::Network& n) { n.textFault = fault; });
        EXPECT_TRUE(problems.empty()) << static_cast<int>(fault) << ": " << ::testing::PrintToString(problems);
    }
    std::vector<std::string> problems = Run([](sim::Network& n) { n.overstateCounts = 1000; });
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(FaultSweep, BatchesThatNeverEnd) {
    netapi::ScopedEntryCeiling ceiling(200);
    using Endless = sim::Network::Endless;
    for (Endless mode : {Endless::kStuck, Endless::kForever}) {
        std::vector<std::string> problems = Run([&](sim::Network& n) { n.endless = mode; });
        EXPECT_TRUE(problems.empty()) << static_cast<int>(mode) << ": " << ::testing::PrintToString(problems);
    }
}

}  // namespace
