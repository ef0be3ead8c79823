#include "pages/users/account_names.h"

#include "framework/strings.h"
#include "framework/ui.h"

#include <cwchar>

namespace {
constexpr char kForbidden[] = "\" / \\ [ ] : ; | = , + * ? < > @";
constexpr int kWideName = 1024;
}  // namespace

NameProblem CheckAccountName(const std::string& name, size_t maxLength) {
    if (name.empty()) return NameProblem::kEmpty;
    wchar_t wide[kWideName];
    fw::ToWide(name, wide, kWideName);
    if (std::wcslen(wide) > maxLength) return NameProblem::kTooLong;
    bool onlyDotsOrSpaces = true;
    for (const wchar_t* p = wide; *p; ++p) {
        if (*p < 32 || std::wcschr(L"\"/\\[]:;|=,+*?<>@", *p)) return NameProblem::kForbiddenCharacter;
        onlyDotsOrSpaces = onlyDotsOrSpaces && (*p == L'.' || *p == L' ');
    }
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

void FocusField(HWND dialog, int field) {
    HWND edit = ::GetDlgItem(dialog, field);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
}

bool AccountNameAccepted(HWND dialog, int field, const std::string& label, const std::string& name, size_t maxLength) {
    NameProblem problem = CheckAccountName(name, maxLength);
    if (problem == NameProblem::kNone) return true;
    fw::AppMessageBox(NameProblemText(label, problem, maxLength), MB_OK);
    FocusField(dialog, field);
    return false;
}

bool HasAccountName(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names) {
        if (fw::EqualsNoCase(n, name)) return true;
    }
    return false;
}
