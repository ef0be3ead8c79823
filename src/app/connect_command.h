// Connect to Computer: asks for a computer by its name, checks that it answers, and gives the
// machine name under which it becomes the current machine.
#pragma once
#include "app/connect_dialog.h"

#include <string>

// Runs the dialog over `owner`; true when a computer that answers was chosen, with its
// machine name ("\\NAME", "\\10.0.0.5", an IPv6 address in its ipv6-literal.net form; the
// local computer under its own name) in `machine`, and the name as the user gave it (the
// local computer's own) in `shown`; `otherUser` when it is to be reached as another user.
// The name joins `names`.
bool AskForComputer(HWND owner, ComputerNames& names, std::wstring& machine, std::wstring& shown, bool& otherUser);
