// The checks an account name or password passes before any call reaches the machine.
#pragma once
#include "seam/win32.h"

#include <string>
#include <vector>

enum class NameProblem { kNone, kEmpty, kTooLong, kForbiddenCharacter, kOnlyDotsOrSpaces };

// The longest names the machines take: a user's (LM20_UNLEN) and a group's, global or local (GNLEN).
constexpr size_t kUserNameLength = LM20_UNLEN;
constexpr size_t kGroupNameLength = GNLEN;

// Names of users and groups: 1 to `maxLength` characters, none of " / \ [ ] : ; | = , + * ? < > @
// and no control characters, and not only dots and spaces.
NameProblem CheckAccountName(const std::wstring& name, size_t maxLength);
// The message that names the field ("user name") and what is wrong with it.
std::string NameProblemText(const std::string& field, NameProblem problem, size_t maxLength);

// Checks the named field of a dialog; on a problem shows its message, puts the focus on the
// field and answers false.
bool AccountNameAccepted(HWND dialog, int field, const std::string& label, const std::wstring& name, size_t maxLength);

// Whether the list holds the account name, compared as the system compares names: ignoring
// case, never a look-alike.
bool HasAccountName(const std::vector<std::wstring>& names, const std::wstring& name);
