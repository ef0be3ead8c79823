// The tests' fixture: the real frame with real controls over a simulated network, and
// readers of what the user sees.
#pragma once
#include "app/admin_app.h"
#include "app/main_frame.h"
#include "browser/comp_view.h"
#include "framework/strings.h"
#include "pagehost/page_tab_ctrl.h"
#include "pagehost/tab_view.h"
#include "pages/list_rows.h"
#include "seam/sim/sim_network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The tests write names in UTF-8 and compare what the program shows in UTF-8: both exact.
inline std::string U8(const std::wstring& text) { return fw::ToUtf8(text); }
inline std::wstring W(const std::string& utf8) { return fw::FromUtf8(utf8); }

class AppTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Creates the application and its frame over `net` as it stands now.
    void Start();
    // Starts, makes the computer at `path` the current machine, shows `page`, and forgets
    // what reached the machine so far.
    void StartOn(const std::string& path, UINT page);
    // From now on every call that reaches a machine from the window's (the test's) thread
    // fails the test at its end. Every test does so when ZORBEL_CHECK_WINDOW_THREAD is 1.
    void ForbidMachineCallsOnWindowThread();
    // Closes the program as the user would (answering Yes) and checks that nothing is left open.
    void Close();
    // The item records alive, by kind ("" when there are none): each belongs to an item on show.
    static std::string RecordsAlive();

    CMainFrame& Frame() { return *app->Frame(); }
    CPageTabCtrl& Host() { return *app->m_pPageTabCtrl; }
    CCompView& Tree() { return Frame().Tree(); }

    // Runs a command as the menu would send it.
    void Command(UINT id);
    // Processes the queued messages and runs the idle pass, and shows what the reads in the
    // background bring.
    void Pump();
    // Sends a key press (with Ctrl/Shift as given) through the message loop's accelerators.
    void PressKey(UINT vk, bool ctrl = false, bool shift = false);
    // A right click on a page, `onItem` at its first item/row or on empty space.
    void RightClick(HWND page, bool onItem);
    void ClickColumn(HWND list, int column);
    // Selects the list row whose item text is `name`, as a click would; or no row at all.
    static void SelectRow(HWND list, const std::string& name);
    static bool TrySelectRow(HWND list, const std::string& name);
    // What the window shows on the screen now, pixel by pixel, after the queued paints ran.
    std::vector<COLORREF> Drawn(HWND hwnd);
    // What the window shows once it has been painted afresh, whole.
    std::vector<COLORREF> Repainted(HWND hwnd);
    static void ClearSelection(HWND list);
    // Selects a tree item by its path of texts ("Net/Domain/Computer").
    HTREEITEM SelectTreePath(const std::string& path);
    HTREEITEM FindTreeItem(const std::string& path);
    void ExpandTreePath(const std::string& path);

    // What the user sees, in UTF-8 (exactly the controls' wide texts).
    std::string Title();
    std::string StatusText() { return Frame().Status().Text(); }
    // Every item of a tree, indented two spaces a level, with its image: "  text [image]".
    static std::vector<std::string> TreeLines(HWND tree, bool withImages = false, bool onlyExpanded = false);
    // Every row of a list: its column texts joined with " | ".
    static std::vector<std::string> ListRows(HWND list, int columns);
    static int RowImage(HWND list, int row);
    // A menu's items: "text" for items, "-" for separators; grey items start with "(grey)"
    // and checked ones with "(x)".
    static std::vector<std::string> MenuLines(HMENU menu);
    // The frame's popup at `index` after its update handlers ran, as on opening it.
    std::vector<std::string> OpenPopup(int index);
    std::vector<std::string> LastPopup() const;
    std::vector<std::string> BoxTexts() const;
    // The arguments of every call of the platform function `name`, in order.
    std::vector<std::string> Details(const std::string& name) const;

    // Runs `action` on the next modal dialog or property sheet that opens (from within its loop).
    void OnNextDialog(std::function<void(HWND)> action);
    // Drops the actions that no dialog took.
    void ForgetDialogActions();
    static void ClickButton(HWND dialog, int id);
    static std::string WindowText(HWND hwnd);
    // Where a dialog's texts disagree with their fields: a label ("...:" or with an access key)
    // or a unit (the text right of a field) enabled while its field is not, or the reverse.
    // Empty when all agree.
    static std::vector<std::string> FieldsOutOfStep(HWND dialog);

    sim::Network net;
    std::unique_ptr<platform::ScopedPlatform> seam;
    std::unique_ptr<CAdminApp> app;
};

// The row of a list whose item text is exactly `text` (the list's own search ignores case);
// -1 for none.
int FindListRow(HWND list, const std::string& text);

// A small network: one provider with two workgroups and a second provider.
void BuildSmallNetwork(sim::Network& net);

// Writes the window's picture, as it is on the screen, as a 24-bit bitmap file; true when written.
bool SavePicture(HWND hwnd, const std::string& path);
