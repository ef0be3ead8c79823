// The program's modal dialogs and property sheets as the user meets them: each is owned by the
// main window and keeps it disabled while it is open, Esc in any page's edit cancels the
// whole sheet, and a button that goes off once pressed leaves the focus on another control.
#include "pages/services/service_ctrl.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"
#include "pages/shares/share_manage.h"
#include "support/user_fixture.h"

using ::testing::ElementsAre;

namespace {

constexpr int kApplyButton = 0x3021;

class ModalSheetsTest : public UserPageTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        sim::Computer& alpha = *net.Find("ALPHA");
        AddAlphaAccounts(alpha);
        alpha.shares = {{L"public", STYPE_DISKTREE, L"Files for everyone", L"C:\\PUBLIC", 10}};
        alpha.services = {{L"Fax", L"Fax Service", SERVICE_STOPPED},
                          {L"Spooler", L"Print Spooler", SERVICE_RUNNING},
                          {L"Messenger", L"Messenger", SERVICE_PAUSED},
                          {L"RpcSs", L"Remote Procedure Call", SERVICE_RUNNING}};
        for (sim::Service& s : alpha.services) s.config.description = L"as it was";
        net.hasShareLibrary = true;
        net.onShareManage = [this](HWND owner, LPCWSTR machine) {
            shareManageOwner = owner;
            shares::OwnShareManage(owner, machine);
        };
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_USERS);
    }

    static bool IsSheet(HWND dialog) { return ::FindWindowExA(dialog, nullptr, WC_TABCONTROLA, nullptr) != nullptr; }
    static void CloseDialog(HWND dialog) {
        if (IsSheet(dialog)) ::SendMessageA(dialog, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        else ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    static HWND ShowPage(HWND sheet, int index) {
        ::SendMessageA(sheet, PSM_SETCURSEL, index, 0);
        return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    static void Type(HWND edit, const char* text) {
        ::SendMessageA(edit, EM_SETSEL, 0, -1);
        ::SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }
    // A key pressed and let go on the control with the focus, through the sheet's own loop
    // once the current message is done.
    static void PostKey(HWND control, UINT vk) {
        ::SetFocus(control);
        ::PostMessageA(control, WM_KEYDOWN, vk, 1);
        ::PostMessageA(control, WM_KEYUP, vk, 0xC0000001);
    }

    // Opens a sheet with `command`, runs `steps` on it, and then `after` on what the steps left
    // open (which is then cancelled). True when the steps closed the sheet.
    bool WithSheet(UINT command, const std::function<void(HWND)>& steps, const std::function<void(HWND)>& after) {
        bool opened = false, leftOpen = false;
        OnNextDialog([&](HWND sheet) {
            opened = true;
            steps(sheet);
            // Posted messages all go before the next timer message: the keys are handled first.
            OnNextDialog([&](HWND open) {
                leftOpen = true;
                after(open);
                CloseDialog(open);
            });
        });
        Command(command);
        ForgetDialogActions();
        EXPECT_TRUE(opened) << command;
        return opened && !leftOpen;
    }

    // The writes of every sheet, by name.
    int Writes() const {
        int n = 0;
        for (const char* call : {"ChangeServiceConfigW", "ChangeServiceConfig2W", "NetUserSetInfo", "NetGroupSetInfo",
                                 "NetLocalGroupSetInfo", "NetShareSetInfo"}) {
            n += net.CallCount(call);
        }
        return n;
    }

    // Where the focus is: "on a control" of the sheet that is visible and enabled, or what is wrong.
    static std::string FocusIn(HWND sheet) {
        HWND focus = ::GetFocus();
        if (!focus) return "no focus";
        if (!::IsChild(sheet, focus)) return "outside the sheet";
        if (!::IsWindowEnabled(focus)) return "disabled " + WindowText(focus);
        if (!::IsWindowVisible(focus)) return "hidden " + WindowText(focus);
        return "on a control";
    }

    HWND shareManageOwner = nullptr;
};

struct Opener {
    const char* what;
    UINT page;
    const char* select;  // the row or Users node selected first, if any
    UINT command;
};

const Opener kModals[] = {
    {"About", ID_PAGE_INFO, nullptr, ID_APP_ABOUT},
    {"Shut Down", ID_PAGE_INFO, nullptr, ID_SHUTDOWN},
    {"Connect to Computer", ID_PAGE_INFO, nullptr, ID_CONNECT_COMPUTER},
    {"share sheet, properties", ID_PAGE_SHARES, "public", ID_SHARE_PROPERTIES},
    {"share sheet, connections", ID_PAGE_SHARES, "public", ID_SHARE_CONNECTIONS},
    {"Manage Shares", ID_PAGE_SHARES, nullptr, ID_MANAGE_SHARES},
    {"service sheet", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_PROPERTIES},
    {"Install Service", ID_PAGE_SERVICES, nullptr, ID_SERVICE_INSTALL},
    {"Spawn New Process", ID_PAGE_PROCESSES, nullptr, ID_PROCESS_NEW},
    {"New User", ID_PAGE_USERS, "Users", ID_USER_NEW},
    {"New Group", ID_PAGE_USERS, "Users", ID_GROUP_NEW},
    {"Copy of a user", ID_PAGE_USERS, "Engineers/jsmith", ID_USER_COPY},
    {"Copy of a group", ID_PAGE_USERS, "Staff", ID_USER_COPY},
    {"Rename", ID_PAGE_USERS, "Engineers/jsmith", ID_USER_RENAME},
    {"user sheet", ID_PAGE_USERS, "Engineers/jsmith", ID_USER_PROPERTIES},
    {"group sheet", ID_PAGE_USERS, "Staff", ID_USER_PROPERTIES},
    {"Account Policies", ID_PAGE_USERS, nullptr, ID_ACCOUNT_POLICIES},
    {"User Rights Policies", ID_PAGE_USERS, nullptr, ID_RIGHTS_POLICIES},
    {"Audit Policies", ID_PAGE_USERS, nullptr, ID_AUDIT_POLICIES},
};

TEST_F(ModalSheetsTest, EveryDialogAndSheetIsOwnedByTheMainWindowAndDisablesIt) {
    HWND frame = Frame().Handle();
    for (const Opener& o : kModals) {
        ShowWith(o.page, o.select);
        bool seen = false, frameEnabled = true;
        HWND owner = nullptr;
        OnNextDialog([&](HWND dialog) {
            seen = true;
            owner = ::GetWindow(dialog, GW_OWNER);
            frameEnabled = ::IsWindowEnabled(frame) != FALSE;
            CloseDialog(dialog);
        });
        Command(o.command);
        ForgetDialogActions();
        EXPECT_TRUE(seen) << o.what;
        EXPECT_EQ(frame, owner) << o.what;
        EXPECT_FALSE(frameEnabled) << o.what << ": a click on the main window would bring it over the dialog";
        EXPECT_TRUE(::IsWindowEnabled(frame)) << o.what << ": enabled again once it closed";
    }
    EXPECT_EQ(frame, shareManageOwner) << "the system's share management gets the main window";
}

TEST_F(ModalSheetsTest, TheSystemsDriveDialogsAreOwnedByTheMainWindow) {
    ShowWith(ID_PAGE_SHARES, "public");
    Command(ID_MAP_DRIVE);
    ClearSelection(Host().Shares().Handle());
    Command(ID_MAP_DRIVE);
    Command(ID_DISCONNECT_DRIVE);
    HWND frame = Frame().Handle();
    EXPECT_THAT(Details("WNetConnectionDialog1W"), ::testing::SizeIs(1));
    EXPECT_THAT(net.driveDialogOwners, ElementsAre(frame, frame, frame));
}

// Esc in an edit of any page, the service description's multi-line edit among them (it closes
// its parent, the page): the whole sheet closes as Cancel, and nothing typed is written.
TEST_F(ModalSheetsTest, EscInAnEditOfAnyPageCancelsTheSheet) {
    const Opener service{"service sheet", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_PROPERTIES};
    const Opener user{"user sheet", ID_PAGE_USERS, "Engineers/jsmith", ID_USER_PROPERTIES};
    const Opener group{"group sheet", ID_PAGE_USERS, "Staff", ID_USER_PROPERTIES};
    const Opener share{"share sheet", ID_PAGE_SHARES, "public", ID_SHARE_PROPERTIES};
    struct Case {
        const char* what;
        const Opener& sheet;
        int index;  // the page
        int edit;
    };
    const Case cases[] = {
        {"service description", service, 0, IDC_SVC_DESCRIPTION},
        {"service display name", service, 0, IDC_SVC_DISPLAY},
        {"service reset days", service, 3, IDC_SVC_RESET_DAYS},
        {"user full name", user, 0, IDC_NU_FULL_NAME},
        {"group description", group, 0, IDC_GP_DESCRIPTION},
        {"share remarks", share, 0, IDC_REMARKS},
    };
    for (const Case& c : cases) {
        ShowWith(c.sheet.page, c.sheet.select);
        net.ClearRecords();
        bool pageShown = true;
        bool closed = WithSheet(
            c.sheet.command,
            [&](HWND sheet) {
                HWND edit = ::GetDlgItem(ShowPage(sheet, c.index), c.edit);
                Type(edit, "typed, then Esc");
                PostKey(edit, VK_ESCAPE);
            },
            [&](HWND sheet) {
                HWND page = reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
                pageShown = ::IsWindowVisible(page) != FALSE;
            });
        EXPECT_TRUE(closed) << c.what;
        EXPECT_TRUE(pageShown) << c.what << ": the page ended itself and left the sheet blank";
        EXPECT_EQ(0, Writes()) << c.what;
        EXPECT_EQ(0, net.CallCount("EnumServicesStatusW")) << c.what << ": nothing changed, the page stays";
    }
    for (const sim::Service& s : net.Find("ALPHA")->services) EXPECT_EQ(L"as it was", s.config.description) << U8(s.name);
    EXPECT_TRUE(net.OpenResources().empty());
}

// A state button pressed from the keyboard goes off as the state changes; the focus moves on
// to a control that is on, so the keyboard keeps working.
TEST_F(ModalSheetsTest, AStateButtonPressedByKeyboardPassesTheFocusOn) {
    struct Case {
        const char* service;
        int button;
        const char* takesFocus;  // the next control in Tab order that is on in the new state
    };
    const Case cases[] = {
        {"Fax", IDC_SVC_START, "S&top"},
        {"Spooler", IDC_SVC_PAUSE, "&Continue"},
        {"Messenger", IDC_SVC_CONTINUE, "OK"},  // the last button: the sheet's first one is next
        {"RpcSs", IDC_SVC_STOP, "OK"},
    };
    for (const Case& c : cases) {
        ShowWith(ID_PAGE_SERVICES, c.service);
        std::string focus, focusText;
        bool pressedOn = true;
        WithSheet(
            ID_SERVICE_PROPERTIES, [&](HWND sheet) { PostKey(::GetDlgItem(ShowPage(sheet, 0), c.button), VK_SPACE); },
            [&](HWND sheet) {
                focus = FocusIn(sheet);
                focusText = ::GetFocus() ? WindowText(::GetFocus()) : "";
                pressedOn = ::IsWindowEnabled(::GetDlgItem(ShowPage(sheet, 0), c.button)) != FALSE;
            });
        EXPECT_FALSE(pressedOn) << c.service << ": the new state does not allow it";
        EXPECT_EQ("on a control", focus) << c.service;
        EXPECT_EQ(c.takesFocus, focusText) << c.service;
    }
    EXPECT_THAT(BoxTexts(), ::testing::Each("Operation completed successfully"));
}

// Apply pressed from the keyboard goes off once everything was written; the focus stays in the sheet.
TEST_F(ModalSheetsTest, ApplyPressedByKeyboardPassesTheFocusOn) {
    struct Case {
        Opener sheet;
        int edit;
        const char* write;
    };
    const Case cases[] = {
        {{"service sheet", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_PROPERTIES}, IDC_SVC_DISPLAY, "ChangeServiceConfigW"},
        {{"user sheet", ID_PAGE_USERS, "Engineers/jsmith", ID_USER_PROPERTIES}, IDC_NU_DESCRIPTION, "NetUserSetInfo"},
        {{"group sheet", ID_PAGE_USERS, "Staff", ID_USER_PROPERTIES}, IDC_GP_DESCRIPTION, "NetLocalGroupSetInfo"},
    };
    for (const Case& c : cases) {
        ShowWith(c.sheet.page, c.sheet.select);
        net.ClearRecords();
        std::string focus;
        bool applyOn = true;
        WithSheet(
            c.sheet.command,
            [&](HWND sheet) {
                Type(::GetDlgItem(ShowPage(sheet, 0), c.edit), "Changed");
                PostKey(::GetDlgItem(sheet, kApplyButton), VK_SPACE);
            },
            [&](HWND sheet) {
                focus = FocusIn(sheet);
                applyOn = ::IsWindowEnabled(::GetDlgItem(sheet, kApplyButton)) != FALSE;
            });
        EXPECT_EQ(1, net.CallCount(c.write)) << c.sheet.what;
        EXPECT_FALSE(applyOn) << c.sheet.what;
        EXPECT_EQ("on a control", focus) << c.sheet.what;
    }
}

}  // namespace
