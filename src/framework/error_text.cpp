#include "framework/error_text.h"

#include "seam/handle.h"
#include "framework/strings.h"
#include "framework/ui.h"

#include <cstdio>

namespace fw {
namespace {

bool IsNetCode(DWORD code) { return code >= NERR_BASE && code <= MAX_NERR; }

// What FormatMessageA wrote, without its closing line break and spaces; empty for nothing.
std::string Written(const char* text, DWORD length, DWORD size) {
    if (length == 0 || length >= size) return std::string();
    std::string s(text, length);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// netmsg.dll's text for a network management code; empty where the system has no such library.
std::string NetMessageText(DWORD code) {
    UniqueLibrary library(sys().LoadLibraryA("netmsg.dll"));
    if (!library) return std::string();
    char text[512];
    DWORD n = sys().FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, library.get(), code, 0,
                                   text, sizeof text, nullptr);
    return Written(text, n, sizeof text);
}

std::string MessageTableText(DWORD code) {
    char text[512];
    DWORD n = sys().FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                   sizeof text, nullptr);
    return Written(text, n, sizeof text);
}

// The code's text from its source, else ours; empty when neither has one.
std::string FoundText(DWORD code) {
    std::string text = IsNetCode(code) ? NetMessageText(code) : MessageTableText(code);
    if (text.empty() && OwnErrorText(code)) text = OwnErrorText(code);
    return text;
}

// An HRESULT that wraps a Win32 code stands for that code.
DWORD Unwrapped(DWORD code) {
    HRESULT hr = static_cast<HRESULT>(code);
    return FAILED(hr) && HRESULT_FACILITY(hr) == FACILITY_WIN32 ? HRESULT_CODE(hr) : code;
}

}  // namespace

std::string ErrorText(DWORD code) {
    std::string text = FoundText(code);
    return text.empty() ? "Error " + std::to_string(code) : text;
}

std::string SystemErrorText(DWORD code) {
    code = Unwrapped(code);
    std::string text = FoundText(code);
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    if (!text.empty()) return text;
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, code > 0xFFFF ? "Error 0x%08lX" : "Error %lu", static_cast<unsigned long>(code));
    return fallback;
}

std::string ErrorSentence(DWORD code) {
    if (!IsNetCode(code)) return SystemErrorText(code) + ".";
    std::string text = FoundText(code);
    return text.empty() ? "The operation failed with error " + std::to_string(code) + "." : text;
}

void ShowError(const std::wstring& failed, DWORD code) {
    AppMessageBox(failed + L":\n" + Widen(ErrorSentence(code)), MB_OK | MB_ICONSTOP);
}

}  // namespace fw
