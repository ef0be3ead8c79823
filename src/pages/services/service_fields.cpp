/*
 * Looks up dialog controls by id, to read their text or to report and focus a refused field.
 */
#include "pages/services/service_fields.h"

#include "framework/dialog.h"
#include "framework/focus.h"
#include "framework/ui.h"

std::wstring ControlText(HWND dialog, int id) { return fw::ControlText(::GetDlgItem(dialog, id)); }

void RefuseField(HWND dialog, int id, const std::string& message) {
    fw::AppMessageBox(message, MB_OK);
    fw::FocusField(::GetDlgItem(dialog, id));
}
