// The machine name under which the calls reach a computer given by its name or address.
#pragma once
#include <string>

// "\\" and the computer's name, DNS name or IPv4 address. A server name cannot hold ":", so an
// IPv6 address goes by its ipv6-literal.net form: "fe80::21%4" becomes
// "\\fe80--21s4.ipv6-literal.net" (every ":" a "-", the zone's "%" an "s").
std::wstring MachineNameFor(const std::wstring& computer);
