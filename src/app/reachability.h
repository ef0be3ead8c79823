// Whether a computer answers before it becomes the current machine: its name is resolved
// (wide, so that a name the code page lacks resolves as it is),
// then a connection to the file-sharing port 445 and then 139 is tried, each bounded in time.
// The local computer is not checked.
#pragma once
#include "platform/seam/win32.h"

#include <functional>
#include <string>

namespace app {

// How long the connection attempts to one port may take together, and how long each wait
// lasts before the window is repainted.
constexpr DWORD kPortWaitMilliseconds = 3000;
constexpr DWORD kWaitSliceMilliseconds = 100;

struct Reachability {
    bool local = false;  // the local computer: its own name, "localhost" or one of its addresses
    DWORD error = 0;     // why it does not answer; 0 when it answers
};

// Checks the computer `name` (already validated); `localName` is the local computer's name.
// `whileWaiting` runs between the slices of each wait.
Reachability CheckComputer(const std::wstring& name, const std::wstring& localName,
                           const std::function<void()>& whileWaiting);

}  // namespace app
