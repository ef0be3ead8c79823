/*
 * Drives the application through window messages against the simulated network and reads back what
 * its windows show. Start puts the simulated platform in place, creates the application and pumps;
 * after that an action sends the message a user would cause, and Pump lets background reads finish
 * before the test looks. A dialog holds up the action that opens it, so its steps are queued
 * beforehand and played from a timer. TearDown closes the frame, releases waiting workers and
 * waits for them, then destroys the application before the platform under it.
 */
#include "support/app_fixture.h"

#include "support/pump.h"

#include "framework/standard_ids.h"
#include "framework/strings.h"
#include "pages/services/service_dependencies_page.h"
#include "pages/users/user_ctrl.h"
#include "pages/shares/share_sheet.h"

#include <cstdio>
#include <cstring>
#include <deque>

namespace {

// Steps for dialogs still to come, first in, first out; one dialog found uses up one step.
std::deque<std::function<void(HWND)>> g_dialogActions;
// Zero while no timer runs. OnNextDialog relies on this to start one timer however many steps are
// queued.
UINT_PTR g_dialogTimer = 0;

// Finds a dialog that can be driven now; #32770 is the window class Windows gives to dialogs. One
// that has a modal dialog open above it is disabled, so the search passes over it and finds the
// upper one.
BOOL CALLBACK CollectDialog(HWND hwnd, LPARAM param) {
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    // The progress dialog of a command that takes long is no dialog a test drives.
    if (std::string(cls) == "#32770" && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd) &&
        !::GetDlgItem(hwnd, IDC_PROGRESS_TEXT)) {
        *reinterpret_cast<HWND*>(param) = hwnd;
        // Ends the enumeration, so no later window replaces the one found.
        return FALSE;
    }
    return TRUE;
}

// Plays the next queued step on the dialog that is open. While there is none the timer keeps
// running and looks again at the next tick.
void CALLBACK DialogTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || g_dialogActions.empty()) return;
    // The step leaves the queue before it runs. It may open another dialog whose message loop
    // calls this function again, and that call must find the following step, not this one.
    auto action = std::move(g_dialogActions.front());
    g_dialogActions.pop_front();
    // Stopped before the step runs as well, so a step that calls OnNextDialog finds the id at zero
    // and starts a new timer.
    if (g_dialogActions.empty()) {
        ::KillTimer(nullptr, g_dialogTimer);
        g_dialogTimer = 0;
    }
    action(dialog);
}

// Takes a rectangle in client coordinates of the window and gives its middle in screen
// coordinates.
POINT ScreenCenter(HWND hwnd, RECT rc) {
    POINT p{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(hwnd, &p);
    return p;
}

// Makes `screen` the position of the message being processed, as a real click would.
// The display may still report an earlier pointer move: try until the position holds.
void SetMessagePos(POINT screen) {
    // A message of our own to be taken off the queue: GetMessagePos reports the pointer position
    // that belongs to the last message retrieved.
    constexpr UINT kProbe = WM_APP + 77;
    // Fifty tries with 5 ms between them, about a quarter of a second; after that it returns
    // without the position having held.
    for (int attempt = 0; attempt < 50; ++attempt) {
        ::SetCursorPos(screen.x, screen.y);
        ::PostThreadMessageA(::GetCurrentThreadId(), kProbe, 0, 0);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, kProbe, kProbe, PM_REMOVE)) {
        }
        DWORD pos = ::GetMessagePos();
        // The halves are signed, because a monitor left of or above the main one has negative
        // coordinates: 0xFFF6 must read as -10, not 65526.
        if (static_cast<short>(LOWORD(pos)) == screen.x && static_cast<short>(HIWORD(pos)) == screen.y) return;
        ::Sleep(5);
    }
}

}  // namespace

// Two providers, the first with two groups, so that a tree has several branches at more than one
// level. The providers give the names in the tree, and AddComputer puts a machine behind a name.
void BuildSmallNetwork(sim::Network& net) {
    net.providers = {
        {L"Microsoft Windows Network", {{L"OFFICE", {net.localName, L"SERVER1", L"ALPHA"}}, {L"LAB", {L"BETA"}}}},
        {L"Second Network", {{L"FAR", {L"GAMMA"}}}},
    };
    for (const char* name : {"SERVER1", "ALPHA", "BETA", "GAMMA"}) net.AddComputer(name);
}

// Must be called on the thread that runs the windows, since it notes the current thread. TearDown
// then fails the test if a machine call was recorded there.
void AppTest::ForbidMachineCallsOnWindowThread() { net.windowThread = ::GetCurrentThreadId(); }

void AppTest::Start() {
    // No call reaches a machine from the window's thread: every test checks it.
    ForbidMachineCallsOnWindowThread();
    // The platform has to be in place before the application is created and initialised.
    seam = std::make_unique<platform::ScopedPlatform>(net);
    app = std::make_unique<CAdminApp>();
    ASSERT_TRUE(app->InitInstance());
    Pump();
}

// Opens a page, given by its command id, for the tree item at the path. The records are cleared
// last, so the test sees just the calls its own steps cause.
void AppTest::StartOn(const std::string& path, UINT page) {
    Start();
    SelectTreePath(path);
    Command(page);
    net.ClearRecords();
}

// Can be called twice: a test may close the frame itself, and the call from TearDown then returns
// at once.
void AppTest::Close() {
    if (!app || !app->Frame() || !app->Frame()->Handle()) return;
    // Queued before WM_CLOSE is sent, because SendMessage does not return until the frame has
    // dealt with the message, including a question it asks.
    net.answers.push_back(IDYES);
    ::SendMessageA(Frame().Handle(), WM_CLOSE, 0, 0);
    MSG msg;
    // Empties the queue. WM_QUIT is taken off but not dispatched; left behind, it would end a
    // later message loop on this thread.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) app->DispatchOne(msg);
    }
    EXPECT_EQ(nullptr, Frame().Handle());
    EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    EXPECT_EQ("", RecordsAlive());
}

// Empty when no record is left, which is what Close and TearDown compare with; otherwise a text
// that names the kinds, such as "3 records: 1 network tree items, 2 list rows," and so on. The
// first number is ItemRecord's own count, not a sum of the others.
std::string AppTest::RecordsAlive() {
    if (fw::ItemRecord::Alive() == 0) return "";
    std::string alive = std::to_string(fw::ItemRecord::Alive()) + " records:";
    auto add = [&](const char* kind, int count) { alive += " " + std::to_string(count) + " " + kind; };
    add("network tree items,", CNetItem::Alive());
    add("list rows,", CListRecord::Alive());
    add("connection nodes,", CConnectionItem::Alive());
    add("open-file nodes,", COpenFileItem::Alive());
    add("dependency nodes,", CDependencyItem::Alive());
    add("user nodes", CUserNode::Alive());
    return alive;
}

// The queue and the timer belong to the file, not to the fixture, so a step left over would be
// played on a dialog of the next test.
void AppTest::ForgetDialogActions() {
    g_dialogActions.clear();
    if (g_dialogTimer) ::KillTimer(nullptr, g_dialogTimer);
    g_dialogTimer = 0;
}

// The order matters: the frame closes first, then the network lets waiting calls go, and after
// that the workers can return and be waited for. With the network still open, a worker held by a
// silent machine would use up the ten seconds.
void AppTest::TearDown() {
    Close();
    ForgetDialogActions();
    // Workers still waiting for a machine end now, before what they call goes.
    net.Close();
    if (app) {
        EXPECT_TRUE(app->Work().WaitForWorkers(10000)) << "a worker did not return";
    }
    EXPECT_TRUE(net.windowThreadCalls.empty()) << "machine calls on the window's thread: "
                                               << ::testing::PrintToString(net.windowThreadCalls);
    // The application goes before the platform it was started on, the reverse of Start.
    app.reset();
    seam.reset();
    // However the test ended the windows, no record outlives them.
    EXPECT_EQ("", RecordsAlive());
}

// Sent as a menu choice: the high word and the window handle are zero. It does not return while a
// modal dialog of the command is open, so OnNextDialog must come first.
void AppTest::Command(UINT id) {
    ::SendMessageA(Frame().Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Pump();
}

// The reads in the background are part of what an action does: their results are shown
// before the test looks.
// A worker waiting for a machine's time waits until the test moves the clock.
void AppTest::Pump() {
    // The condition tells PumpWithReads that the remaining workers cannot finish by themselves.
    // With two running and one waiting it is false and pumping goes on; with two waiting it is
    // true, since nothing moves the clock until the test does.
    PumpWithReads(*app, [this] {
        const int running = app->Work().Running();
        return running > 0 && net.WaitingCalls() >= static_cast<size_t>(running);
    });
}

// Sends a key press to the window with the focus, or to the frame if there is none. Ctrl and Shift
// are set in the thread's keyboard state, and the old state is put back after the dispatch so that
// later keys do not inherit them.
void AppTest::PressKey(UINT vk, bool ctrl, bool shift) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    BYTE saved[256];
    std::copy(keys, keys + 256, saved);
    // The high bit, 0x80, marks a key as held down.
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    HWND target = ::GetFocus() ? ::GetFocus() : Frame().Handle();
    MSG msg{target, WM_KEYDOWN, vk, 1, ::GetTickCount(), {}};
    app->DispatchOne(msg);
    ::SetKeyboardState(saved);
    Pump();
}

// Acts out a right click on an item or on the empty corner of a tree or list. NM_RCLICK carries no
// point, so the pointer's message position is set before the notification is sent to the parent,
// as the control itself would do.
void AppTest::RightClick(HWND page, bool onItem) {
    char cls[32] = {};
    ::GetClassNameA(page, cls, sizeof cls);
    bool tree = std::string(cls) == WC_TREEVIEWA;
    RECT client{};
    ::GetClientRect(page, &client);
    RECT rc{};
    if (onItem) {
        if (tree) {
            // In a tree the item clicked is the first root, whatever is selected.
            HTREEITEM root = reinterpret_cast<HTREEITEM>(::SendMessageA(page, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            std::memcpy(&rc, &root, sizeof root);  // TVM_GETITEMRECT takes the item in the rectangle
            ::SendMessageA(page, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
        } else {
            // In a list it is the first selected row, or row 0 if none is selected.
            int row = static_cast<int>(::SendMessageA(page, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            // LVM_GETITEMRECT reads from the left field which part of the row is wanted, then
            // overwrites the rectangle with the answer.
            rc.left = LVIR_LABEL;
            ::SendMessageA(page, LVM_GETITEMRECT, row < 0 ? 0 : row, reinterpret_cast<LPARAM>(&rc));
        }
    } else {
        // A small square near the lower right corner, taken to be clear of items. In a client area
        // of 200 by 100 its middle is at 190, 90.
        rc = RECT{client.right - 12, client.bottom - 12, client.right - 8, client.bottom - 8};
    }
    SetMessagePos(ScreenCenter(page, rc));
    NMHDR nm{page, static_cast<UINT_PTR>(::GetDlgCtrlID(page)), static_cast<UINT>(NM_RCLICK)};
    ::SendMessageA(::GetParent(page), WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
    Pump();
}

void AppTest::ClickColumn(HWND list, int column) {
    NMLISTVIEW nm{};
    nm.hdr = NMHDR{list, static_cast<UINT_PTR>(::GetDlgCtrlID(list)), static_cast<UINT>(LVN_COLUMNCLICK)};
    // A click on a column header belongs to no row, which the list reports as -1; the column is in
    // iSubItem.
    nm.iItem = -1;
    nm.iSubItem = column;
    ::SendMessageA(::GetParent(list), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    Pump();
}

// Follows a path such as "A/B/C" from the roots, comparing whole texts at each level. The parents
// A and B are expanded on the way and stay so, while C is left as it is. Gives null as soon as a
// part is not found.
HTREEITEM AppTest::FindTreeItem(const std::string& path) {
    HWND tree = Tree().Handle();
    HTREEITEM item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    size_t start = 0;
    HTREEITEM found = nullptr;
    // The end of the path is included, so "A/" still makes a pass for its empty last part instead
    // of returning A.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        for (found = nullptr; item; item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                                                            reinterpret_cast<LPARAM>(item)))) {
            if (fw::ToUtf8(Tree().Text(item)) == part) {
                found = item;
                break;
            }
        }
        // The last part is returned before the expansion below, so finding an item does not read
        // its children.
        if (!found || slash == std::string::npos) return found;
        ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(found));
        Pump();  // its children are read in the background
        item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(found)));
        start = slash + 1;
    }
    return found;
}

// Opens the last item too, which FindTreeItem leaves closed, and waits until its children have
// been read.
void AppTest::ExpandTreePath(const std::string& path) {
    HTREEITEM item = FindTreeItem(path);
    ASSERT_NE(nullptr, item) << path;
    ::SendMessageA(Tree().Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    Pump();
}

HTREEITEM AppTest::SelectTreePath(const std::string& path) {
    HTREEITEM item = FindTreeItem(path);
    // An ASSERT cannot be used in a function that returns a value, so the test goes on after a
    // failure and the selection needs its own check for null.
    EXPECT_NE(nullptr, item) << path;
    if (item) ::SendMessageA(Tree().Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    Pump();
    return item;
}

std::string AppTest::WindowText(HWND hwnd) {
    // One character more than the length, for the terminating null; the next step cuts the text to
    // what was copied. For "OK" the buffer has 3 characters and the result 2.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(hwnd, &text[0], static_cast<int>(text.size()))));
    return fw::ToUtf8(text);
}

// Lists the fields whose label or unit is enabled while the field is not, or the other way round;
// an empty list means they agree. The label is looked for just before the field in the dialog's
// window order and the unit just after it.
std::vector<std::string> AppTest::FieldsOutOfStep(HWND dialog) {
    auto cls = [](HWND hwnd) {
        char name[32] = {};
        ::GetClassNameA(hwnd, name, sizeof name);
        return std::string(name);
    };
    // Left-aligned text alone counts, so icons, frames and centred texts are not taken for labels.
    auto isText = [&](HWND hwnd) {
        DWORD type = static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE)) & SS_TYPEMASK;
        return hwnd && cls(hwnd) == "Static" && (type == SS_LEFT || type == SS_LEFTNOWORDWRAP);
    };
    // Group boxes are of class Button too, so the style has to tell them apart from real buttons.
    auto isField = [&](HWND hwnd) {
        std::string c = cls(hwnd);
        bool box = c == "Button" && (::GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
        return hwnd && c != "Static" && !box;
    };
    auto enabled = [](HWND hwnd) { return ::IsWindowEnabled(hwnd) ? "on" : "off"; };
    std::vector<std::string> found;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!isField(child)) continue;
        std::string field = std::to_string(::GetDlgCtrlID(child));
        HWND before = ::GetWindow(child, GW_HWNDPREV), after = ::GetWindow(child, GW_HWNDNEXT);
        std::string label = before ? WindowText(before) : std::string();
        // Text before a field counts as its label if it ends in a colon or has an access key;
        // other text there may have nothing to do with the field.
        if (isText(before) && !label.empty() && (label.back() == ':' || label.find('&') != std::string::npos) &&
            !::IsWindowEnabled(before) != !::IsWindowEnabled(child)) {
            found.push_back("label \"" + label + "\" " + enabled(before) + ", field " + field + " " + enabled(child));
        }
        RECT own{}, next{};
        ::GetWindowRect(child, &own);
        if (isText(after)) ::GetWindowRect(after, &next);
        // A unit stands to the right of the field and shares some height with it. For a field from
        // 20 to 34 down the dialog, text from 22 to 30 counts, but text that starts at 40 is on
        // the next row.
        if (isText(after) && next.left >= own.right && next.top < own.bottom && own.top < next.bottom &&
            !::IsWindowEnabled(after) != !::IsWindowEnabled(child)) {
            found.push_back("unit \"" + WindowText(after) + "\" " + enabled(after) + ", field " + field + " " + enabled(child));
        }
    }
    return found;
}

std::string AppTest::Title() {
    // The text as the window keeps it: the frame's narrow procedure would answer in the code page.
    wchar_t text[1024] = {};
    ::InternalGetWindowText(Frame().Handle(), text, 1024);
    return fw::ToUtf8(text);
}

// Walks the tree depth first, parents before children, with two spaces of indent per level.
// Nothing is expanded here: with onlyExpanded off, closed branches show just the children the tree
// already has.
std::vector<std::string> AppTest::TreeLines(HWND tree, bool withImages, bool onlyExpanded) {
    std::vector<std::string> lines;
    // A std::function, because the lambda calls itself by name.
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item; item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                                        reinterpret_cast<LPARAM>(item)))) {
            wchar_t text[1024] = {};
            TVITEMW tvi{};
            tvi.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
            tvi.hItem = item;
            tvi.pszText = text;
            tvi.cchTextMax = 1024;
            tvi.stateMask = TVIS_EXPANDED;
            ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
            std::string line = std::string(2 * depth, ' ') + fw::ToUtf8(text);
            if (withImages) line += " [" + std::to_string(tvi.iImage) + "]";
            lines.push_back(line);
            if (!onlyExpanded || (tvi.state & TVIS_EXPANDED)) {
                walk(reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD,
                                                                reinterpret_cast<LPARAM>(item))),
                     depth + 1);
            }
        }
    };
    walk(reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0);
    return lines;
}

// Gives one line per row with the columns joined by a bar, as in "a | b"; an empty column keeps
// its place.
std::vector<std::string> AppTest::ListRows(HWND list, int columns) {
    std::vector<std::string> rows;
    int n = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < n; ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            wchar_t text[1024] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = 1024;
            ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
            line += (column ? " | " : "") + fw::ToUtf8(text);
        }
        rows.push_back(line);
    }
    return rows;
}

int AppTest::RowImage(HWND list, int row) {
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

// A separator, known by its zero id, becomes "-". An item both greyed and checked gets both marks,
// as in "(grey)(x)Name".
std::vector<std::string> AppTest::MenuLines(HMENU menu) {
    std::vector<std::string> lines;
    for (const sim::PopupItem& item : sim::ReadMenu(menu)) {
        if (item.id == 0) {
            lines.push_back("-");
            continue;
        }
        lines.push_back(std::string(item.grayed ? "(grey)" : "") + (item.checked ? "(x)" : "") + item.text);
    }
    return lines;
}

// Sends the message Windows sends before it shows a menu, so the frame can bring the items up to
// date, and then reads them. No menu opens, so there is no menu loop to end.
std::vector<std::string> AppTest::OpenPopup(int index) {
    HMENU popup = ::GetSubMenu(Frame().CurrentMenu(), index);
    ::SendMessageA(Frame().Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, FALSE));
    return MenuLines(popup);
}

// Unlike MenuLines this leaves out the grey and check marks. Empty if no popup was recorded.
std::vector<std::string> AppTest::LastPopup() const {
    std::vector<std::string> lines;
    if (net.popups.empty()) return lines;
    for (const sim::PopupItem& item : net.popups.back()) lines.push_back(item.id ? item.text : "-");
    return lines;
}

std::vector<std::string> AppTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const sim::MessageBoxCall& box : net.messageBoxes) texts.push_back(box.text);
    return texts;
}

// Call this before the action that opens the dialog. The timer has no window, so its callback runs
// from whichever message loop dispatches on this thread, the dialog's own included.
void AppTest::OnNextDialog(std::function<void(HWND)> action) {
    g_dialogActions.push_back(std::move(action));
    if (!g_dialogTimer) g_dialogTimer = ::SetTimer(nullptr, 0, 30, &DialogTimer);
}

// The command goes straight to the dialog, so it arrives even if the button is disabled.
void AppTest::ClickButton(HWND dialog, int id) {
    HWND button = ::GetDlgItem(dialog, id);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

std::vector<std::string> AppTest::Details(const std::string& name) const {
    std::vector<std::string> details;
    for (const sim::Call& call : net.calls) {
        if (call.name == name) details.push_back(call.detail);
    }
    return details;
}

// Compares the first column with the whole text and gives the first match, or -1. With equal names
// the later rows cannot be reached this way.
int FindListRow(HWND list, const std::string& text) {
    const std::wstring wanted = fw::FromUtf8(text);
    for (int row = 0, n = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); row < n; ++row) {
        wchar_t shown[1024] = {};
        LVITEMW item{};
        item.pszText = shown;
        item.cchTextMax = 1024;
        ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        if (wanted == shown) return row;
    }
    return -1;
}

bool AppTest::TrySelectRow(HWND list, const std::string& name) {
    int row = FindListRow(list, name);
    if (row < 0) return false;
    LVITEMA state{};
    // Just this row's state is set; in a list that allows several, rows selected earlier stay
    // selected.
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    return true;
}

void AppTest::SelectRow(HWND list, const std::string& name) { ASSERT_TRUE(TrySelectRow(list, name)) << name; }

void AppTest::ClearSelection(HWND list) {
    LVITEMA none{};
    // The mask names the selection and the state is zero, so the selection is cleared while the
    // focus stays. Row -1 addresses all rows at once.
    none.stateMask = LVIS_SELECTED;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
}

// Copies the window's area from the screen, so what is really on display is returned, with
// anything lying over the window.
std::vector<COLORREF> AppTest::Drawn(HWND hwnd) {
    Pump();
    ::UpdateWindow(hwnd);
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    std::vector<COLORREF> pixels(static_cast<size_t>(w) * h);
    fw::ClientDC screenDC(nullptr);
    fw::UniqueMemoryDC memoryDC(::CreateCompatibleDC(screenDC.get()));
    HDC screen = screenDC.get(), memory = memoryDC.get();
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32-bit rows have no padding, so the pixel at
    // x, y is at index y * w + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    fw::UniqueBitmap bitmap(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The old bitmap is kept to be selected back at the end: a bitmap cannot be deleted while it
    // is selected in a device context.
    HGDIOBJ old = ::SelectObject(memory, bitmap.get());
    ::BitBlt(memory, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    // GDI may hold drawing back, so the flush must come before the bits are read directly. Without
    // a bitmap the pixels stay zero.
    if (bits) std::memcpy(pixels.data(), bits, pixels.size() * sizeof(COLORREF));
    ::SelectObject(memory, old);
    return pixels;
}

// Has the window and its children painted anew before the picture is taken. A difference from
// Drawn shows what had not been repainted.
std::vector<COLORREF> AppTest::Repainted(HWND hwnd) {
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return Drawn(hwnd);
}

// Saves the window's area of the screen as a 24-bit bitmap file; false if the file cannot be
// opened. The height is positive here, since rows in such a file normally run from the bottom up.
bool SavePicture(HWND hwnd, const std::string& path) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    fw::ClientDC screenDC(nullptr);
    fw::UniqueMemoryDC memoryDC(::CreateCompatibleDC(screenDC.get()));
    HDC screen = screenDC.get(), memory = memoryDC.get();
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    fw::UniqueBitmap bitmap(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ old = ::SelectObject(memory, bitmap.get());
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Controls finish their drawing over a few passes of the queue, and it reaches the display later.
    for (int pass = 0; pass < 5; ++pass) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::GdiFlush();
        ::Sleep(30);
    }
    ::BitBlt(memory, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::SelectObject(memory, old);
    // Rows of a bitmap are padded to four bytes: a width of 5 needs 15 bytes and takes 16.
    DWORD stride = ((w * 3 + 3) & ~3u), bytes = stride * h;
    // 0x4D42 is stored as the letters BM, which open a bitmap file. The last field is where the
    // pixels start, right after the two headers.
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + bytes), 0, 0,
                          static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
    bool written = false;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&file, sizeof file, 1, f);
        std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
        std::fwrite(bits, 1, bytes, f);
        std::fclose(f);
        written = true;
    }
    return written;
}
