// The system's own text for an error code, as the user is shown it.
#pragma once
#include "platform/seam/win32.h"

#include <string>

namespace fw {

// The system's message for a system or sockets error code, or an HRESULT (one that wraps a
// Win32 code gives that code's text), without its trailing line break and full stop;
// "Error N" for a code the system has no text for.
std::string SystemErrorText(DWORD code);

}  // namespace fw
