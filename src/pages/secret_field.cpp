#include "pages/secret_field.h"

#include "framework/controls.h"

namespace secret_field {

void Limit(HWND edit) { fw::Edit(edit).LimitText(kMaxLength); }

bool Fits(HWND edit) { return ::GetWindowTextLengthA(edit) <= kMaxLength; }

std::string TooLongText(const std::string& field) {
    return field + ": a password can be at most " + std::to_string(kMaxLength) + " characters long.";
}

void Wipe(HWND edit) {
    int length = ::GetWindowTextLengthA(edit);
    if (length <= 0) return;
    // The edit keeps its buffer when the new text is no longer: the filler overwrites the
    // password in place, and the empty text that follows leaves only the filler behind.
    std::string filler(static_cast<size_t>(length), '*');
    ::SetWindowTextA(edit, filler.c_str());
    ::SetWindowTextA(edit, "");
}

}  // namespace secret_field
