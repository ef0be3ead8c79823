/*
 * Loads texts from the program's string table, fills patterns, breaks long paths, converts between
 * encodings and compares texts. A command's string holds its prompt and its tooltip in one entry,
 * parted by the first newline. The public conversions are thin calls to Decode and Encode that
 * differ in code page and flags, and the wide FormatString2 widens its loaded pattern through
 * them. Nothing is kept between calls.
 */
#include "framework/strings.h"

#include <algorithm>
#include <vector>

namespace fw {

std::string LoadString(UINT id) {
    char buffer[1024];
    int n = ::LoadStringA(::GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
    // The count leaves out the final NUL and is 0 for a missing entry; a text longer than 1023
    // bytes is cut to fit the buffer.
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string PromptOf(UINT id) {
    std::string s = LoadString(id);
    // Without a newline, find gives npos and the whole string is the prompt, while TooltipOf gives
    // an empty text.
    return s.substr(0, s.find('\n'));
}

std::string TooltipOf(UINT id) {
    std::string s = LoadString(id);
    size_t nl = s.find('\n');
    return nl == std::string::npos ? std::string() : s.substr(nl + 1);
}

std::string FormatString2(const std::string& pattern, const std::string& first, const std::string& second) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A percent sign at the end, or before anything but 1 or 2, is copied as it stands: "50%"
        // stays "50%", and "%12" gives the first text followed by "2".
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            out += pattern[i + 1] == '1' ? first : second;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string FormatString2(UINT id, const std::string& first, const std::string& second) {
    return FormatString2(LoadString(id), first, second);
}

std::wstring FormatString2(const std::wstring& pattern, const std::wstring& first, const std::wstring& second) {
    std::wstring out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'%' && i + 1 < pattern.size() && (pattern[i + 1] == L'1' || pattern[i + 1] == L'2')) {
            out += pattern[i + 1] == L'1' ? first : second;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::wstring FormatString2(UINT id, const std::wstring& first, const std::wstring& second) {
    return FormatString2(Widen(LoadString(id)), first, second);
}

std::string BreakLongPath(const std::string& path, size_t width) {
    std::string out;
    size_t line = 0;                       // bytes of the line being built
    size_t breakAt = std::string::npos;    // where in `out` the line's last backslash ends
    for (const char* p = path.c_str(); *p;) {
        // Steps by whole characters of the system code page, so a double-byte character is not
        // split and its second byte is not taken for a backslash.
        const char* next = ::CharNextA(p);
        size_t bytes = static_cast<size_t>(next - p);
        // The check for an empty line lets a character wider than `width` through, instead of
        // putting a newline before it.
        if (line > 0 && line + bytes > width) {
            if (breakAt != std::string::npos) {
                out.insert(breakAt, 1, '\n');
                // What followed the backslash now begins the new line. With width 8, `C:\ab\cdef`
                // is full after "cd"; the break goes in at 6, `out` grows to 9 and the new line
                // already holds 2 bytes.
                line = out.size() - breakAt - 1;
            } else {
                out += '\n';
                line = 0;
            }
            // That backslash now ends a finished line, and the new line has none yet.
            breakAt = std::string::npos;
        }
        out.append(p, bytes);
        line += bytes;
        if (*p == '\\') breakAt = out.size();
        p = next;
    }
    return out;
}

namespace {

std::wstring Decode(UINT codePage, const std::string& text) {
    if (text.empty()) return std::wstring();
    int size = static_cast<int>(text.size());
    // The first call only measures, the second fills. Passing the length keeps NULs inside the
    // text and adds none at the end; a failed call gives an empty text.
    int n = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(codePage, 0, text.data(), size, &wide[0], n);
    return wide;
}

std::string Encode(UINT codePage, DWORD flags, const std::wstring& text) {
    if (text.empty()) return std::string();
    int size = static_cast<int>(text.size());
    // Measures, then fills, as Decode does. The last two arguments stay null because CP_UTF8 does
    // not accept them.
    int n = ::WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(codePage, flags, text.data(), size, &narrow[0], n, nullptr, nullptr);
    return narrow;
}

}  // namespace

std::wstring Widen(const std::string& text) { return Decode(CP_ACP, text); }
std::string ToUtf8(const std::wstring& text) { return Encode(CP_UTF8, 0, text); }
std::wstring FromUtf8(const std::string& text) { return Decode(CP_UTF8, text); }
std::string NarrowForDisplay(const std::wstring& text) { return Encode(CP_ACP, WC_NO_BEST_FIT_CHARS, text); }

bool EqualsNoCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                          static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

int CompareTexts(const std::wstring& a, const std::wstring& b) {
    int order = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                                 static_cast<int>(b.size()));
    // A failed comparison returns 0, which is neither constant, and so counts as equal.
    return order == CSTR_LESS_THAN ? -1 : order == CSTR_GREATER_THAN ? 1 : 0;
}

}  // namespace fw
