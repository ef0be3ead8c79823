#include "pages/context_menu.h"

#include "framework/ui.h"
#include "res/resource.h"

void ShowViewStyleMenu(HWND owner, POINT screen, const char* refreshText) {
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
    if (tree.HitTest(client)) return;
    fw::UniqueMenu popup(::CreatePopupMenu());
    ::AppendMenuA(popup.get(), MF_STRING, ID_PAGE_REFRESH, refreshText);
    fw::TrackPopup(popup.get(), screen, owner);
}
