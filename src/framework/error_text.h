// The system's own text for an error code, as the user is shown it. Every text is read through
// the seam: a network management code's (NERR_, 2100 to 2999) from netmsg.dll as Windows' own
// tools read it, any other code's from the system's message table (an HRESULT that wraps a
// Win32 code gives that code's text); where the source has none, our own (OwnErrorText).
#pragma once
#include "seam/win32.h"

#include <string>

namespace fw {

// The text as its source words it, with its full stop, without its closing line break;
// "Error N" for a code no source has a text for.
std::string ErrorText(DWORD code);

// The text as the reason after what failed ("...:\n<reason>"), without its closing full stop;
// "Error N" (an HRESULT's in hexadecimal) for a code no source has a text for.
std::string SystemErrorText(DWORD code);

// The text as a sentence of its own, with its full stop; for a code no source has a text for,
// "Error N." ("The operation failed with error N." for a network management code).
std::string ErrorSentence(DWORD code);

// Shows what failed and where ("Unable to delete the user jsmith on ALPHA"), then the error's
// sentence, in the application message box with the stop icon.
void ShowError(const std::wstring& failed, DWORD code);

// Our own sentence, with its full stop, for a sockets error (10004 to 11004) that a system may
// have no text for (Wine's message table lacks most of them), or for a network management code
// the commands meet, for a system without netmsg.dll (Wine has none); nullptr for other codes.
const char* OwnErrorText(DWORD code);

}  // namespace fw
