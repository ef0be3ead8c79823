// Placing a dialog or sheet: centred on its owner and kept inside the owner's screen.
#pragma once
#include "platform/seam/win32.h"

namespace fw {

// Centres `window` on `owner` (or on the screen without one), moved where needed so that it
// lies wholly inside the work area of the owner's monitor.
void CenterOnOwner(HWND window, HWND owner);

}  // namespace fw
