#include "pages/text_limits.h"

#include "framework/strings.h"
#include "framework/ui.h"

void LimitField(HWND dialog, int field, size_t limit) {
    ::SendDlgItemMessageW(dialog, field, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

std::wstring TooLongText(const char* label, size_t limit) {
    return fw::Widen(std::string("The ") + label + " can be at most " + std::to_string(limit) + " characters long.");
}

bool FieldFits(HWND dialog, int field, const char* label, size_t limit) {
    HWND control = ::GetDlgItem(dialog, field);
    if (static_cast<size_t>(::GetWindowTextLengthW(control)) <= limit) return true;
    fw::AppMessageBox(TooLongText(label, limit), MB_OK);
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    ::SendMessageW(control, EM_SETSEL, 0, -1);
    return false;
}
