// The layout at the screen's DPI: the main window's pixel sizes grow with the DPI, the default
// columns show their headers whole, and nothing overlaps, neither the main window's children
// nor the controls of a dialog, whose texts fit them. The test entries run it at 96, 120, 144
// and 192 DPI, each on a screen of its own; ZORBEL_DPI names the DPI the entry set.
#include "framework/dpi.h"
#include "pages/info/info_ctrl.h"
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"
#include "support/app_fixture.h"
#include "support/user_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string Describe(HWND hwnd) {
    char cls[64] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    char text[128] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return std::string(cls) + " " + std::to_string(static_cast<short>(::GetDlgCtrlID(hwnd))) + " \"" + text + "\"";
}

RECT RectIn(HWND hwnd, HWND parent) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT common{};
    return ::IntersectRect(&common, &a, &b) != FALSE;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// In any view: the list answers LVM_GETCOLUMNWIDTH in its details view only.
int ColumnWidth(HWND list, int column) {
    LVCOLUMNA col{};
    col.mask = LVCF_WIDTH;
    return ::SendMessageA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&col)) ? col.cx : -1;
}

SIZE IconSize(HIMAGELIST list) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    return SIZE{cx, cy};
}

// The visible children of `parent`, each inside it and none over another.
void ExpectSideBySide(HWND parent, const std::vector<HWND>& children) {
    RECT client{};
    ::GetClientRect(parent, &client);
    for (size_t i = 0; i < children.size(); ++i) {
        RECT a = RectIn(children[i], parent);
        EXPECT_TRUE(Inside(a, client)) << Describe(children[i]) << " at " << Describe(a) << " outside " << Describe(client);
        for (size_t j = i + 1; j < children.size(); ++j) {
            RECT b = RectIn(children[j], parent);
            EXPECT_FALSE(Overlap(a, b)) << Describe(children[i]) << " at " << Describe(a) << " overlaps "
                                        << Describe(children[j]) << " at " << Describe(b);
        }
    }
}

// The width the list view itself gives a column to show its header whole: its own sizing to the
// header, in a list of the same font and columns (with one more after, so that none is the last,
// which that sizing stretches to the list's edge).
int HeaderWidth(HWND list, int column) {
    HWND probe = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 2000, 200, ::GetParent(list), nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(probe, WM_SETFONT, ::SendMessageA(list, WM_GETFONT, 0, 0), FALSE);
    char text[128] = {};
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = text;
    col.cchTextMax = sizeof text;
    int count = 0;
    for (; ::SendMessageA(list, LVM_GETCOLUMNA, count, reinterpret_cast<LPARAM>(&col)); ++count) {
        LVCOLUMNA copy{};
        copy.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        copy.fmt = col.fmt;
        copy.cx = 10;
        copy.pszText = text;
        ::SendMessageA(probe, LVM_INSERTCOLUMNA, count, reinterpret_cast<LPARAM>(&copy));
    }
    LVCOLUMNA last{};
    last.mask = LVCF_WIDTH;
    last.cx = 10;
    ::SendMessageA(probe, LVM_INSERTCOLUMNA, count, reinterpret_cast<LPARAM>(&last));
    ::SendMessageA(probe, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    int width = static_cast<int>(::SendMessageA(probe, LVM_GETCOLUMNWIDTH, column, 0));
    ::DestroyWindow(probe);
    return width;
}

class HighDpiTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        Start();
    }
    // The pixel sizes of the main window at `dpi`: the designed ones at 96 DPI, scaled.
    void ExpectSizesFor(int dpi);
    // The main window's children side by side, and the toolbar's and page host's too.
    void ExpectNothingOverlaps();
    std::vector<int> UserSizes();
    std::vector<int> FontHeights();
    std::vector<fw::ListCtrl*> ListPages() { return {&Host().Shares(), &Host().Services(), &Host().Processes()}; }
};

void HighDpiTest::ExpectSizesFor(int dpi) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
    const int drawing = fw::DrawingFor(dpi);
    const int small = fw::DrawnSize(16, drawing), large = fw::DrawnSize(32, drawing);
    EXPECT_EQ(small, IconSize(Host().m_imlSmall.get()).cx);
    EXPECT_EQ(large, IconSize(Host().m_imlLarge.get()).cx);
    EXPECT_EQ(small, IconSize(app->m_imlNet.get()).cx);
    HWND info = Host().Info().Handle();
    EXPECT_EQ(small, IconSize(reinterpret_cast<HIMAGELIST>(::SendMessageA(info, TVM_GETIMAGELIST, TVSIL_NORMAL, 0))).cx);
    // The tree rows hold the images whole.
    EXPECT_LE(small, static_cast<int>(::SendMessageA(Tree().Handle(), TVM_GETITEMHEIGHT, 0, 0)));
    EXPECT_LE(small, static_cast<int>(::SendMessageA(info, TVM_GETITEMHEIGHT, 0, 0)));

    fw::ToolBar& bar = Frame().Bar();
    SIZE glyph = IconSize(reinterpret_cast<HIMAGELIST>(bar.Send(TB_GETIMAGELIST)));
    EXPECT_EQ(small, glyph.cx);
    LRESULT button = bar.Send(TB_GETBUTTONSIZE);
    EXPECT_EQ(glyph.cx + fw::Scaled(7, dpi), LOWORD(button));
    EXPECT_EQ(glyph.cy + fw::Scaled(7, dpi), HIWORD(button));
    RECT combo = RectIn(Host().m_wndPageCombo.Handle(), bar.Handle());
    EXPECT_EQ(0, combo.left);
    EXPECT_EQ(6 * LOWORD(button), combo.right);

    fw::Splitter& splitter = Frame().m_wndSplitter;
    EXPECT_EQ(fw::Scaled(6, dpi), splitter.BarWidth());
    RECT tree = RectIn(Tree().Handle(), splitter.Handle());
    RECT view = RectIn(Frame().TabView().Handle(), splitter.Handle());
    EXPECT_EQ(splitter.BarPosition(), tree.right);
    EXPECT_EQ(splitter.BarPosition() + splitter.BarWidth(), view.left);

    EXPECT_EQ(fw::Scaled(28, dpi), RectIn(info, Host().Handle()).top);
    EXPECT_EQ(small, IconSize(reinterpret_cast<HIMAGELIST>(Host().Send(TCM_GETIMAGELIST))).cx);
    for (fw::ListCtrl* list : ListPages()) {
        EXPECT_EQ(small, IconSize(reinterpret_cast<HIMAGELIST>(list->Send(LVM_GETIMAGELIST, LVSIL_SMALL))).cx);
        EXPECT_EQ(large, IconSize(reinterpret_cast<HIMAGELIST>(list->Send(LVM_GETIMAGELIST, LVSIL_NORMAL))).cx);
    }
}

// What the user can size: the splitter bar's position and the columns' widths, in pixels.
std::vector<int> HighDpiTest::UserSizes() {
    std::vector<int> sizes = {Frame().m_wndSplitter.BarPosition()};
    for (fw::ListCtrl* list : ListPages()) {
        for (int column = 0; ColumnWidth(list->Handle(), column) >= 0; ++column) sizes.push_back(ColumnWidth(list->Handle(), column));
    }
    return sizes;
}

// The heights of the fonts of the windows that show text.
std::vector<int> HighDpiTest::FontHeights() {
    std::vector<int> heights;
    HWND windows[] = {Tree().Handle(), Host().Handle(), Host().m_wndPageCombo.Handle(), Frame().Status().Handle(),
                      Host().Info().Handle(), Host().Shares().Handle()};
    for (HWND window : windows) {
        LOGFONTA font{};
        ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
        heights.push_back(font.lfHeight);
    }
    return heights;
}

std::vector<int> Rescaled(std::vector<int> sizes, int from, int to) {
    for (int& size : sizes) size = ::MulDiv(size, to, from);
    return sizes;
}

void HighDpiTest::ExpectNothingOverlaps() {
    ExpectSideBySide(Frame().Handle(), {Frame().Bar().Handle(), Frame().m_wndSplitter.Handle(), Frame().Status().Handle()});
    ExpectSideBySide(Frame().m_wndSplitter.Handle(), {Tree().Handle(), Frame().TabView().Handle()});
    // The page selector stands over the six placeholder buttons, beside the first button on show.
    fw::ToolBar& bar = Frame().Bar();
    RECT combo = RectIn(Host().m_wndPageCombo.Handle(), bar.Handle());
    RECT client = bar.ClientRect();
    EXPECT_LE(combo.bottom, client.bottom) << Describe(combo);
    for (int i = 6; i < bar.ButtonCount(); ++i) {
        RECT button = bar.ItemRect(i);
        EXPECT_FALSE(Overlap(combo, button)) << "button " << i << " at " << Describe(button) << ", the selector at "
                                             << Describe(combo);
    }
    // The tabs stand above the page, whole.
    RECT page = RectIn(Host().Page(PageId(Host().CurSel())).Control().Handle(), Host().Handle());
    for (int i = 0; i < kPageCount; ++i) {
        RECT tab{};
        Host().Send(TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tab));
        EXPECT_LE(tab.bottom, page.top) << "tab " << i << " at " << Describe(tab);
        EXPECT_LE(IconSize(Host().m_imlSmall.get()).cy, tab.bottom - tab.top) << "tab " << i;
    }
}

TEST_F(HighDpiTest, TheMainWindowIsLaidOutForTheScreensDpi) {
    const int dpi = fw::DpiOf(Frame().Handle());
    if (const char* asked = std::getenv("ZORBEL_DPI")) {
        ASSERT_EQ(std::atoi(asked), dpi);
    }
    ExpectSizesFor(dpi);
    // The tree's ideal width and the columns' widths.
    EXPECT_THAT(UserSizes(), ::testing::ElementsAreArray(Rescaled({200, 125, 150, 80, 125, 150, 80, 170, 70}, 96, dpi)));
    Command(ID_VIEW_DETAILS);
    for (int page : {ID_PAGE_INFO, ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) {
        Command(page);
        ExpectNothingOverlaps();
    }
    const char* pages[] = {"shares", "services", "processes"};
    for (int page = 0; page < 3; ++page) {
        fw::ListCtrl& list = *ListPages()[page];
        for (int column = 0; column < (page == 2 ? 2 : 3); ++column) {
            EXPECT_LE(HeaderWidth(list.Handle(), column), ColumnWidth(list.Handle(), column))
                << pages[page] << " column " << column << " cuts its header";
        }
    }
    Command(ID_PAGE_SHARES);
    EXPECT_TRUE(SavePicture(Frame().Handle(), "main-window.bmp"));
}

// The system tells the window when it moves to a monitor of another DPI, and gives it the
// size it should take there; here the window stays, and only the DPI changes.
TEST_F(HighDpiTest, TheMainWindowFollowsADpiChange) {
    const int dpi = fw::DpiOf(Frame().Handle());
    const int other = dpi == 144 ? 96 : 144;
    RECT window{};
    ::GetWindowRect(Frame().Handle(), &window);
    const std::vector<int> sizes = UserSizes(), fonts = FontHeights();
    int from = dpi;
    for (int to : {other, dpi}) {
        std::vector<int> sizesBefore = UserSizes();
        ::SendMessageA(Frame().Handle(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&window));
        Pump();
        ExpectSizesFor(to);
        EXPECT_EQ(Rescaled(sizesBefore, from, to), UserSizes());
        // As many points high: from the first fonts, without rounding twice.
        EXPECT_EQ(Rescaled(fonts, dpi, to), FontHeights());
        ExpectNothingOverlaps();
        from = to;
    }
    // Back where they were, within the pixel that rounding twice may cost.
    std::vector<int> now = UserSizes();
    ASSERT_EQ(sizes.size(), now.size());
    for (size_t i = 0; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i], now[i], 1) << "size " << i;
}

std::string ClassOf(HWND hwnd) {
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    return cls;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE)); }

bool IsGroupBox(HWND hwnd) { return ClassOf(hwnd) == "Button" && (StyleOf(hwnd) & BS_TYPEMASK) == BS_GROUPBOX; }

// A static text control; SS_LEFT, SS_CENTER and SS_RIGHT wrap their text.
bool IsLabel(HWND hwnd) {
    DWORD type = StyleOf(hwnd) & SS_TYPEMASK;
    return ClassOf(hwnd) == "Static" && (type <= SS_RIGHT || type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE);
}

HWND BuddyOf(HWND control) {
    return ClassOf(control) == UPDOWN_CLASSA ? reinterpret_cast<HWND>(::SendMessageA(control, UDM_GETBUDDY, 0, 0)) : nullptr;
}

// The size the control's text takes in its font: wrapped at the control's width where it wraps.
SIZE TextSize(HWND control, bool wraps) {
    char text[256] = {};
    ::GetWindowTextA(control, text, sizeof text);
    RECT box{};
    ::GetClientRect(control, &box);
    fw::ClientDC controlDC(control);
    HDC dc = controlDC.get();
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT need{0, 0, box.right, 0};
    if (text[0]) ::DrawTextA(dc, text, -1, &need, DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    ::SelectObject(dc, old);
    return SIZE{need.right, need.bottom};
}

// What the control needs that it has not, for its text to show whole; empty where it fits.
// Check boxes and radio buttons are asked for their ideal size (box and text); push buttons
// are not, whose ideal size holds margins a dialog's buttons need not give.
std::string CutText(HWND control) {
    char text[4] = {};
    if (!::GetWindowTextA(control, text, sizeof text)) return "";
    RECT box{};
    ::GetClientRect(control, &box);
    SIZE need{};
    int room = box.right;
    DWORD type = StyleOf(control) & BS_TYPEMASK;
    if (IsLabel(control)) {
        need = TextSize(control, (StyleOf(control) & SS_TYPEMASK) <= SS_RIGHT);
    } else if (IsGroupBox(control)) {
        need = TextSize(control, false);
        room -= 2 * 3 * ::GetSystemMetrics(SM_CXEDGE);  // the caption stands in the frame, indented
    } else if (ClassOf(control) == "Button" && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) {
        if (!::SendMessageA(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&need))) return "no ideal size";
    } else {
        return "";
    }
    if (need.cx <= room && need.cy <= box.bottom) return "";
    return "needs " + std::to_string(need.cx) + "x" + std::to_string(need.cy) + ", has " + std::to_string(room) + "x" +
           std::to_string(box.bottom);
}

// Where the control shows itself in the dialog: a label only where it draws its text, placed
// as it aligns it; any other control all over.
RECT Occupied(HWND control, HWND dialog) {
    RECT rc = RectIn(control, dialog);
    if (!IsLabel(control)) return rc;
    DWORD type = StyleOf(control) & SS_TYPEMASK;
    SIZE text = TextSize(control, type <= SS_RIGHT);
    int spare = std::max(0L, (rc.right - rc.left) - text.cx);
    if (type == SS_RIGHT) rc.left += spare;
    else if (type == SS_CENTER) rc.left += spare / 2;
    rc.right = rc.left + std::min(text.cx, rc.right - rc.left);
    rc.bottom = rc.top + std::min(text.cy, rc.bottom - rc.top);
    return rc;
}

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(HighDpiTest, NoDialogCutsATextOrPutsAControlOverAnother) {
    const struct {
        UINT id;
        const char* name;
    } dialogs[] = {
        {IDD_ABOUTBOX, "About"}, {IDD_SHUTDOWN, "Shutdown"}, {IDD_SHARE_PROPERTIES, "Share properties"},
        {IDD_SHARE_CONNECTIONS, "Share connections"}, {IDD_SHARE_MANAGE, "Manage shares"},
        {IDD_SPAWN_PROCESS, "Spawn"}, {IDD_CONNECT, "Connect"}, {IDD_SERVICE_GENERAL, "Service general"},
        {IDD_SERVICE_LOGON, "Service log on"}, {IDD_SERVICE_DEPENDENCIES, "Service dependencies"},
        {IDD_SERVICE_RECOVERY, "Service recovery"}, {IDD_SERVICE_INSTALL, "Install service"},
        {IDD_RENAME_ACCOUNT, "Rename"}, {IDD_NEW_USER, "New user"}, {IDD_NEW_GROUP, "New group"},
        {IDD_USER_GENERAL, "User general"}, {IDD_USER_MEMBER_OF, "User member of"}, {IDD_USER_ACCOUNT, "User account"},
        {IDD_GROUP_PROPERTIES, "Group"}, {IDD_ACCOUNT_POLICIES, "Account policies"},
        {IDD_AUDIT_POLICIES, "Audit policies"}, {IDD_USER_RIGHTS, "User rights"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        HWND dialog = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(d.id), Frame().Handle(),
                                           &NoDialogProc, 0);
        ASSERT_NE(nullptr, dialog);
        RECT client{};
        ::GetClientRect(dialog, &client);
        std::vector<HWND> controls;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (StyleOf(child) & WS_VISIBLE) controls.push_back(child);
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            RECT a = Occupied(controls[i], dialog);
            EXPECT_TRUE(Inside(a, client)) << Describe(controls[i]) << " at " << Describe(a);
            EXPECT_EQ("", CutText(controls[i])) << Describe(controls[i]) << " cuts its text";
            for (size_t j = i + 1; j < controls.size(); ++j) {
                RECT b = Occupied(controls[j], dialog);
                // A group box frames the controls inside it; an up-down control stands on its
                // field's border, as the system places it.
                bool framed = (IsGroupBox(controls[i]) && Inside(b, a)) || (IsGroupBox(controls[j]) && Inside(a, b));
                bool buddies = BuddyOf(controls[i]) == controls[j] || BuddyOf(controls[j]) == controls[i];
                EXPECT_TRUE(framed || buddies || !Overlap(a, b)) << Describe(controls[i]) << " at " << Describe(a)
                                                                 << " overlaps " << Describe(controls[j]) << " at "
                                                                 << Describe(b);
            }
        }
        ::DestroyWindow(dialog);
    }
}

// The lists of groups and members with check boxes in New User and New Group: their images
// are the DPI's, and their rows hold those and the check boxes whole (a row is as high as its
// font or its small image; a check box of the DPI is higher than a 16-pixel image at 144 DPI).
class HighDpiCheckListTest : public UserPageTest {};

TEST_F(HighDpiCheckListTest, TheRowsHoldTheirCheckBoxesAndImages) {
    const int dpi = fw::DpiOf(Frame().Handle());
    const int small = fw::DrawnSize(16, fw::DrawingFor(dpi));
    SelectUserNode("Engineers");
    for (auto [command, list] : {std::pair<UINT, int>{ID_USER_NEW, IDC_NU_GROUPS}, {ID_GROUP_NEW, IDC_NG_MEMBERS}}) {
        SCOPED_TRACE(command);
        bool seen = false;
        OnNextDialog([&, list = list](HWND dialog) {
            HWND rows = ::GetDlgItem(dialog, list);
            SIZE images = IconSize(reinterpret_cast<HIMAGELIST>(::SendMessageA(rows, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
            SIZE boxes = IconSize(reinterpret_cast<HIMAGELIST>(::SendMessageA(rows, LVM_GETIMAGELIST, LVSIL_STATE, 0)));
            EXPECT_EQ(small, images.cx);
            seen = ::SendMessageA(rows, LVM_GETITEMCOUNT, 0, 0) > 0;
            RECT row{};
            row.left = LVIR_BOUNDS;
            ::SendMessageA(rows, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
            RECT icon{};
            icon.left = LVIR_ICON;
            ::SendMessageA(rows, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon));
            EXPECT_LE(images.cy, row.bottom - row.top);
            EXPECT_LE(boxes.cy, row.bottom - row.top);
            EXPECT_LE(row.left + boxes.cx, icon.left);  // the box beside the image, not under it
            ClickButton(dialog, IDCANCEL);
        });
        Command(command);
        EXPECT_TRUE(seen);
    }
}

// Every bitmap is drawn for every DPI: at 125, 150 and 200 % of its size, with as many images.
TEST(HighDpiArt, EveryBitmapHasEveryDrawing) {
    const struct {
        UINT id;
        int width, height, images;
    } bitmaps[] = {
        {IDB_TOOLBAR, 16, 15, 13}, {IDB_PAGES_SMALL, 16, 16, 6}, {IDB_NET, 16, 16, 11},
        {IDB_PAGES_LARGE, 32, 32, 6}, {IDB_INFO, 16, 16, 12}, {IDB_CONNECTIONS, 16, 16, 3},
    };
    for (const auto& b : bitmaps) {
        for (int drawing = 0; drawing < 4; ++drawing) {
            SCOPED_TRACE(std::to_string(b.id) + " drawing " + std::to_string(drawing));
            UINT id = b.id + static_cast<UINT>(drawing) * fw::kDrawingIdStep;
            fw::UniqueBitmap strip(static_cast<HBITMAP>(
                ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
            ASSERT_TRUE(strip);
            BITMAP info{};
            ::GetObjectA(strip.get(), sizeof info, &info);
            EXPECT_EQ(b.images * fw::DrawnSize(b.width, drawing), info.bmWidth);
            EXPECT_EQ((b.height * fw::kDrawingPercents[drawing] + 50) / 100, info.bmHeight);
        }
    }
}

// The system scales a window that does not say it lays itself out for its DPI, blurring it.
TEST(HighDpiArt, TheProgramSaysItIsPerMonitorAware) {
    HMODULE self = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(self, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(nullptr, found);
    const char* data = static_cast<const char*>(::LockResource(::LoadResource(self, found)));
    std::string manifest(data, ::SizeofResource(self, found));
    EXPECT_THAT(manifest, ::testing::HasSubstr("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/PM</dpiAware>"));
    EXPECT_THAT(manifest, ::testing::HasSubstr("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2"));
}

}  // namespace
