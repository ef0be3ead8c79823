// The right-click menus that the pages share: the view-style popup of the list pages and
// the one-item refresh menu of the tree pages, both shown only over empty space.
#pragma once
#include "framework/controls.h"

// Menus owned by `owner` (the frame).
// The view-style popup of IDR_VIEWSTYLE_MENU, a separator and the page's refresh item
// (ID_PAGE_REFRESH).
void ShowViewStyleMenu(HWND owner, POINT screen, const char* refreshText);
// The list's row under the point where the current message was sent; -1 for none.
int RowUnderMessagePos(const fw::ListCtrl& list, POINT& screen);
// On a right click in a tree page: the one refresh item, unless an item lies under the click.
void ShowTreeRefreshMenu(HWND owner, const fw::TreeCtrl& tree, const char* refreshText);
// The one refresh item at a screen point.
void ShowRefreshMenu(HWND owner, POINT screen, const char* refreshText);

// Where a menu opened from the keyboard stands: at the row or node, scrolled into view, or at
// the top left corner of the page without one.
POINT KeyboardMenuPoint(const fw::ListCtrl& list, int row);
POINT KeyboardMenuPoint(const fw::TreeCtrl& tree, HTREEITEM item);
