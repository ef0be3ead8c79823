/*
 * Centres a window over its owner, or in the monitor's work area, then shifts it to stay on screen
 * without resizing or activating it.
 */
#include "framework/placement.h"

#include <algorithm>

namespace fw {

void CenterOnOwner(HWND window, HWND owner) {
    RECT rc{}, area{};
    ::GetWindowRect(window, &rc);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor);
    area = monitor.rcWork;
    RECT around = area;
    // A hidden or minimised owner gives no useful place, so the work area stands in.
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &around);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int x = (around.left + around.right - w) / 2, y = (around.top + around.bottom - h) / 2;
    // The left edge is applied last: 2000 wide in 0..1920 gives max(0, -80) = 0.
    x = std::max<int>(area.left, std::min<int>(x, area.right - w));
    y = std::max<int>(area.top, std::min<int>(y, area.bottom - h));
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace fw
