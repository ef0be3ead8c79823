#include "framework/error_text.h"

#include <cstdio>

namespace fw {

std::string SystemErrorText(DWORD code) {
    HRESULT hr = static_cast<HRESULT>(code);
    if (FAILED(hr) && HRESULT_FACILITY(hr) == FACILITY_WIN32) code = HRESULT_CODE(hr);
    char buffer[512] = {};
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                               sizeof buffer, nullptr);
    std::string text(buffer, n);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    if (!text.empty()) return text;
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, code > 0xFFFF ? "Error 0x%08lX" : "Error %lu", static_cast<unsigned long>(code));
    return fallback;
}

}  // namespace fw
