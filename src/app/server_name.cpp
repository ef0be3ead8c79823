#include "app/server_name.h"

#include "platform/seam/win32.h"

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

std::string MachineNameFor(const std::string& computer) {
    if (computer.find(':') == std::string::npos) return "\\\\" + computer;
    size_t percent = computer.find('%');
    std::string address = computer.substr(0, percent);
    std::string zone = percent == std::string::npos ? std::string() : "s" + computer.substr(percent + 1);
    in6_addr parsed{};
    if (::inet_pton(AF_INET6, address.c_str(), &parsed) == 1) address = HexForm(parsed);
    for (char& c : address) {
        if (c == ':') c = '-';
    }
    return "\\\\" + address + zone + ".ipv6-literal.net";
}
