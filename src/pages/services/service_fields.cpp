#include "pages/services/service_fields.h"

#include "framework/ui.h"

std::string ControlText(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    int length = ::GetWindowTextLengthA(control);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int read = ::GetWindowTextA(control, &text[0], length + 1);
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return text;
}

void RefuseField(HWND dialog, int id, const std::string& message) {
    fw::AppMessageBox(message, MB_OK);
    HWND field = ::GetDlgItem(dialog, id);
    ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    ::SendMessageA(field, EM_SETSEL, 0, -1);
}
