// Where a dialog opens: centred on its owner and wholly on the owner's monitor.
#pragma once
#include "platform/seam/win32.h"

namespace fw {

// Moves the window to the centre of its owner (or its parent), then back inside the work area
// of the monitor the owner is on.
void CenterOnOwner(HWND window);

}  // namespace fw
