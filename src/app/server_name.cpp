#include "app/server_name.h"

#include "seam/win32.h"

#include <cstdio>

namespace {

// The eight groups of an IPv6 address in hexadecimal, the longest run of two or more zero
// groups written "::", and no dotted IPv4 part: a name of letters, digits and hyphens once
// every ":" is a "-".
std::string HexForm(const in6_addr& address) {
    unsigned groups[8];
    for (int i = 0; i < 8; ++i) groups[i] = (address.s6_addr[2 * i] << 8) | address.s6_addr[2 * i + 1];
    int runStart = -1, runLength = 0;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && groups[j] == 0) ++j;
        if (j - i > runLength && j - i >= 2) runStart = i, runLength = j - i;
        i = j > i ? j : i + 1;
    }
    std::string text;
    for (int i = 0; i < 8; ++i) {
        if (i == runStart) {
            text += "::";
            i += runLength - 1;
            continue;
        }
        if (!text.empty() && text.back() != ':') text += ':';
        char group[8];
        std::snprintf(group, sizeof group, "%x", groups[i]);
        text += group;
    }
    return text;
}

}  // namespace

std::wstring MachineNameFor(const std::wstring& computer) {
    // A name goes as it was given; only an IPv6 address, which is ASCII, is rewritten.
    if (computer.find(L':') == std::wstring::npos) return L"\\\\" + computer;
    for (wchar_t c : computer) {
        if (c == 0 || c > 0x7F) return L"\\\\" + computer;
    }
    std::string ascii(computer.begin(), computer.end());
    size_t percent = ascii.find('%');
    std::string address = ascii.substr(0, percent);
    std::string zone = percent == std::string::npos ? std::string() : "s" + ascii.substr(percent + 1);
    in6_addr parsed{};
    if (::inet_pton(AF_INET6, address.c_str(), &parsed) == 1) address = HexForm(parsed);
    for (char& c : address) {
        if (c == ':') c = '-';
    }
    std::string name = address + zone + ".ipv6-literal.net";
    return L"\\\\" + std::wstring(name.begin(), name.end());
}
