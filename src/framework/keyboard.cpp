#include "framework/keyboard.h"

namespace fw {

int NextFocusStop(const std::vector<HWND>& stops, HWND focus, int from, bool previous) {
    const int n = static_cast<int>(stops.size());
    if (n == 0) return -1;
    // The stop that is the focus, else one that holds it (a stop may hold another one).
    int at = -1;
    for (int i = 0; i < n && at < 0; ++i) {
        if (focus && stops[i] == focus) at = i;
    }
    for (int i = 0; i < n && at < 0; ++i) {
        if (focus && ::IsChild(stops[i], focus)) at = i;
    }
    if (at < 0) at = from;
    return (at + (previous ? n - 1 : 1)) % n;
}

bool TranslateContextMenuKey(const MSG& msg) {
    bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool shiftF10 = down && msg.wParam == VK_F10 && ::GetKeyState(VK_SHIFT) < 0;
    bool menuKey = msg.wParam == VK_APPS && (down || msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP);
    if (!shiftF10 && !menuKey) return false;
    // The key's release is taken as well, so that the default processing makes no second menu.
    if (down) {
        HWND target = ::GetFocus() ? ::GetFocus() : msg.hwnd;
        ::SendMessageA(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), static_cast<LPARAM>(-1));
    }
    return true;
}

}  // namespace fw
