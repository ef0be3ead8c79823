// The simulated network's core: its computers, the faults it is told to inject, the log of
// every call, and the account of everything it has handed out and not yet had back. The
// calls themselves live by area: sim_netapi.cpp (network management), sim_browsing.cpp
// (browsing and libraries), sim_services.cpp, sim_registry.cpp (registry and performance
// data), sim_processes.cpp, sim_system.cpp, sim_resolution.cpp (names and addresses to
// computers) and sim_user.cpp.
#include "seam/sim/sim_internal.h"

namespace sim {

// Holds the state the simulated calls work on, starting with the local computer. A call first goes
// through Enter, which logs it and may answer with an injected fault. A call that names a server
// then asks Target for the computer, and on null Unreached turns the flags Target left into an
// error code. OpenResources lists what is still held, and ClearRecords empties the logs between
// checks.
Network::Network() { AddComputer(localName); }
Network::~Network() = default;

Computer& Network::AddComputer(const std::wstring& name) {
    if (Computer* existing = Find(name)) return *existing;
    // Each computer has its own allocation, so references handed out earlier stay valid as the
    // list grows.
    m_vecComputers.push_back(std::make_unique<Computer>());
    m_vecComputers.back()->name = name;
    return *m_vecComputers.back();
}

Computer& Network::AddComputer(const std::string& name) { return AddComputer(FromUtf8(name)); }

Computer* Network::Find(const std::wstring& name) {
    for (auto& c : m_vecComputers) {
        if (SameNoCase(c->name, name)) return c.get();
    }
    return nullptr;
}

Computer* Network::Find(const std::string& name) { return Find(FromUtf8(name)); }

// Faults for one call add up in order. Fail("X", 5, 2, 1) lets the first X through, fails the
// second and third with 5, then lets the rest pass.
void Network::Fail(const std::string& call, DWORD code, int times, int skip) { m_mapFaults[call].push_back({code, times, skip}); }

void Network::FailField(const std::string& call, DWORD field) {
    m_mapFaults[call].push_back({ERROR_INVALID_PARAMETER, 1, 0, field});
}

NET_API_STATUS Network::FailedWithField(DWORD error, LPDWORD parmErr) const {
    if (parmErr) *parmErr = m_nFaultField;
    return error;
}

DWORD Network::Enter(const char* name, const std::string& detail) {
    // Logged before the faults are looked at, so CallCount includes calls that were made to fail.
    calls.push_back({name, detail, waitCursorShown});
    auto it = m_mapFaults.find(name);
    if (it == m_mapFaults.end()) return 0;
    for (Fault& f : it->second) {
        if (f.times == 0) continue;
        if (f.skip > 0) {
            // A skipped fault still lets later ones act on the same call: with {5, once, skip 1}
            // before {6, once}, the first call gets 6 and the second gets 5.
            --f.skip;
            continue;
        }
        // A negative count is never lowered, so such a fault keeps firing.
        if (f.times > 0) --f.times;
        m_nLastError = f.code;
        m_nFaultField = f.field;
        return f.code;
    }
    return 0;
}

int Network::CallCount(const std::string& name) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
}

const Call* Network::LastCall(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        // The pointer leads into the log itself, so it must not be used after ClearRecords.
        if (it->name == name) return &*it;
    }
    return nullptr;
}

// Faults, computers and open handles stay, so OpenResources answers the same before and after.
void Network::ClearRecords() {
    calls.clear();
    messageBoxes.clear();
    beeps.clear();
    driveDialogOwners.clear();
    popups.clear();
    waitCursors = 0;
    sleptMilliseconds = 0;
}

std::vector<std::string> Network::OpenResources() const {
    std::vector<std::string> open;
    for (const auto& entry : m_mapBuffers) open.push_back("buffer of " + entry.second->call);
    for (size_t i = 0; i < m_mapEnumerations.size(); ++i) open.push_back("network enumeration");
    for (const auto& entry : m_mapScHandles) {
        open.push_back(entry.second->service.empty() ? "service manager" : "service " + Utf8(entry.second->service));
    }
    for (size_t i = 0; i < m_mapKeys.size(); ++i) open.push_back("registry key");
    for (size_t i = 0; i < m_mapTokens.size(); ++i) open.push_back("token");
    OpenLsaResources(open);
    OpenProcessResources(open);
    if (m_nLibraries > 0) open.push_back("library");
    if (m_nSocketStarts > 0) open.push_back("socket library");
    OpenSystemResources(open);
    for (const auto& session : sessions) open.push_back("session with " + Utf8(session.first));
    return open;
}

std::wstring ServerName(LPCWSTR server) {
    std::wstring name = server ? server : L"";
    if (name.size() >= 2 && name[0] == L'\\' && name[1] == L'\\') name.erase(0, 2);
    return name;
}

Computer* Network::Target(LPCWSTR server) {
    std::wstring name = ServerName(server);
    // Both flags are set afresh here, so Unreached must be asked before the next Target.
    m_bInvalidName = name.find(L':') != std::wstring::npos;
    m_bRefused = false;
    if (m_bInvalidName) return nullptr;
    Computer* c = name.empty() ? &Local() : ComputerNamed(name);
    if (!c || !c->reachable) return nullptr;
    auto session = sessions.find(c->name);
    if (session != sessions.end()) {
        // A session takes precedence over refusesCaller, and its account goes on the newest log
        // entry, so Enter must have run first for the same call.
        if (!calls.empty()) calls.back().account = Utf8(session->second);
        return c;
    }
    m_bRefused = c->refusesCaller;
    return m_bRefused ? nullptr : c;
}

DWORD Network::Unreached(DWORD unknown) const {
    if (m_bRefused) return ERROR_ACCESS_DENIED;
    return m_bInvalidName ? ERROR_INVALID_NAME : unknown;
}

DWORD Network::GetLastError() { return m_nLastError; }

}  // namespace sim
