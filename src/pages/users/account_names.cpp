#include "pages/users/account_names.h"

#include "framework/strings.h"
#include "framework/ui.h"

#include <cwchar>

namespace {
constexpr size_t kMaxNameLength = 20;
constexpr char kForbidden[] = "\" / \\ [ ] : ; | = , + * ? < >";
}  // namespace

NameProblem CheckAccountName(const std::string& name) {
    if (name.empty()) return NameProblem::kEmpty;
    wchar_t wide[260];
    fw::ToWide(name, wide, 260);
    if (std::wcslen(wide) > kMaxNameLength) return NameProblem::kTooLong;
    for (const wchar_t* p = wide; *p; ++p) {
        if (*p < 32 || std::wcschr(L"\"/\\[]:;|=,+*?<>", *p)) return NameProblem::kForbiddenCharacter;
    }
    return NameProblem::kNone;
}

std::string NameProblemText(const std::string& field, NameProblem problem) {
    switch (problem) {
    case NameProblem::kEmpty: return "Enter the " + field + ".";
    case NameProblem::kTooLong:
        return "The " + field + " can be at most " + std::to_string(kMaxNameLength) + " characters long.";
    case NameProblem::kForbiddenCharacter:
        return "The " + field + " cannot contain any of these characters:\n" + kForbidden;
    default: return std::string();
    }
}

bool AccountNameAccepted(HWND dialog, int field, const std::string& label, const std::string& name) {
    NameProblem problem = CheckAccountName(name);
    if (problem == NameProblem::kNone) return true;
    fw::AppMessageBox(NameProblemText(label, problem), MB_OK);
    HWND edit = ::GetDlgItem(dialog, field);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    return false;
}

bool HasAccountName(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names) {
        if (fw::EqualsNoCase(n, name)) return true;
    }
    return false;
}
