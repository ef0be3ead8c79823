#include "framework/strings.h"

#include <algorithm>
#include <vector>

namespace fw {

std::string LoadString(UINT id) {
    char buffer[1024];
    int n = ::LoadStringA(::GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string PromptOf(UINT id) {
    std::string s = LoadString(id);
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

void ToWide(const std::string& text, wchar_t* out, int capacity) {
    if (capacity <= 0) return;
    out[0] = L'\0';
    int n = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out, capacity);
    if (n == 0) {
        // Too long for the buffer: convert what fits and terminate it.
        int len = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out, capacity - 1);
        out[std::max(0, len)] = L'\0';
    }
}

std::string ToNarrow(const wchar_t* text, int capacity) {
    if (!text || capacity <= 1) return std::string();
    std::vector<char> buffer(static_cast<size_t>(capacity), '\0');
    int n = ::WideCharToMultiByte(CP_ACP, 0, text, -1, buffer.data(), capacity, nullptr, nullptr);
    if (n == 0) {
        // Cut at the buffer: convert the longest prefix that fits.
        int len = static_cast<int>(wcslen(text));
        while (len > 0) {
            n = ::WideCharToMultiByte(CP_ACP, 0, text, len, buffer.data(), capacity - 1, nullptr, nullptr);
            if (n > 0) break;
            len = std::min(len - 1, capacity - 1);
        }
        return std::string(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0);
    }
    return std::string(buffer.data());
}

std::string BreakLongPath(const std::string& path, size_t width) {
    std::string out;
    size_t line = 0;                       // bytes of the line being built
    size_t breakAt = std::string::npos;    // where in `out` the line's last backslash ends
    for (const char* p = path.c_str(); *p;) {
        const char* next = ::CharNextA(p);
        size_t bytes = static_cast<size_t>(next - p);
        if (line > 0 && line + bytes > width) {
            if (breakAt != std::string::npos) {
                out.insert(breakAt, 1, '\n');
                line = out.size() - breakAt - 1;
            } else {
                out += '\n';
                line = 0;
            }
            breakAt = std::string::npos;
        }
        out.append(p, bytes);
        line += bytes;
        if (*p == '\\') breakAt = out.size();
        p = next;
    }
    return out;
}

int CompareNoCase(const std::string& a, const std::string& b) {
    auto fold = [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
    };
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return CompareNoCase(a, b) == 0; }

}  // namespace fw
