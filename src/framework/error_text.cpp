#include "framework/error_text.h"

#include <cstdio>

namespace fw {

std::string SystemErrorText(DWORD code) {
    HRESULT hr = static_cast<HRESULT>(code);
    if (FAILED(hr) && HRESULT_FACILITY(hr) == FACILITY_WIN32) code = HRESULT_CODE(hr);
    char text[512] = {};
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                               sizeof text, nullptr);
    std::string message(text, n);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) message.pop_back();
    if (!message.empty()) return message;
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, code > 0xFFFF ? "Error 0x%08lX" : "Error %lu", static_cast<unsigned long>(code));
    return fallback;
}

}  // namespace fw
