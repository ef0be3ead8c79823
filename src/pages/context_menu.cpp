/*
 * Builds the pages' popup menus and works out where they open. For the mouse that is the message's
 * screen position, converted to client coordinates only for the hit test; for the keyboard it is
 * just below the row or item, scrolled into view first.
 */
#include "pages/context_menu.h"

#include "framework/ui.h"
#include "res/resource.h"

#include <cstring>

void ShowViewStyleMenu(HWND owner, POINT screen, const char* refreshText) {
    // `menu` owns the popup taken from it, so it must live until TrackPopup returns.
    fw::UniqueMenu menu = fw::LoadMenuResource(IDR_VIEWSTYLE_MENU);
    HMENU popup = ::GetSubMenu(menu.get(), 0);
    ::AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(popup, MF_STRING, ID_PAGE_REFRESH, refreshText);
    fw::TrackPopup(popup, screen, owner);
}

int RowUnderMessagePos(const fw::ListCtrl& list, POINT& screen) {
    screen = fw::MessagePos();
    POINT client = screen;
    ::ScreenToClient(list.Handle(), &client);
    return list.HitTest(client);
}

void ShowTreeRefreshMenu(HWND owner, const fw::TreeCtrl& tree, const char* refreshText) {
    POINT screen = fw::MessagePos();
    POINT client = screen;
    ::ScreenToClient(tree.Handle(), &client);
    // Over an item no menu is shown here; only the empty part of the tree gets the refresh menu.
    if (tree.HitTest(client)) return;
    ShowRefreshMenu(owner, screen, refreshText);
}

void ShowRefreshMenu(HWND owner, POINT screen, const char* refreshText) {
    fw::UniqueMenu popup(::CreatePopupMenu());
    ::AppendMenuA(popup.get(), MF_STRING, ID_PAGE_REFRESH, refreshText);
    fw::TrackPopup(popup.get(), screen, owner);
}

POINT KeyboardMenuPoint(const fw::ListCtrl& list, int row) {
    // Stays the control's top left corner when there is no row or its rectangle cannot be read.
    POINT at{0, 0};
    if (row >= 0) {
        list.Send(LVM_ENSUREVISIBLE, row, FALSE);
        RECT label{};
        // LVM_GETITEMRECT reads from `left` which part of the row is wanted, then overwrites the
        // rectangle.
        label.left = LVIR_LABEL;
        if (list.Send(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label))) at = POINT{label.left, label.bottom};
    }
    ::ClientToScreen(list.Handle(), &at);
    return at;
}

POINT KeyboardMenuPoint(const fw::TreeCtrl& tree, HTREEITEM item) {
    POINT at{0, 0};
    if (item) {
        tree.Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        // In a 64-bit build the handle's 8 bytes span `left` and `top`, hence a byte copy and not
        // an assignment to one field.
        RECT text{};
        std::memcpy(&text, &item, sizeof item);  // the item goes in the rectangle
        // TRUE asks for the rectangle of the text alone, so the menu opens under the label and not
        // at the line's left edge.
        if (tree.Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text))) at = POINT{text.left, text.bottom};
    }
    ::ClientToScreen(tree.Handle(), &at);
    return at;
}
