// The system's own text for an error code, as the user is shown it.
#pragma once
#include "seam/win32.h"

#include <string>

namespace fw {

// The system's message for a system or sockets error code, or an HRESULT (one that wraps a
// Win32 code gives that code's text), without its trailing line break and full stop; our own
// text where the system has none (OwnErrorText); "Error N" for any other code.
std::string SystemErrorText(DWORD code);

// Our own sentence, with its full stop, for a sockets error (10004 to 11004) that a system may
// have no text for (Wine's message table lacks most of them); nullptr for other codes.
const char* OwnErrorText(DWORD code);

}  // namespace fw
