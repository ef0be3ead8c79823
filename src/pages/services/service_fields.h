// What the service sheet's pages and the Install Service dialog do alike with their fields.
#pragma once
#include "seam/win32.h"

#include <string>

// The text of a dialog's control, whole.
std::wstring ControlText(HWND dialog, int id);
// Says what is wrong with a field before any call (the application message box) and puts the
// focus on it, its text selected.
void RefuseField(HWND dialog, int id, const std::string& message);
