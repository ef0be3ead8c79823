// The texts of reads that did not end well, with the system's reason: for the status bar and
// for the text over an empty page.
#pragma once
#include "seam/win32.h"

#include <string>

namespace fw {

// A read that failed part-way, its rows kept: "Shares of SERVER1: 2 read, then: The network
// path was not found." (`what` "Shares of SERVER1", the system's text for `error`).
std::wstring PartialReadText(const std::wstring& what, size_t read, DWORD error);

// The text over an empty page of a machine that does not answer:
// "NAME does not answer: REASON. Press F5 to try again.", REASON the system's text for `error`.
std::wstring NoAnswerText(const std::wstring& machine, DWORD error);

// The text over an empty page whose read the machine refused or failed: for access denied
// "Access is denied. Reading the services of SERVER1 needs administrator rights there: use
// Connect As." (`what` "the services", `owner` "SERVER1", or "PUBLIC on SERVER1" for what a
// share holds); for any other error the system's text for it.
std::wstring RefusedReadText(const std::wstring& what, const std::wstring& owner, DWORD error);

// The line in place of a section's items that could not be read: "Not available: Access is
// denied.", the system's text for `error`.
std::wstring NotAvailableText(DWORD error);

}  // namespace fw
