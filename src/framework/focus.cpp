#include "framework/focus.h"

namespace fw {

void PassFocusOn(HWND control) {
    // The top-level dialog: a property sheet's Tab order runs through its pages.
    HWND dialog = ::GetAncestor(control, GA_ROOT);
    HWND next = dialog ? ::GetNextDlgTabItem(dialog, control, FALSE) : nullptr;
    if (next && next != control) ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
}

void EnableControl(HWND control, bool enable) {
    if (!enable && control && control == ::GetFocus()) PassFocusOn(control);
    ::EnableWindow(control, enable);
}

void EnableControls(std::initializer_list<std::pair<HWND, bool>> controls) {
    for (const auto& c : controls) {
        if (c.second) EnableControl(c.first, true);
    }
    for (const auto& c : controls) {
        if (!c.second) EnableControl(c.first, false);
    }
}

}  // namespace fw
