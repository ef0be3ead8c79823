// Connect As: a session with a computer under another account, made the platform way (a
// temporary connection to its IPC$, which the system does not remember), so that every later
// call to that computer carries the account; and the session's end.
#pragma once
#include "seam/win32.h"

#include <string>

// The machine the session of `machine` is made with: "\\NAME" of the current machine, or of
// the local computer for the empty name.
std::wstring SessionMachine(const std::wstring& machine);
// The account the session with `machine` carries; empty when there is none.
std::wstring SessionUser(const std::wstring& machine);
// Asks for the account and makes the session with `machine` (ending Zorbel's earlier one
// there); true when it was made.
bool ConnectAs(HWND owner, const std::wstring& machine);
// Ends Zorbel's session with `machine`; a failure is reported and the session kept.
void DisconnectAs(HWND owner, const std::wstring& machine);
// Ends every session Zorbel made, as the program ends.
void EndAllSessions();
