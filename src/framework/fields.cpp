/*
 * Enables or disables a field together with its neighbours in the dialog's order, each of which
 * follows only if its class, style, text or position shows that it belongs to the field.
 */
#include "framework/fields.h"

#include <cstring>
#include <string>

namespace fw {
namespace {

bool IsTextStatic(HWND hwnd) {
    char cls[16] = {};
    if (!hwnd || !::GetClassNameA(hwnd, cls, sizeof cls) || std::strcmp(cls, "Static") != 0) return false;
    DWORD type = static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE)) & SS_TYPEMASK;
    // Statics that show an icon, a bitmap or a frame have other types and are left alone.
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

std::string TextOf(HWND hwnd) {
    char text[256] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

bool IsLabel(HWND hwnd) {
    if (!IsTextStatic(hwnd)) return false;
    std::string text = TextOf(hwnd);
    return (!text.empty() && text.back() == ':') || text.find('&') != std::string::npos;
}

// A text on the field's line, right of it.
bool IsUnit(HWND hwnd, HWND field) {
    if (!IsTextStatic(hwnd)) return false;
    RECT unit{}, own{};
    ::GetWindowRect(hwnd, &unit);
    ::GetWindowRect(field, &own);
    // The vertical ranges need only overlap: for a field from 50 to 70, a text from 53 to 65
    // counts, one starting at 70 does not.
    return unit.left >= own.right && unit.top < own.bottom && own.top < unit.bottom;
}

}  // namespace

void EnableField(HWND field, bool enable) {
    ::EnableWindow(field, enable);
    HWND before = ::GetWindow(field, GW_HWNDPREV);
    // A field at either end of the order has a null neighbour, which IsTextStatic turns down.
    if (IsLabel(before)) ::EnableWindow(before, enable);
    HWND after = ::GetWindow(field, GW_HWNDNEXT);
    if (IsUnit(after, field)) ::EnableWindow(after, enable);
}

}  // namespace fw
