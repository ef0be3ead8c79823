#include "framework/placement.h"

#include <algorithm>

namespace fw {

void CenterOnOwner(HWND window) {
    HWND owner = ::GetWindow(window, GW_OWNER);
    if (!owner) owner = ::GetParent(window);
    RECT self{}, around{};
    ::GetWindowRect(window, &self);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor);
    if (owner && !::IsIconic(owner)) ::GetWindowRect(owner, &around);
    else around = monitor.rcWork;
    const int w = self.right - self.left, h = self.bottom - self.top;
    int x = (around.left + around.right - w) / 2;
    int y = (around.top + around.bottom - h) / 2;
    const RECT& work = monitor.rcWork;
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace fw
