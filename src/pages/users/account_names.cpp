#include "pages/users/account_names.h"

#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/text_limits.h"

#include <cwchar>

namespace {
constexpr size_t kMaxNameLength = kAccountNameLimit;
constexpr char kForbidden[] = "\" / \\ [ ] : ; | = , + * ? < >";
}  // namespace

NameProblem CheckAccountName(const std::wstring& name) {
    if (name.empty()) return NameProblem::kEmpty;
    if (name.size() > kMaxNameLength) return NameProblem::kTooLong;
    for (wchar_t c : name) {
        if (c < 32 || std::wcschr(L"\"/\\[]:;|=,+*?<>", c)) return NameProblem::kForbiddenCharacter;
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

bool AccountNameAccepted(HWND dialog, int field, const std::string& label, const std::wstring& name) {
    NameProblem problem = CheckAccountName(name);
    if (problem == NameProblem::kNone) return true;
    fw::AppMessageBox(NameProblemText(label, problem), MB_OK);
    HWND edit = ::GetDlgItem(dialog, field);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    return false;
}

bool HasAccountName(const std::vector<std::wstring>& names, const std::wstring& name) {
    for (const std::wstring& n : names) {
        if (fw::EqualsNoCase(n, name)) return true;
    }
    return false;
}
