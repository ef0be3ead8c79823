/*
 * Caps what a dialog field accepts while typing, and checks its length again before the text is
 * used.
 */
#include "pages/text_limits.h"

#include "framework/controls.h"
#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"

void LimitField(HWND dialog, int field, size_t limit) {
    fw::Edit(::GetDlgItem(dialog, field)).LimitText(limit);
}

std::wstring TooLongText(const char* label, size_t limit) {
    return fw::Widen(std::string("The ") + label + " can be at most " + std::to_string(limit) + " characters long.");
}

bool FieldFits(HWND dialog, int field, const char* label, size_t limit) {
    HWND control = ::GetDlgItem(dialog, field);
    // A text of exactly the limit passes: with 80, 80 characters fit and 81 are refused.
    if (static_cast<size_t>(::GetWindowTextLengthW(control)) <= limit) return true;
    fw::AppMessageBox(TooLongText(label, limit), MB_OK);
    fw::FocusField(control);
    return false;
}
