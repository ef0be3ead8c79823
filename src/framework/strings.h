// String-table loading, "%1"/"%2" formatting and code-page conversions.
#pragma once
#include "platform/seam/win32.h"

#include <string>

namespace fw {

// The text of a string-table entry; empty when there is none.
std::string LoadString(UINT id);
// The first line of a command's string: its status-bar prompt.
std::string PromptOf(UINT id);
// The text after the newline of a command's string: its tooltip.
std::string TooltipOf(UINT id);
// Replaces %1 and %2 in one pass: a substituted text is never scanned again.
std::string FormatString2(const std::string& pattern, const std::string& first, const std::string& second);
std::string FormatString2(UINT id, const std::string& first, const std::string& second);

// Narrow (system code page) to wide, into a fixed buffer of `capacity` wide characters.
// The result is always terminated; a text that does not fit is cut.
void ToWide(const std::string& text, wchar_t* out, int capacity);
// Wide to narrow into at most `capacity` bytes including the terminator; a null pointer gives
// the empty text and a longer text is cut.
std::string ToNarrow(const wchar_t* text, int capacity);
// A path as lines of at most `width` bytes for a message that must fit the screen: broken
// after a backslash, and within a part longer than a line, never inside a character. The
// lines joined again are the path.
std::string BreakLongPath(const std::string& path, size_t width = 64);
// Case-insensitive comparison folding A-Z only, other bytes by unsigned value.
int CompareNoCase(const std::string& a, const std::string& b);
bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace fw
