// The checks an account name or password passes before any call reaches the machine.
#pragma once
#include "platform/seam/win32.h"

#include <string>
#include <vector>

enum class NameProblem { kNone, kEmpty, kTooLong, kForbiddenCharacter };

// Names of users and groups: 1 to 20 characters, none of " / \ [ ] : ; | = , + * ? < > and no
// control characters.
NameProblem CheckAccountName(const std::wstring& name);
// The message that names the field ("user name") and what is wrong with it.
std::string NameProblemText(const std::string& field, NameProblem problem);

// Checks the named field of a dialog; on a problem shows its message, puts the focus on the
// field and answers false.
bool AccountNameAccepted(HWND dialog, int field, const std::string& label, const std::wstring& name);

// Whether the list holds the account name, compared as the system compares names: ignoring
// case, never a look-alike.
bool HasAccountName(const std::vector<std::wstring>& names, const std::wstring& name);
