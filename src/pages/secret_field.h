// A password field of a dialog: limited to the longest password its call takes, and emptied,
// its text overwritten first, before the dialog goes, so that the edit control's own buffer
// keeps no copy of what was typed.
#pragma once
#include "seam/win32.h"

#include <string>

namespace secret_field {

// The longest password the account and service calls take (PWLEN).
constexpr int kMaxLength = 256;

// EM_LIMITTEXT: the field takes no more than kMaxLength characters.
void Limit(HWND edit);
// Whether the field's text is within kMaxLength (a program can set more than the limit).
bool Fits(HWND edit);
// What is said when a field was given more than it takes (EN_MAXTEXT, or a text that does not
// fit): the field by its label, and the limit.
std::string TooLongText(const std::string& field);
// Sets the field's text to a filler of the same length, then empties it.
void Wipe(HWND edit);

}  // namespace secret_field
