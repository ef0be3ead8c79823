// The keyboard focus among a dialog's controls: on a field that was refused, and away from a
// control that goes off (a disabled window loses the focus and the system gives it to no one,
// so a control that holds it passes it on first).
#pragma once
#include "seam/win32.h"

#include <initializer_list>
#include <utility>

namespace fw {

// Puts the focus on a dialog's field that was refused, as the dialog manager's WM_NEXTDLGCTL
// does, with its whole text selected (an edit's, or a drop-down's), so that what the user
// types next replaces it.
void FocusField(HWND field);

// Gives the focus to the control after `control` in its dialog's Tab order that is enabled
// and shown, as the dialog manager's WM_NEXTDLGCTL does; for a control that is about to be
// disabled or has just been.
void PassFocusOn(HWND control);

// EnableWindow for a dialog's control; one that holds the focus passes it on before it goes off.
void EnableControl(HWND control, bool enable);

// Several controls at once: those that come on first, so that the focus can pass to one of them.
void EnableControls(std::initializer_list<std::pair<HWND, bool>> controls);

}  // namespace fw
