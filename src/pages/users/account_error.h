// The system's own text for an error that an account command met.
#pragma once
#include "seam/win32.h"

#include <string>

// The system's text of an error code; for a network management (NERR_) code, from netmsg.dll
// where the machine has it, else from our own table of the codes the account commands meet.
std::string AccountErrorText(DWORD code);
// Shows what failed and where ("Unable to delete the user jsmith on ALPHA"), then the error's
// text, in the application message box with the stop icon.
void ShowAccountError(const std::wstring& failed, DWORD code);
