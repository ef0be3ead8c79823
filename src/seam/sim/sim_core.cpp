// The simulated network's core: its computers, the faults it is told to inject, the log of
// every call, and the account of everything it has handed out and not yet had back. The
// calls themselves live by area: sim_netapi.cpp (network management), sim_browsing.cpp
// (browsing and libraries), sim_services.cpp, sim_registry.cpp (registry and performance
// data), sim_processes.cpp, sim_system.cpp, sim_resolution.cpp (names and addresses to
// computers) and sim_user.cpp.
#include "seam/sim/sim_internal.h"

#include <chrono>

namespace sim {
namespace {

// How many times this thread holds a network (Held): a wait lets go of every hold.
thread_local int t_nHolds = 0;

// The holds of the waiting thread, let go for the wait and taken again after it, as a lock
// for the condition variables.
struct AllHolds {
    std::recursive_mutex& mutex;
    int holds;
    void unlock() {
        for (int i = 0; i < holds; ++i) mutex.unlock();
    }
    void lock() {
        for (int i = 0; i < holds; ++i) mutex.lock();
    }
};

// The calls that reach no machine: the user's own (messages, menus, the cursor, dialogs, the
// clipboard, files), the program's own token, memory, time, errors and libraries.
bool ReachesAMachine(const std::string& name) {
    static const char* const kLocal[] = {
        "NetApiBufferFree", "LsaFreeMemory", "FreeAddrInfoW", "WSAStartup", "WSACleanup", "GetTickCount64", "Sleep",
        "FormatMessageA", "LoadLibraryA", "GetProcAddress", "FreeLibrary", "GetComputerNameW", "OpenProcessToken",
        "LookupPrivilegeValueA", "AdjustTokenPrivileges", "CloseHandle", "OpenClipboard", "EmptyClipboard",
        "SetClipboardData", "CloseClipboard", "GlobalAlloc", "GlobalLock", "GlobalUnlock", "GlobalFree", "CreateFileA",
        "WriteFile", "MoveFileExA", "DeleteFileA", "FlushFileBuffers", "GetFileAttributesA", "SetFileAttributesA",
        "GetTempFileNameA", "ReplaceFileA", "ShellExecuteA", "MessageBeep", "GetOpenFileNameA", "GetSaveFileNameA",
        "MessageBoxW", "TrackPopupMenu", "SetCursor", "WNetConnectionDialog", "WNetConnectionDialog1W",
        "WNetDisconnectDialog"};
    return std::none_of(std::begin(kLocal), std::end(kLocal), [&](const char* local) { return name == local; });
}

}  // namespace

Network::Held::Held(const Network& net) : m_rNet(net) {
    m_rNet.m_mutex.lock();
    ++t_nHolds;
}

Network::Held::~Held() {
    --t_nHolds;
    m_rNet.m_mutex.unlock();
}

Network::Network() { AddComputer(localName); }

Network::~Network() {
    Held hold(*this);
    Close();
    AllHolds holds{m_mutex, t_nHolds};
    m_cvWaiting.wait(holds, [&] { return m_nWaiting == 0; });
}

void Network::Close() {
    const Held hold(*this);
    m_bClosing = true;
    m_cvClock.notify_all();
}

ULONGLONG Network::Now() const { return m_nTicks + (realTime ? ::GetTickCount64() - m_nRealStart : 0); }

void Network::PassTime(DWORD milliseconds) {
    const Held hold(*this);
    m_nTicks += milliseconds;
    m_cvClock.notify_all();
}

size_t Network::WaitingCalls() const {
    const Held hold(*this);
    return m_nWaiting;
}

bool Network::WaitForWaitingCalls(size_t count, DWORD milliseconds) const {
    const Held hold(*this);
    AllHolds holds{m_mutex, t_nHolds};
    return m_cvWaiting.wait_for(holds, std::chrono::milliseconds(milliseconds), [&] { return m_nWaiting >= count; });
}

void Network::Pass(DWORD milliseconds) {
    if (milliseconds == 0 || m_bClosing) return;
    if (!realTime && std::this_thread::get_id() == m_idClockThread) {
        PassTime(milliseconds);
        return;
    }
    const ULONGLONG until = Now() + milliseconds;
    AllHolds holds{m_mutex, t_nHolds};
    ++m_nWaiting;
    m_cvWaiting.notify_all();
    if (realTime) {
        m_cvClock.wait_for(holds, std::chrono::milliseconds(milliseconds), [&] { return m_bClosing; });
    } else {
        m_cvClock.wait(holds, [&] { return m_bClosing || Now() >= until; });
    }
    --m_nWaiting;
    m_cvWaiting.notify_all();
}

bool Network::Reach(Computer& c) {
    m_nDroppedWith = 0;
    Pass(c.callMilliseconds);
    if (c.answersLeft > 0) --c.answersLeft;
    else if (c.answersLeft == 0) {
        m_nDroppedWith = c.failsWith;
        if (!c.failsWith) Pass(callTimeoutMilliseconds);
        return false;
    }
    return !m_bClosing;
}

bool Network::ReachThroughHandle(Computer& c, DWORD unreached) {
    m_bInvalidName = false;
    if (Reach(c)) return true;
    m_nLastError = Unreached(unreached);
    return false;
}

Computer& Network::AddComputer(const std::wstring& name) {
    const Held hold(*this);
    if (Computer* existing = Find(name)) return *existing;
    m_vecComputers.push_back(std::make_unique<Computer>());
    m_vecComputers.back()->name = name;
    return *m_vecComputers.back();
}

Computer& Network::AddComputer(const std::string& name) { return AddComputer(FromUtf8(name)); }

Computer* Network::Find(const std::wstring& name) {
    const Held hold(*this);
    for (auto& c : m_vecComputers) {
        if (SameNoCase(c->name, name)) return c.get();
    }
    return nullptr;
}

Computer* Network::Find(const std::string& name) { return Find(FromUtf8(name)); }

void Network::Fail(const std::string& call, DWORD code, int times, int skip) {
    const Held hold(*this);
    m_mapFaults[call].push_back({code, times, skip});
}

void Network::FailField(const std::string& call, DWORD field) {
    const Held hold(*this);
    m_mapFaults[call].push_back({ERROR_INVALID_PARAMETER, 1, 0, field});
}

NET_API_STATUS Network::FailedWithField(DWORD error, LPDWORD parmErr) const {
    if (parmErr) *parmErr = m_nFaultField;
    return error;
}

DWORD Network::Enter(const char* name, const std::string& detail) {
    calls.push_back({name, detail, waitCursorShown});
    m_szCall = name;
    if (windowThread && ::GetCurrentThreadId() == windowThread && ReachesAMachine(name)) {
        windowThreadCalls.push_back(name + (detail.empty() ? "" : " " + detail));
    }
    auto it = m_mapFaults.find(name);
    if (it == m_mapFaults.end()) return 0;
    for (Fault& f : it->second) {
        if (f.times == 0) continue;
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        if (f.times > 0) --f.times;
        m_nLastError = f.code;
        m_nFaultField = f.field;
        return f.code;
    }
    return 0;
}

int Network::CallCount(const std::string& name) const {
    const Held hold(*this);
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
}

const Call* Network::LastCall(const std::string& name) const {
    const Held hold(*this);
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

void Network::ClearRecords() {
    const Held hold(*this);
    calls.clear();
    messageBoxes.clear();
    beeps.clear();
    driveDialogOwners.clear();
    popups.clear();
    waitCursors = 0;
    sleptMilliseconds = 0;
}

std::vector<std::string> Network::OpenResources() const {
    const Held hold(*this);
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
    m_bInvalidName = name.find(L':') != std::wstring::npos;
    m_bRefused = false;
    if (m_bInvalidName) return nullptr;
    Computer* c = name.empty() ? &Local() : ComputerNamed(name);
    if (!c || !c->reachable) return nullptr;
    // The call's own record, before a wait for the machine lets other calls in.
    auto session = sessions.find(c->name);
    if (session != sessions.end() && !calls.empty()) calls.back().account = Utf8(session->second);
    if (!Reach(*c)) return nullptr;
    if (session != sessions.end()) return c;
    m_bRefused = c->refusesCaller;
    return m_bRefused ? nullptr : c;
}

DWORD Network::Unreached(DWORD unknown) const {
    if (m_bRefused) return ERROR_ACCESS_DENIED;
    if (m_bInvalidName) return ERROR_INVALID_NAME;
    const DWORD dropped = m_nDroppedWith;
    return dropped ? dropped : unknown;
}

DWORD Network::GetLastError() {
    const Held hold(*this);
    return m_nLastError;
}

}  // namespace sim
