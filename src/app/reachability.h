// Whether a computer answers before it becomes the current machine: its name is resolved
// (wide, so that a name the code page lacks resolves as it is),
// then a connection to the file-sharing port 445 and then 139 is tried, each step bounded by
// the clock. The local computer is not checked.
#pragma once
#include "seam/win32.h"

#include <string>

namespace app {

// How long each step may take: resolving the name, and trying one port on all the addresses
// the name has, each address taking its share.
constexpr DWORD kStepMilliseconds = 3000;

struct Reachability {
    bool local = false;  // the local computer: its own name, "localhost" or one of its addresses
    DWORD error = 0;     // why it does not answer; 0 when it answers
    bool resolved = false;  // its name gave addresses: the error is the ports' own
};

// Checks the computer `name` (already validated); `localName` is the local computer's name.
// The check waits for the network: it runs on a worker, never on the window's thread.
Reachability CheckComputer(const std::wstring& name, const std::wstring& localName);

}  // namespace app
