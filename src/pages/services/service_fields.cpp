#include "pages/services/service_fields.h"

#include "framework/dialog.h"
#include "framework/ui.h"

std::wstring ControlText(HWND dialog, int id) { return fw::ControlText(::GetDlgItem(dialog, id)); }

void RefuseField(HWND dialog, int id, const std::string& message) {
    fw::AppMessageBox(message, MB_OK);
    HWND field = ::GetDlgItem(dialog, id);
    ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    ::SendMessageA(field, EM_SETSEL, 0, -1);
}
