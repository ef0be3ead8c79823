// The simulated network's service control manager: its handles with the rights they were
// opened with, the enumeration of the services in batches, and starting, controlling,
// querying and deleting a service, each of which checks the rights of its handle and a
// service can be set to refuse. A service whose account may not log on as a service does not
// start. A deleted
// service is marked for deletion and goes when its last handle closes.
#include "seam/sim/sim_internal.h"

namespace sim {
namespace {

// The right a control asks of the handle it is sent on.
DWORD RightFor(DWORD control) {
    switch (control) {
    case SERVICE_CONTROL_STOP: return SERVICE_STOP;
    case SERVICE_CONTROL_PAUSE:
    case SERVICE_CONTROL_CONTINUE: return SERVICE_PAUSE_CONTINUE;
    case SERVICE_CONTROL_INTERROGATE: return SERVICE_INTERROGATE;
    default: return SERVICE_USER_DEFINED_CONTROL;
    }
}

bool StartsWith(const std::wstring& text, const wchar_t* start) {
    std::wstring s = start;
    return text.size() >= s.size() && SameNoCase(text.substr(0, s.size()), s);
}

// Whether the computer lets a service run as `account`: the manager's own accounts always, any
// other once its policy holds the right to log on as a service for it.
bool MayRunServices(const Computer& c, const std::wstring& account) {
    for (const wchar_t* own : {L"", L"LocalSystem", L".\\LocalSystem", L"LocalService", L"NetworkService"}) {
        if (SameNoCase(account, own)) return true;
    }
    if (StartsWith(account, L"NT AUTHORITY\\") || StartsWith(account, L"NT SERVICE\\")) return true;
    // The policy keeps the computer's own accounts under its name.
    std::wstring name = StartsWith(account, L".\\") ? c.name + account.substr(1)
                        : account.find_first_of(L"\\@") == std::wstring::npos ? c.name + L"\\" + account
                                                                               : account;
    for (const auto& held : c.rights) {
        if (SameNoCase(held.first, name) && held.second.count(L"SeServiceLogonRight")) return true;
    }
    return false;
}

}  // namespace

SC_HANDLE Network::OpenSCManagerW(LPCWSTR machine, LPCWSTR, DWORD access) {
    if (DWORD e = Enter("OpenSCManagerW", Utf8(machine) + " " + std::to_string(access))) return (void)e, nullptr;
    Computer* c = Target(machine);
    if (!c) {
        m_nLastError = Unreached(RPC_S_SERVER_UNAVAILABLE);
        return nullptr;
    }
    if ((access & ~c->managerAccess) != 0) {
        m_nLastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    SC_HANDLE h = reinterpret_cast<SC_HANDLE>(m_nNextHandle++);
    m_mapScHandles[h] = std::make_unique<ScHandle>(ScHandle{c, std::wstring(), access});
    return h;
}

SC_HANDLE Network::OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD access) {
    if (DWORD e = Enter("OpenServiceW", Utf8(name) + " " + std::to_string(access))) return (void)e, nullptr;
    auto it = m_mapScHandles.find(manager);
    if (it == m_mapScHandles.end() || !it->second->service.empty() || !name) {
        m_nLastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    if (!(it->second->access & SC_MANAGER_CONNECT)) {
        m_nLastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    // The manager finds a service by its name ignoring case: "ｐublic" is another service than "public".
    for (const Service& s : it->second->computer->services) {
        if (SameNoCase(s.name, name)) {
            if ((access & ~s.grantedAccess) != 0) {
                m_nLastError = ERROR_ACCESS_DENIED;
                return nullptr;
            }
            SC_HANDLE h = reinterpret_cast<SC_HANDLE>(m_nNextHandle++);
            m_mapScHandles[h] = std::make_unique<ScHandle>(ScHandle{it->second->computer, s.name, access});
            return h;
        }
    }
    m_nLastError = ERROR_SERVICE_DOES_NOT_EXIST;
    return nullptr;
}

BOOL Network::EnumServicesStatusW(SC_HANDLE manager, DWORD type, DWORD state, LPENUM_SERVICE_STATUSW buf, DWORD size,
                                  LPDWORD needed, LPDWORD returned, LPDWORD resume) {
    *needed = 0;
    *returned = 0;
    if (DWORD e = Enter("EnumServicesStatusW", std::to_string(type) + " " + std::to_string(state) + " " + std::to_string(size) +
                                                 " " + std::to_string(resume ? *resume : 0)))
        return (void)e, FALSE;
    auto it = m_mapScHandles.find(manager);
    if (it == m_mapScHandles.end() || !it->second->service.empty()) {
        m_nLastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    if (!(it->second->access & SC_MANAGER_ENUMERATE_SERVICE)) {
        m_nLastError = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    const std::vector<Service>& services = it->second->computer->services;
    size_t first = resume ? *resume : 0;
    char* begin = reinterpret_cast<char*>(buf);
    size_t i = first, count = services.size();
    bool comesRound = endless == Endless::kForever && count > 0;
    DWORD n = PackEntries<ENUM_SERVICE_STATUSW, 2>(
        buf, size, i, count, comesRound, MAXDWORD,
        [&](size_t k) { return std::array<const std::wstring*, 2>{&services[k].name, &services[k].display}; },
        [&](size_t k, const std::array<wchar_t*, 2>& copies) {
            ENUM_SERVICE_STATUSW e{};
            e.lpServiceName = copies[0];
            e.lpDisplayName = copies[1];
            e.ServiceStatus.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
            e.ServiceStatus.dwCurrentState = services[k].state;
            return e;
        });
    // The bytes the rest needs: from the batch that did not fit, counted up to one 64 KiB
    // buffer's worth (enough for any caller that grows its buffer to the answer).
    DWORD rest = 0;
    for (size_t j = i; (comesRound || j < count) && rest < 65536; ++j) {
        const Service& s = services[j % count];
        rest += static_cast<DWORD>(sizeof(ENUM_SERVICE_STATUSW)) + WideBytes(s.name) + WideBytes(s.display);
    }
    bool more = comesRound || i < count;
    if (serviceBatchesClaimUnwritten && more) {
        // Claims two more entries than it wrote, pointing nowhere.
        for (int k = 0; k < 2 && reinterpret_cast<char*>(buf + n + 1) <= begin + size; ++k) {
            ENUM_SERVICE_STATUSW junk{};
            junk.lpServiceName = reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(0x10));
            junk.lpDisplayName = reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(0x20));
            buf[n++] = junk;
        }
    }
    *returned = n;
    *needed = rest;
    if (resume && endless != Endless::kStuck) *resume = static_cast<DWORD>(i);
    if (more) {
        m_nLastError = ERROR_MORE_DATA;
        return FALSE;
    }
    if (resume) *resume = 0;
    return TRUE;
}

Service* Network::ServiceAt(SC_HANDLE handle, Computer** computer) {
    auto it = m_mapScHandles.find(handle);
    if (it != m_mapScHandles.end()) {
        for (Service& s : it->second->computer->services) {
            if (s.name != it->second->service) continue;
            if (computer) *computer = it->second->computer;
            return &s;
        }
    }
    m_nLastError = ERROR_INVALID_HANDLE;
    return nullptr;
}

bool Network::Refuses(const Service& service, const char* request) {
    auto refusal = service.refusals.find(request);
    if (refusal == service.refusals.end()) return false;
    m_nLastError = refusal->second;
    return true;
}

BOOL Network::QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) {
    if (DWORD e = Enter("QueryServiceStatus")) return (void)e, FALSE;
    Service* s = OpenedService(service, SERVICE_QUERY_STATUS);
    if (!s) return FALSE;
    if (s->state == SERVICE_STOP_PENDING && !s->neverStops) {
        if (s->stopPendingQueries > 0) --s->stopPendingQueries;
        else s->state = SERVICE_STOPPED;
    }
    *status = SERVICE_STATUS{};
    status->dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status->dwCurrentState = s->state;
    return TRUE;
}

BOOL Network::ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
    static const char* const kNames[] = {"", "stop", "pause", "continue"};
    const char* request = control <= 3 ? kNames[control] : "other";
    if (DWORD e = Enter("ControlService", std::to_string(control))) return (void)e, FALSE;
    Service* s = OpenedService(service, RightFor(control));
    if (!s) return FALSE;
    if (Refuses(*s, request)) return FALSE;
    switch (control) {
    case SERVICE_CONTROL_STOP:
        // Each status query uses up one pending answer; the query after the last reports stopped.
        s->state = (s->stopPendingQueries > 0 || s->neverStops) ? SERVICE_STOP_PENDING : SERVICE_STOPPED;
        break;
    case SERVICE_CONTROL_PAUSE: s->state = SERVICE_PAUSED; break;
    case SERVICE_CONTROL_CONTINUE: s->state = SERVICE_RUNNING; break;
    default: m_nLastError = ERROR_INVALID_SERVICE_CONTROL; return FALSE;
    }
    if (status) {
        *status = SERVICE_STATUS{};
        status->dwCurrentState = s->state;
    }
    return TRUE;
}

BOOL Network::StartServiceA(SC_HANDLE service, DWORD argc, LPCSTR*) {
    if (DWORD e = Enter("StartServiceA", std::to_string(argc))) return (void)e, FALSE;
    Computer* c = nullptr;
    Service* s = OpenedService(service, SERVICE_START, &c);
    if (!s) return FALSE;
    if (Refuses(*s, "start")) return FALSE;
    if (s->state != SERVICE_STOPPED) {
        m_nLastError = ERROR_SERVICE_ALREADY_RUNNING;
        return FALSE;
    }
    if (!MayRunServices(*c, s->config.account)) {
        m_nLastError = ERROR_SERVICE_LOGON_FAILED;
        return FALSE;
    }
    s->state = SERVICE_RUNNING;
    return TRUE;
}

BOOL Network::DeleteService(SC_HANDLE service) {
    if (DWORD e = Enter("DeleteService")) return (void)e, FALSE;
    Service* s = OpenedService(service, DELETE);
    if (!s) return FALSE;
    if (Refuses(*s, "delete")) return FALSE;
    if (s->markedForDeletion) {
        m_nLastError = ERROR_SERVICE_MARKED_FOR_DELETE;
        return FALSE;
    }
    // The manager removes the service when its last handle closes.
    s->markedForDeletion = true;
    return TRUE;
}

BOOL Network::CloseServiceHandle(SC_HANDLE handle) {
    // Says which handle is closed, so that the order of closing shows in the log.
    auto it = m_mapScHandles.find(handle);
    Enter("CloseServiceHandle", it == m_mapScHandles.end() ? "unknown"
                                : it->second->service.empty() ? "manager"
                                                              : "service " + Utf8(it->second->service));
    if (it == m_mapScHandles.end()) {
        m_nLastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    Computer* c = it->second->computer;
    std::wstring name = it->second->service;
    m_mapScHandles.erase(it);
    // A service marked for deletion goes with its last handle.
    bool stillOpen = std::any_of(m_mapScHandles.begin(), m_mapScHandles.end(), [&](const auto& e) {
        return e.second->computer == c && e.second->service == name;
    });
    if (!name.empty() && !stillOpen) {
        auto deleted = [&](const Service& x) { return x.name == name && x.markedForDeletion; };
        c->services.erase(std::remove_if(c->services.begin(), c->services.end(), deleted), c->services.end());
    }
    return TRUE;
}

}  // namespace sim
