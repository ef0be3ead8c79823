// String-table loading, "%1"/"%2" formatting, conversions between the system code page, UTF-16
// and UTF-8, and the comparisons of names and of texts in a list.
#pragma once
#include "seam/win32.h"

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
// The same with wide texts: names from a machine go into the program's own patterns whole.
std::wstring FormatString2(const std::wstring& pattern, const std::wstring& first, const std::wstring& second);
std::wstring FormatString2(UINT id, const std::wstring& first, const std::wstring& second);

// The program's own narrow text (string table, fixed texts, system texts, in the system code
// page) as wide text, whole.
std::wstring Widen(const std::string& text);
// UTF-16 as UTF-8 and back, exactly (an unpaired surrogate becomes U+FFFD).
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
// Wide text for a narrow text that the program keeps: a character the code page lacks becomes
// "?", never a look-alike (WC_NO_BEST_FIT_CHARS). Such a text is shown, never used to address
// anything.
std::string NarrowForDisplay(const std::wstring& text);

// Names as the system compares them: ignoring case, code unit by code unit
// (CompareStringOrdinal), so that "Ｐublic" is never "Public".
bool EqualsNoCase(const std::wstring& a, const std::wstring& b);
// The order of texts in a list, as the list's own sort gives it: the user's locale, ignoring
// case (CompareStringW); -1, 0 or 1.
int CompareTexts(const std::wstring& a, const std::wstring& b);
// A path as lines of at most `width` bytes for a message that must fit the screen: broken
// after a backslash, and within a part longer than a line, never inside a character. The
// lines joined again are the path.
std::string BreakLongPath(const std::string& path, size_t width = 64);

}  // namespace fw
