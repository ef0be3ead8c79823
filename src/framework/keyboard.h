// Keyboard reach: the focus stops that F6 and Tab move through, the context menu that Shift+F10
// and the context-menu key open, and handler makers for keys that come with Alt.
#pragma once
#include "framework/handler_table.h"

#include <vector>

namespace fw {

// The stop after (or before) the one that holds `focus`, going round; a focus that no stop
// holds counts as standing on stop `from`. -1 without stops.
int NextFocusStop(const std::vector<HWND>& stops, HWND focus, int from, bool previous);

// Shift+F10 and the context-menu key: a keyboard WM_CONTEXTMENU to the focused window. True
// when `msg` was one of them.
bool TranslateContextMenuKey(const MSG& msg);

// Whether a WM_CONTEXTMENU came from the keyboard (its position is -1, -1).
inline bool IsKeyboardContextMenu(LPARAM lp) {
    return static_cast<short>(LOWORD(lp)) == -1 && static_cast<short>(HIWORD(lp)) == -1;
}

// WM_CONTEXTMENU from the keyboard: F(). A right click's WM_CONTEXTMENU gets the default
// processing: the click's own notification opened the menu already.
template <auto F>
constexpr auto OnKeyboardContextMenu() {
    return detail::Row<F>(WM_CONTEXTMENU, Filter::None, 0, 0, [](detail::ClassOf<F>& t, const Message& m, LRESULT& r) {
        if (!IsKeyboardContextMenu(m.lp)) return false;
        return detail::Finish<detail::ResultOf<F>>(r, [&] { return (t.*F)(); });
    });
}

// A key pressed with Alt (WM_SYSKEYDOWN of `Vk`): F().
template <UINT Vk, auto F>
constexpr auto OnAltKey() {
    return detail::Row<F>(WM_SYSKEYDOWN, Filter::None, 0, 0, [](detail::ClassOf<F>& t, const Message& m, LRESULT& r) {
        if (m.wp != Vk) return false;
        return detail::Finish<detail::ResultOf<F>>(r, [&] { return (t.*F)(); });
    });
}
// The character of such a key (WM_SYSCHAR `Ch`), taken so that the menu bar does not look for
// it among its mnemonics and beep.
template <class T, UINT Ch>
constexpr Handler<T> SwallowAltChar() {
    return {{WM_SYSCHAR, Filter::None, 0, 0, false}, [](T&, const Message& m, LRESULT& r) {
                r = 0;
                return m.wp == Ch;
            }};
}

}  // namespace fw
