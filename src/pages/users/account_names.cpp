/*
 * Sorts out names that cannot be an account's before a dialog makes its call. CheckAccountName
 * finds the first problem, NameProblemText words it, and AccountNameAccepted joins the two for a
 * dialog field. HasAccountName stands apart and searches a list of names.
 */
#include "pages/users/account_names.h"

#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/text_limits.h"

#include <cwchar>

namespace {
// This is the list as the user reads it, with spaces between the characters. CheckAccountName
// tests against its own list, so a change to one must be made in both.
constexpr char kForbidden[] = "\" / \\ [ ] : ; | = , + * ? < > @";
}  // namespace

NameProblem CheckAccountName(const std::wstring& name, size_t maxLength) {
    if (name.empty()) return NameProblem::kEmpty;
    if (name.size() > maxLength) return NameProblem::kTooLong;
    bool onlyDotsOrSpaces = true;
    for (wchar_t c : name) {
        if (c < 32 || std::wcschr(L"\"/\\[]:;|=,+*?<>@", c)) return NameProblem::kForbiddenCharacter;
        onlyDotsOrSpaces = onlyDotsOrSpaces && (c == L'.' || c == L' ');
    }
    // "..." and ". ." are refused here, while "a." passes because one other character is enough.
    return onlyDotsOrSpaces ? NameProblem::kOnlyDotsOrSpaces : NameProblem::kNone;
}

std::string NameProblemText(const std::string& field, NameProblem problem, size_t maxLength) {
    switch (problem) {
    case NameProblem::kEmpty: return "Enter the " + field + ".";
    case NameProblem::kTooLong:
        return "The " + field + " can be at most " + std::to_string(maxLength) + " characters long.";
    case NameProblem::kForbiddenCharacter:
        return "The " + field + " cannot contain any of these characters:\n" + kForbidden;
    case NameProblem::kOnlyDotsOrSpaces: return "The " + field + " cannot consist only of dots and spaces.";
    default: return std::string();
    }
}

bool AccountNameAccepted(HWND dialog, int field, const std::string& label, const std::wstring& name, size_t maxLength) {
    NameProblem problem = CheckAccountName(name, maxLength);
    if (problem == NameProblem::kNone) return true;
    fw::AppMessageBox(NameProblemText(label, problem, maxLength), MB_OK);
    // The focus moves only after the message box has closed, ready for the name to be corrected.
    fw::FocusField(::GetDlgItem(dialog, field));
    return false;
}

bool HasAccountName(const std::vector<std::wstring>& names, const std::wstring& name) {
    for (const std::wstring& n : names) {
        if (fw::EqualsNoCase(n, name)) return true;
    }
    return false;
}
