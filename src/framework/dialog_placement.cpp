/*
 * Opens a popup over its owner: PlaceOnOwner gathers the rectangles of owner, window and work
 * area, and CentredPosition turns them into a corner.
 */
#include "framework/dialog_placement.h"

#include <algorithm>

namespace fw {
namespace {

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

POINT CentredPosition(const RECT& owner, SIZE size, const RECT& work) {
    LONG x = (owner.left + owner.right - size.cx) / 2;
    LONG y = (owner.top + owner.bottom - size.cy) / 2;
    // The max comes last so that the left edge wins when the window is too wide: work 0 to 800 and
    // width 1000 give at most -200, then 0.
    x = std::max(work.left, std::min(x, work.right - size.cx));
    y = std::max(work.top, std::min(y, work.bottom - size.cy));
    return POINT{x, y};
}

void PlaceOnOwner(HWND window) {
    HWND owner = ::GetWindow(window, GW_OWNER);
    bool onOwner = owner && ::IsWindowVisible(owner) && !::IsIconic(owner);
    RECT work = WorkAreaOf(onOwner ? owner : window);
    // Without a usable owner the work area itself is the rectangle to centre on.
    RECT outer = work, self{};
    if (onOwner) ::GetWindowRect(owner, &outer);
    ::GetWindowRect(window, &self);
    POINT at = CentredPosition(outer, SIZE{self.right - self.left, self.bottom - self.top}, work);
    ::SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace fw
