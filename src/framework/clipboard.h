// Text onto the clipboard, through the platform seam.
#pragma once
#include "seam/win32.h"

#include <string>

namespace fw {

// Replaces the clipboard's contents with `text` (CF_UNICODETEXT, exactly as given), the
// clipboard opened for `owner`. Returns 0, or the system's error code.
DWORD PutTextOnClipboard(HWND owner, const std::wstring& text);

}  // namespace fw
