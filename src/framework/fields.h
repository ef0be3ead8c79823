// A dialog's field with the texts that belong to it: its label before it ("&Password:") and
// its unit beside it ("days").
#pragma once
#include "seam/win32.h"

namespace fw {

// EnableWindow for the field, its label and its unit, so that no label stays black beside a
// grey field. A label is the static text just before the field in the dialog's order that ends
// in a colon or has an access key; a unit is the static text just after it on the same line.
void EnableField(HWND field, bool enable);

}  // namespace fw
