// Pictures of every dialog as the user sees it, saved next to the test as artifacts
// (dialog-*.bmp), so that their layout can be looked at after a run.
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "pages/shares/share_manage.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"
#include "support/app_fixture.h"
#include "support/user_fixture.h"

namespace {

// Both tests work on ALPHA in a simulated network. A dialog command does not return to the test
// until its dialog is closed, so each picture is taken by a callback set up beforehand, and that
// callback must also close the window.
class DialogPictures : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        sim::Computer& alpha = *net.Find("ALPHA");
        alpha.shares = {{L"public", STYPE_DISKTREE, L"Files for everyone", L"C:\\PUBLIC", 10}};
        alpha.connections = {{L"public", L"jsmith", L"STATION9"}, {L"public", L"", L"KIOSK"}};
        alpha.processes = {{u"Idle", 0}, {u"System", 4}, {u"notepad", 300}};
        alpha.files = {{7, L"C:\\PUBLIC\\REPORT.DOC", L"jsmith", L"STATION9", PERM_FILE_READ},
                       {8, L"C:\\PUBLIC\\BUDGET.XLS", L"jsmith", L"STATION9", PERM_FILE_WRITE}};
        AddAlphaAccounts(alpha);
        alpha.services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING}, {L"RpcSs", L"Remote Procedure Call", SERVICE_RUNNING},
                          {L"Fax", L"Fax Service", SERVICE_STOPPED}};
        sim::ServiceConfig& spooler = alpha.services[0].config;
        spooler.type = SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS;
        spooler.start = SERVICE_AUTO_START;
        spooler.path = L"C:\\WINNT\\system32\\spoolss.exe";
        // Windows marks a load order group among the dependencies with a leading plus sign; RpcSs
        // is a plain service.
        spooler.dependencies = {L"RpcSs", L"+SpoolerGroup"};
        spooler.description = L"Keeps the print jobs of this computer until the printers take them.";
        // The reset period counts in seconds, so this is one day; the delays of the actions count
        // in milliseconds, so each waits one minute.
        spooler.resetPeriod = 86400;
        spooler.actions = {{SC_ACTION_RESTART, 60000}, {SC_ACTION_RUN_COMMAND, 60000}, {SC_ACTION_REBOOT, 60000}};
        spooler.command = L"\"C:\\Program Files\\Admin\\notify.exe\" /service Spooler";
        // Fax needs Spooler and Spooler needs RpcSs, which gives the dependencies page something
        // to list in both directions.
        alpha.services[2].config.dependencies = {L"Spooler"};
        net.hasShareLibrary = true;
        // Hands the share management call to OwnShareManage, so that the manage-shares picture
        // shows that function's dialog.
        net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };
        Start();
        // Needs the tree of the started application, and makes ALPHA the machine that the later
        // page commands work on.
        SelectTreePath("Microsoft Windows Network/OFFICE/ALPHA");
    }
    // Opens a dialog with `command`, saves its picture, closes it with `close`.
    void Picture(UINT command, const std::string& name, std::function<void(HWND)> close) {
        bool saved = false;
        OnNextDialog([&, close](HWND dialog) {
            // Let the system's own boxes finish drawing their buttons.
            for (int i = 0; i < 3; ++i) {
                Pump();
                ::Sleep(100);
            }
            // Saved before close runs, while the window still exists, so anything close changes in
            // the dialog comes after this picture.
            saved = SavePicture(dialog, "dialog-" + name + ".bmp");
            close(dialog);
        });
        Command(command);
        EXPECT_TRUE(saved) << name;
    }
    static void Cancel(HWND sheet) { ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0); }
};

TEST_F(DialogPictures, EveryDialog) {
    Picture(ID_APP_ABOUT, "about", [](HWND d) { ClickButton(d, IDOK); });
    Picture(ID_SHUTDOWN, "shutdown", [](HWND d) { ClickButton(d, IDCANCEL); });
    Picture(ID_CONNECT_COMPUTER, "connect", [](HWND d) { ClickButton(d, IDCANCEL); });
    Command(ID_PAGE_SHARES);
    SelectRow(Host().Shares().Handle(), "public");
    Picture(ID_SHARE_PROPERTIES, "share-properties", &Cancel);
    Picture(ID_SHARE_CONNECTIONS, "share-connections", &Cancel);
    Picture(ID_MANAGE_SHARES, "manage-shares", [](HWND d) { ClickButton(d, IDCANCEL); });
    Command(ID_PAGE_SERVICES);
    SelectRow(Host().Services().Handle(), "Spooler");
    // The order must match the sheet's tabs, as the index doubles as the page number sent to the
    // sheet: 2 selects dependencies.
    const char* const kPages[] = {"general", "logon", "dependencies", "recovery"};
    for (int page = 0; page < 4; ++page) {
        bool saved = false;
        OnNextDialog([&, page](HWND sheet) {
            ::SendMessageA(sheet, PSM_SETCURSEL, page, 0);
            // A page shown for the first time paints its controls in turns.
            for (int i = 0; i < 3; ++i) {
                Pump();
                ::Sleep(50);
            }
            saved = SavePicture(sheet, std::string("dialog-service-") + kPages[page] + ".bmp");
            Cancel(sheet);
        });
        Command(ID_SERVICE_PROPERTIES);
        EXPECT_TRUE(saved) << kPages[page];
    }
    Picture(ID_SERVICE_INSTALL, "install-service", [](HWND d) { ClickButton(d, IDCANCEL); });
    Command(ID_PAGE_PROCESSES);
    Picture(ID_PROCESS_NEW, "spawn-process", [](HWND d) {
        ::SetDlgItemTextA(d, IDC_SPAWN_COMMAND, "notepad.exe C:\\notes.txt");
        ClickButton(d, IDCANCEL);
    });
    // The question is a real message box, shown by the system.
    SelectRow(Host().Processes().Handle(), "notepad.exe");
    net.interactive = true;
    Picture(ID_PROCESS_KILL, "kill-process", [](HWND d) { ClickButton(d, IDNO); });
    net.interactive = false;
}

// The account dialogs of the Users page, filled in as a user would leave them.
TEST_F(DialogPictures, AccountDialogs) {
    Command(ID_PAGE_USERS);
    // Walks the groups under the root, then the members under the match, comparing whole texts
    // with case. An empty member selects the group itself. If either name is missing, item ends as
    // null, and ASSERT_NE reports the pair and leaves the lambda before Select; the test itself
    // carries on.
    auto select = [&](const std::string& group, const std::string& member) {
        CUserCtrl& page = Host().Users();
        HTREEITEM item = page.Child(page.Root());
        while (item && U8(page.Text(item)) != group) item = page.Sibling(item);
        if (item && !member.empty()) {
            item = page.Child(item);
            while (item && U8(page.Text(item)) != member) item = page.Sibling(item);
        }
        ASSERT_NE(nullptr, item) << group << "/" << member;
        page.Select(item);
    };
    auto cancel = [](HWND d) { ClickButton(d, IDCANCEL); };
    select("Engineers", "");
    // Picture first saves the dialog as it opens, as dialog-new-user.bmp; this closing step then
    // fills the fields and saves under the same name, so the file ends up showing the filled
    // dialog.
    Picture(ID_USER_NEW, "new-user", [&](HWND d) {
        ::SetDlgItemTextA(d, IDC_NU_NAME, "jdoe");
        ::SetDlgItemTextA(d, IDC_NU_FULL_NAME, "Jane Doe");
        ::SetDlgItemTextA(d, IDC_NU_DESCRIPTION, "Quality assurance");
        ::SetDlgItemTextA(d, IDC_NU_PASSWORD, "secret");
        ::SetDlgItemTextA(d, IDC_NU_CONFIRM, "secret");
        ::CheckDlgButton(d, IDC_NU_MUST_CHANGE, BST_CHECKED);
        Pump();
        SavePicture(d, "dialog-new-user.bmp");
        cancel(d);
    });
    select("Engineers", "jsmith");
    Picture(ID_USER_COPY, "copy-user", cancel);
    Picture(ID_USER_RENAME, "rename", cancel);
    Picture(ID_GROUP_NEW, "new-group", [&](HWND d) {
        ::CheckRadioButton(d, IDC_NG_GLOBAL, IDC_NG_LOCAL, IDC_NG_GLOBAL);
        ::SetDlgItemTextA(d, IDC_NG_NAME, "Testers");
        ::SetDlgItemTextA(d, IDC_NG_DESCRIPTION, "Quality assurance");
        Pump();
        SavePicture(d, "dialog-new-group.bmp");
        cancel(d);
    });
    select("Administrators", "");
    // With a group selected, the same copy command opens the group's dialog; with jsmith selected
    // it copied the user.
    Picture(ID_USER_COPY, "copy-group", cancel);
    // The sheets, page by page.
    select("Engineers", "jsmith");
    // Picture itself saves page 0 as user-general; the callback then turns to pages 1 and 2 of the
    // same open sheet and saves each before cancelling.
    Picture(ID_USER_PROPERTIES, "user-general", [&](HWND sheet) {
        for (auto [index, name] : {std::pair<int, const char*>{1, "user-member-of"}, {2, "user-account"}}) {
            ::SendMessageA(sheet, PSM_SETCURSEL, index, 0);
            Pump();
            EXPECT_TRUE(SavePicture(sheet, std::string("dialog-") + name + ".bmp")) << name;
        }
        Cancel(sheet);
    });
    select("Staff", "");
    Picture(ID_USER_PROPERTIES, "group-properties", &Cancel);
    Picture(ID_ACCOUNT_POLICIES, "account-policies", cancel);
    // Set before the command, so that the dialog finds it on opening. The nine entries use each
    // value from 0 to 3 at least once.
    net.Find("ALPHA")->audit.options = {3, 3, 2, 0, 0, 1, 3, 0, 1};
    net.Find("ALPHA")->audit.on = true;
    Picture(ID_AUDIT_POLICIES, "audit-policies", cancel);
    net.Find("ALPHA")->rights = {{L"OFFICE\\Administrator", {L"SeNetworkLogonRight"}},
                                 {L"BUILTIN\\Administrators", {L"SeNetworkLogonRight"}},
                                 {L"OFFICE\\jsmith", {L"SeNetworkLogonRight"}}};
    Picture(ID_RIGHTS_POLICIES, "user-rights", cancel);
}

}  // namespace
