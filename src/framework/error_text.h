// The system's own text for an error code, as the user is shown it.
#pragma once
#include "platform/win32.h"

#include <string>

namespace fw {

// The system's message for a Win32 error code or an HRESULT (one that wraps a Win32 code
// gives that code's text), without its line break; "Error N" where the system has none.
std::string SystemErrorText(DWORD code);

}  // namespace fw
