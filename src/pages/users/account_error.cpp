/*
 * Turns an error code into a sentence and shows it under a line that says what failed.
 * AccountErrorText splits the codes by range: network management codes go to NetText, which asks
 * netmsg.dll first and falls back on the table here, and other codes go to the general system
 * text. ShowAccountError puts the result into a message box. Nothing is kept from one call to the
 * next.
 */
#include "pages/users/account_error.h"

#include "framework/error_text.h"
#include "seam/handle.h"
#include "framework/strings.h"
#include "framework/ui.h"

namespace {

// The network management texts, for machines without netmsg.dll (Wine has none).
struct KnownNetText {
    DWORD code;
    const char* text;
};
constexpr KnownNetText kNetTexts[] = {
    {NERR_NetNotStarted, "The workstation driver is not installed."},
    {NERR_InternalError, "An internal error occurred."},
    {NERR_BadUsername, "The user name or group name parameter is invalid."},
    {NERR_ACFNotLoaded, "The security database could not be found."},
    {NERR_GroupNotFound, "The group name could not be found."},
    {NERR_UserNotFound, "The user name could not be found."},
    {NERR_GroupExists, "The group already exists."},
    {NERR_UserExists, "The account already exists."},
    {NERR_NotPrimary, "This operation is only allowed on the primary domain controller of the domain."},
    {NERR_SpeGroupOp, "This operation is not allowed on this special group."},
    {NERR_UserInGroup, "The user already belongs to this group."},
    {NERR_UserNotInGroup, "The user does not belong to this group."},
    {NERR_PasswordCantChange, "The password of this user cannot change."},
    {NERR_PasswordHistConflict, "This password cannot be used now."},
    {NERR_PasswordTooShort,
     "The password does not meet the password policy requirements. Check the minimum password length, password "
     "complexity and password history requirements."},
    {NERR_PasswordTooRecent, "The password of this user is too recent to change."},
    {NERR_NetNameNotFound, "This shared resource does not exist."},
    {NERR_InvalidComputer, "This computer name is invalid."},
    {NERR_LastAdmin, "This operation is not allowed on the last administrative account."},
};

// Both ends belong to the range, 2100 to 2999: 2221 (NERR_UserNotFound) is looked up by NetText,
// while 5 (access denied) is left to the system's text.
bool IsNetCode(DWORD code) { return code >= NERR_BASE && code <= MAX_NERR; }

// A message table's text usually ends in a line break, which would leave an empty line in the box:
// "Done.\r\n" becomes "Done.".
std::string Trimmed(const char* text, DWORD length) {
    std::string s(text, length);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string NetText(DWORD code) {
    char text[512];
    fw::UniqueLibrary library(sys().LoadLibraryA("netmsg.dll"));
    if (library) {
        // No arguments are passed, so inserts such as %1 must be left as they stand. A text that
        // does not fit the buffer makes the call return 0, and the table is tried next.
        DWORD n = sys().FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, library.get(), code,
                                       0, text, sizeof text, nullptr);
        if (n > 0) return Trimmed(text, n);
    }
    for (const auto& known : kNetTexts) {
        if (known.code == code) return known.text;
    }
    return std::string();
}

}  // namespace

std::string AccountErrorText(DWORD code) {
    // Shown alone, the system's text is a sentence with its full stop.
    if (!IsNetCode(code)) return fw::SystemErrorText(code) + ".";
    std::string text = NetText(code);
    // A code that neither source knows is still reported, by its number.
    return text.empty() ? "The operation failed with error " + std::to_string(code) + "." : text;
}

void ShowAccountError(const std::wstring& failed, DWORD code) {
    fw::AppMessageBox(failed + L":\n" + fw::Widen(AccountErrorText(code)), MB_OK | MB_ICONSTOP);
}
