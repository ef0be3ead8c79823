// Connect to Computer: asks for a computer by its name, checks that it answers, and gives the
// machine name under which it becomes the current machine.
#pragma once
#include "app/connect_dialog.h"

#include <string>

// Runs the dialog over `owner`; true when a computer that answers was chosen, with its
// machine name ("\\NAME"; the local computer under its own name) in `machine`. The name
// joins `names`.
bool AskForComputer(HWND owner, ComputerNames& names, std::wstring& machine);
