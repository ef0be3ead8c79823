// The machine that the pages show and the commands act on, as one value: how the calls address
// it, its name, how the title and the messages name it, and whether it is this computer.
#pragma once
#include "netapi/machine_name.h"
#include "netapi/netapi.h"

#include <string>
#include <utility>

namespace netapi {

class Machine {
public:
    // The local computer, addressed by the empty name.
    Machine() = default;
    // A computer addressed as `server` ("\\NAME", "\\10.0.0.5", "\\fe80--21.ipv6-literal.net",
    // exactly as the network or the user gave it), which the title shows as `title`: a name or
    // address as the user typed it ("fe80::21"), by default its name.
    explicit Machine(std::wstring server) : m_strServer(std::move(server)), m_strTitle(ComputerName(m_strServer)) {}
    Machine(std::wstring server, std::wstring title) : m_strServer(std::move(server)), m_strTitle(std::move(title)) {}

    // "\\NAME" as the calls take it; empty for the local computer.
    const std::wstring& Server() const { return m_strServer; }
    // NAME: the server name without its backslashes; empty for the local computer.
    std::wstring Name() const { return ComputerName(m_strServer); }
    // What the title shows after "Zorbel - ".
    const std::wstring& Title() const { return m_strTitle; }
    // What the messages call it: its name, or the local computer's own for the empty name
    // (read from the system each time: it may fail to be read).
    std::wstring Shown() const { return ShownComputerName(m_strServer); }
    // Whether it is this computer: the empty name, or the local computer's name (read from
    // the system each time) in any case.
    bool IsLocal() const { return m_strServer.empty() || NamesLocalComputer(m_strServer, LocalComputerName()); }

    // The same machine is addressed by the same name, exactly.
    bool operator==(const Machine& other) const { return m_strServer == other.m_strServer; }
    bool operator!=(const Machine& other) const { return !(*this == other); }

private:
    std::wstring m_strServer;
    std::wstring m_strTitle;
};

// The machine's server name for a call whose parameter is not const.
inline LPWSTR Arg(const Machine& machine) { return Arg(machine.Server()); }

}  // namespace netapi
