// Where a modal dialog or property sheet opens: over the middle of its owner, moved as little
// as needed to lie wholly inside the work area of the owner's monitor.
#pragma once
#include "seam/win32.h"

namespace fw {

// The top-left corner of a window of `size` centred on `owner`, kept inside `work` (its
// top-left corner kept in when the window is larger than the work area).
POINT CentredPosition(const RECT& owner, SIZE size, const RECT& work);

// Moves the popup `window` to the middle of its owner; without a visible owner, to the middle
// of the work area of its monitor.
void PlaceOnOwner(HWND window);

}  // namespace fw
