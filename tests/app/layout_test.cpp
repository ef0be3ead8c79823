// Layout as the user sees it: the list pages' columns, and every dialog's controls, laid out
// by the system from the resource script, against the tables they were designed from.
#include "res/resource.h"
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "pages/shares/share_ctrl.h"
#include "support/app_fixture.h"

#include <commctrl.h>

#include <cstdio>

namespace {

// What a control is; each kind fixes the window class and the type bits of its style.
// An up-down control aligned to its buddy (the row before it) is placed by the control
// itself: it moves to the buddy's right edge and narrows the buddy by its own width.
enum class Kind { kText, kIcon, kRule, kEdit, kBuddyEdit, kRadio, kPush, kDefault, kGroup, kTree, kUpDown };

struct KindTraits {
    const char* cls;
    DWORD typeMask;
    DWORD type;
};

KindTraits Traits(Kind kind) {
    switch (kind) {
    case Kind::kText: return {"Static", SS_TYPEMASK, 0};  // SS_LEFT unless the row says otherwise
    case Kind::kIcon: return {"Static", SS_TYPEMASK, SS_ICON};
    case Kind::kRule: return {"Static", SS_TYPEMASK, SS_ETCHEDHORZ};
    case Kind::kEdit:
    case Kind::kBuddyEdit: return {"Edit", 0, 0};
    case Kind::kRadio: return {"Button", BS_TYPEMASK, BS_AUTORADIOBUTTON};
    // The dialog manager moves BS_DEFPUSHBUTTON to the focused push button: which button is
    // the default is asked of the dialog (DM_GETDEFID), not read from the style.
    case Kind::kPush:
    case Kind::kDefault: return {"Button", BS_TYPEMASK & ~BS_DEFPUSHBUTTON, BS_PUSHBUTTON};
    case Kind::kGroup: return {"Button", BS_TYPEMASK, BS_GROUPBOX};
    case Kind::kTree: return {"SysTreeView32", 0, 0};
    case Kind::kUpDown: return {"msctls_updown32", 0, 0};
    }
    return {"", 0, 0};
}

// One row of a dialog's table: position and size in dialog units, and the style bits the
// row names (WS_DISABLED is always compared: a row that does not name it is enabled).
struct Control {
    Kind kind;
    int id;            // -1 for none
    const char* text;  // nullptr where the program fills it in
    int x, y, cx, cy;
    DWORD style = 0;
    bool bordered = false;
    int icon = 0;  // for an icon, its resource
};

struct DialogSpec {
    const char* name;
    int cx, cy;  // dialog units
    DWORD style;
    const char* face;
    std::vector<Control> controls;
};

std::string Hex(DWORD bits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(bits));
    return text;
}

std::string ClassOf(HWND hwnd) {
    char cls[64] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    return cls;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// Position and size converted each on its own, as the dialog manager places a control.
RECT Mapped(HWND dialog, int x, int y, int cx, int cy) {
    RECT r{x, y, cx, cy};
    ::MapDialogRect(dialog, &r);
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

RECT ClientRectIn(HWND control, HWND dialog) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class LayoutTest : public AppTest {
protected:
    void SetUp() override;
    // Compares the dialog's size, style and font, then its child windows in order (the order
    // is the Tab order) with the table's rows.
    static void ExpectLayout(HWND dialog, const DialogSpec& spec);
    void WithDialog(UINT command, std::function<void(HWND)> check, std::function<void(HWND)> close);
    static void CancelSheet(HWND sheet) { ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0); }
    static HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
    static std::string TabText(HWND sheet, int index);
};

void LayoutTest::ExpectLayout(HWND dialog, const DialogSpec& spec) {
    SCOPED_TRACE(spec.name);
    RECT client{};
    ::GetClientRect(dialog, &client);
    EXPECT_EQ(Describe(Mapped(dialog, 0, 0, spec.cx, spec.cy)), Describe(client));
    DWORD style = static_cast<DWORD>(::GetWindowLongA(dialog, GWL_STYLE));
    EXPECT_EQ(Hex(spec.style), Hex(style & spec.style));
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
    fw::ClientDC dc(dialog);
    EXPECT_EQ(-::MulDiv(8, ::GetDeviceCaps(dc.get(), LOGPIXELSY), 72), font.lfHeight);
    EXPECT_STREQ(spec.face, font.lfFaceName);

    RECT buddyDesigned{}, buddyPlaced{};
    HWND child = ::GetWindow(dialog, GW_CHILD);
    for (const Control& c : spec.controls) {
        std::string row = std::to_string(c.id) + (c.text ? std::string(" \"") + c.text + "\"" : "") + " at " +
                          std::to_string(c.x) + "," + std::to_string(c.y);
        SCOPED_TRACE(row);
        ASSERT_NE(nullptr, child);
        KindTraits traits = Traits(c.kind);
        EXPECT_EQ(c.id, static_cast<int>(static_cast<short>(::GetDlgCtrlID(child))));
        EXPECT_EQ(traits.cls, ClassOf(child));
        if (c.text) {
            EXPECT_EQ(c.text, WindowText(child));
        }
        DWORD actual = static_cast<DWORD>(::GetWindowLongA(child, GWL_STYLE));
        DWORD mask = traits.typeMask | WS_DISABLED | WS_VISIBLE | c.style;
        EXPECT_EQ(Hex(traits.type | WS_VISIBLE | c.style), Hex(actual & mask));
        if (c.bordered) {
            DWORD ex = static_cast<DWORD>(::GetWindowLongA(child, GWL_EXSTYLE));
            EXPECT_TRUE((actual & WS_BORDER) || (ex & WS_EX_CLIENTEDGE));
        }
        if (c.kind == Kind::kDefault) {
            EXPECT_EQ(c.id, LOWORD(::SendMessageA(dialog, DM_GETDEFID, 0, 0)));
        }
        RECT expected = Mapped(dialog, c.x, c.y, c.cx, c.cy);
        RECT placed = ClientRectIn(child, dialog);
        if (c.kind == Kind::kIcon) {
            // An icon control takes the size of its icon; the icon is the one named.
            expected.right = expected.left + ::GetSystemMetrics(SM_CXICON);
            expected.bottom = expected.top + ::GetSystemMetrics(SM_CYICON);
            HICON shown = reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
            EXPECT_EQ(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.icon)), shown);
        }
        if (c.kind == Kind::kBuddyEdit) {
            buddyDesigned = expected;
            buddyPlaced = placed;
            expected.right = placed.right;  // narrowed by the up-down, below
        }
        if (c.kind == Kind::kUpDown) {
            // Glued to the buddy's right edge, over its border at most, within the buddy's
            // designed width, as tall as the buddy.
            constexpr int kBorder = 2;
            EXPECT_EQ(buddyPlaced.top, placed.top);
            EXPECT_EQ(buddyPlaced.bottom, placed.bottom);
            EXPECT_LE(placed.left, buddyPlaced.right);
            EXPECT_GE(placed.left + kBorder, buddyPlaced.right);
            EXPECT_LE(placed.right, buddyDesigned.right);
            EXPECT_GE(placed.right + kBorder, buddyDesigned.right);
            EXPECT_EQ(expected.right - expected.left, placed.right - placed.left);
        } else if (c.kind == Kind::kRule) {
            // The system draws an etched rule with its edges and may make it up to two
            // pixels longer than converted; where it starts and how thick it is are exact.
            EXPECT_EQ(expected.left, placed.left);
            EXPECT_EQ(expected.top, placed.top);
            EXPECT_EQ(expected.bottom, placed.bottom);
            EXPECT_LE(expected.right, placed.right);
            EXPECT_GE(expected.right + 2, placed.right);
        } else {
            EXPECT_EQ(Describe(expected), Describe(placed));
        }
        child = ::GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(nullptr, child) << "a control beyond the table: " << ::GetDlgCtrlID(child);
}

constexpr DWORD kNoWrap = SS_LEFTNOWORDWRAP;

const DialogSpec kAbout = {
    "about box 100", 235, 92, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "MS Sans Serif",
    {
        {Kind::kIcon, -1, nullptr, 11, 13, 20, 20, 0, false, IDR_MAINFRAME},
        {Kind::kText, -1, "Zorbel Version 1.0", 40, 10, 119, 8},
        {Kind::kText, -1, nullptr, 40, 25, 119, 8},
        {Kind::kText, -1, nullptr, 40, 44, 178, 39},
        {Kind::kDefault, IDOK, "OK", 171, 14, 50, 14},
    }};

const DialogSpec kShutdown = {
    "shutdown dialog 1064", 227, 95, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "MS Shell Dlg",
    {
        {Kind::kIcon, -1, nullptr, 7, 11, 20, 20, 0, false, IDR_MAINFRAME},
        {Kind::kText, -1, "Are you sure you want to:", 38, 11, 151, 10, WS_GROUP},
        {Kind::kRadio, IDC_SHUTDOWN_OPT, "&Shut down the computer?", 38, 27, 155, 10},
        {Kind::kRadio, IDC_RESTART_OPT, "&Restart the computer?", 38, 40, 155, 10},
        {Kind::kRadio, IDC_LOGOFF_OPT, "&Close all programs and log on as a different user?", 38, 53, 175, 10,
         WS_DISABLED},
        {Kind::kDefault, IDOK, "&Yes", 56, 73, 52, 14, WS_TABSTOP},
        {Kind::kPush, IDCANCEL, "&No", 112, 73, 52, 14, WS_TABSTOP},
        {Kind::kPush, -1, "&Help", 168, 73, 52, 14, WS_TABSTOP},
    }};

const DialogSpec kConnections = {
    "connections page 1065", 208, 183, WS_CHILD, "MS Sans Serif",
    {
        {Kind::kText, -1, "&Current Connections :", 7, 53, 79, 11, kNoWrap},
        {Kind::kTree, IDC_CONNECTION_TREE, nullptr, 7, 67, 193, 74,
         WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, true},
        {Kind::kPush, IDC_REFRESH, "&Refresh", 60, 162, 65, 14, WS_GROUP | WS_TABSTOP},
        {Kind::kPush, IDC_DISCONNECT, "&Disconnect", 135, 162, 65, 14, WS_GROUP | WS_TABSTOP},
        {Kind::kGroup, -1, "Connections", 8, 8, 137, 39},
        {Kind::kText, -1, "Allowed :", 16, 20, 43, 11, kNoWrap},
        {Kind::kText, -1, "Active :", 16, 33, 43, 11, kNoWrap},
        {Kind::kText, IDC_ALLOWED_TEXT, nullptr, 68, 20, 73, 11},
        {Kind::kText, IDC_ACTIVE_TEXT, nullptr, 68, 33, 73, 11},
        {Kind::kText, IDC_CONNECTIONS_ADMIN_ONLY, nullptr, 7, 144, 193, 16},
    }};

const DialogSpec kProperties = {
    "properties page 1066", 208, 183, WS_CHILD, "MS Sans Serif",
    {
        {Kind::kText, -1, "Remarks :", 13, 63, 51, 11, kNoWrap},
        {Kind::kEdit, IDC_REMARKS, nullptr, 64, 63, 121, 13, WS_DISABLED | ES_AUTOHSCROLL, true},
        {Kind::kRadio, IDC_MAX_ALLOWED, "&Maximum Allowed", 22, 107, 87, 10, WS_DISABLED | WS_GROUP},
        {Kind::kRadio, IDC_ALLOW, "Allo&w", 22, 122, 32, 10, WS_DISABLED},
        {Kind::kBuddyEdit, IDC_USERS_EDIT, nullptr, 54, 121, 43, 12, WS_DISABLED | ES_NUMBER, true},
        {Kind::kUpDown, IDC_USERS_SPIN, nullptr, 88, 121, 9, 12,
         UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
        {Kind::kPush, IDC_PERMISSIONS, "&Permissions...", 60, 162, 65, 14, WS_DISABLED},
        {Kind::kPush, IDC_REMOVE_SHARE, "&Remove Share", 135, 162, 65, 14},
        {Kind::kRule, -1, nullptr, 7, 83, 195, 1},
        {Kind::kIcon, -1, nullptr, 11, 13, 20, 20, 0, false, IDI_SHARE},
        {Kind::kText, IDC_SHARE_TITLE, nullptr, 47, 18, 141, 11, kNoWrap},
        {Kind::kRule, -1, nullptr, 7, 39, 195, 1},
        {Kind::kText, -1, "Location :", 13, 46, 51, 11, kNoWrap},
        {Kind::kText, IDC_LOCATION, nullptr, 66, 46, 135, 11, kNoWrap},
        {Kind::kGroup, -1, "User Limit:", 16, 94, 108, 45},
        {Kind::kText, -1, "Users", 100, 123, 20, 8},
        {Kind::kText, IDC_SHARE_ADMIN_ONLY, nullptr, 13, 142, 187, 18},
    }};

const DialogSpec kTabViewForm = {"tab view form 109", 5, 5, WS_CHILD | DS_SETFONT, "MS Sans Serif", {}};

void LayoutTest::SetUp() {
    BuildSmallNetwork(net);
    net.Find("ALPHA")->shares = {{L"public", STYPE_DISKTREE, L"Everyone", L"C:\\PUBLIC", 5}};
    StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_SHARES);
}

// Runs `command`, checks the dialog it opens with `check`, then closes it with `close`.
void LayoutTest::WithDialog(UINT command, std::function<void(HWND)> check, std::function<void(HWND)> close) {
    bool seen = false;
    OnNextDialog([&, check, close](HWND dialog) {
        seen = true;
        Pump();
        check(dialog);
        close(dialog);
    });
    Command(command);
    ForgetDialogActions();
    EXPECT_TRUE(seen);
}

std::string LayoutTest::TabText(HWND sheet, int index) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    HWND tabs = reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    ::SendMessageA(tabs, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

TEST_F(LayoutTest, ListPageColumns) {
    struct Column {
        const char* header;
        int width;
        int format;
    };
    struct Page {
        const char* name;
        HWND list;
        std::vector<Column> columns;
    };
    for (const Page& page : {Page{"Shares", Host().Shares().Handle(),
                                  {{"Share Name", 125, LVCFMT_LEFT}, {"Remarks", 150, LVCFMT_LEFT}, {"Share Type", 80, LVCFMT_LEFT}}},
                             Page{"Services", Host().Services().Handle(),
                                  {{"Service Name", 125, LVCFMT_LEFT}, {"Display Name", 150, LVCFMT_LEFT}, {"Status", 80, LVCFMT_LEFT}}},
                             Page{"Processes", Host().Processes().Handle(),
                                  {{"Process Name", 170, LVCFMT_LEFT}, {"Process ID", 70, LVCFMT_RIGHT}}}}) {
        SCOPED_TRACE(page.name);
        HWND header = reinterpret_cast<HWND>(::SendMessageA(page.list, LVM_GETHEADER, 0, 0));
        EXPECT_EQ(static_cast<LRESULT>(page.columns.size()), ::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
        for (size_t i = 0; i < page.columns.size(); ++i) {
            char text[64] = {};
            LVCOLUMNA column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.pszText = text;
            column.cchTextMax = sizeof text;
            ASSERT_TRUE(::SendMessageA(page.list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
            EXPECT_STREQ(page.columns[i].header, text);
            EXPECT_EQ(page.columns[i].width, column.cx) << text;
            EXPECT_EQ(page.columns[i].format, column.fmt & LVCFMT_JUSTIFYMASK) << text;
        }
    }
}

TEST_F(LayoutTest, DialogsAsTheSystemLaysThemOut) {
    WithDialog(ID_APP_ABOUT, [](HWND d) { ExpectLayout(d, kAbout); }, [](HWND d) { ClickButton(d, IDOK); });
    WithDialog(ID_SHUTDOWN, [](HWND d) { ExpectLayout(d, kShutdown); }, [](HWND d) { ClickButton(d, IDCANCEL); });
    SelectRow(Host().Shares().Handle(), "public");
    std::string tabs;
    WithDialog(
        ID_SHARE_PROPERTIES,
        [&](HWND sheet) {
            tabs = TabText(sheet, 0) + "|" + TabText(sheet, 1);
            ExpectLayout(CurrentPage(sheet), kProperties);
        },
        &CancelSheet);
    EXPECT_EQ("Properties|Connections", tabs);
    WithDialog(ID_SHARE_CONNECTIONS, [](HWND sheet) { ExpectLayout(CurrentPage(sheet), kConnections); }, &CancelSheet);

    // The tab view's form as its template makes it; in the frame it holds only the tab control.
    HWND form = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_TABVIEW), Frame().Handle(),
                                     [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(nullptr, form);
    ExpectLayout(form, kTabViewForm);
    ::DestroyWindow(form);
    HWND view = ::GetParent(Host().Handle());
    EXPECT_EQ(Host().Handle(), ::GetWindow(view, GW_CHILD));
    EXPECT_EQ(nullptr, ::GetWindow(Host().Handle(), GW_HWNDNEXT));
    EXPECT_EQ(2000, ::GetDlgCtrlID(Host().Handle()));
}

}  // namespace
