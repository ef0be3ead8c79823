#include "framework/focus.h"

#include "framework/controls.h"

namespace fw {

void FocusField(HWND field) {
    HWND dialog = ::GetParent(field);
    if (!field || !dialog) return;
    // The dialog manager selects an edit's text; a drop-down selects its own only the first
    // time it gets the focus.
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    wchar_t cls[16] = {};
    if (::GetClassNameW(field, cls, sizeof cls / sizeof cls[0]) && lstrcmpiW(cls, WC_COMBOBOXW) == 0) {
        ComboBox(field).SelectAllText();
    }
}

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
