// The simulated service manager's configuration calls: each service's configuration, the
// checks the manager makes (names in use, invalid names, a service marked for deletion, the
// rights a handle was opened with), dependents and installing. Passwords reach no log and are
// kept only as a fingerprint.
#include "platform/seam/sim/sim_internal.h"

namespace sim {
namespace {

// Compares lengths first, so the three-iterator std::equal can't read past the end of b. The casts
// to unsigned char are needed because std::tolower is undefined for negative values, which a plain
// char above 0x7F may be.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Lets a null pointer reach the call details as "(none)", since building a std::string from null
// is undefined. An empty string stays empty, so the two can be told apart.
std::string Text(LPCSTR text) { return text ? text : "(none)"; }
// SERVICE_NO_CHANGE is the largest DWORD, so a setting left alone shows as "-" instead of
// 4294967295.
std::string Number(DWORD value) { return value == SERVICE_NO_CHANGE ? "-" : std::to_string(value); }

// Reads the Windows list form, in which each name ends in a NUL and an empty name ends the list:
// "A\0BC\0\0" gives A and BC. Null and an empty string both give no names, so a caller that must
// tell them apart has to test the pointer itself.
std::vector<std::string> ReadList(LPCSTR list) {
    std::vector<std::string> names;
    for (const char* p = list; p && *p; p += std::strlen(p) + 1) names.emplace_back(p);
    return names;
}

// The comma goes in only once there is text before it, so {A, BC} becomes "A,BC" and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += (all.empty() ? "" : ",") + n;
    return all;
}

// The interactive flag may be added to either base type, so it is masked off first. Just one base
// type may be set: own process with the flag passes, while own and share process together, or a
// driver type, do not.
bool ValidType(DWORD type) {
    DWORD base = type & ~static_cast<DWORD>(SERVICE_INTERACTIVE_PROCESS);
    return base == SERVICE_WIN32_OWN_PROCESS || base == SERVICE_WIN32_SHARE_PROCESS;
}

// An empty account counts as Local System, so it passes both the account check and the interactive
// check in CheckSettings.
bool IsLocalSystem(const std::string& account) { return account.empty() || SameName(account, "LocalSystem"); }

// An account the manager takes: the Local System account, or one with a domain or machine.
bool ValidAccount(const std::string& account) {
    return IsLocalSystem(account) || account.find('\\') != std::string::npos || account.find('@') != std::string::npos;
}

// The manager's checks of a service's settings: 0, or the error it refuses them with. A start
// type left as it is (SERVICE_NO_CHANGE) is not checked again.
DWORD CheckSettings(DWORD type, DWORD start, const char* path, const std::string& account) {
    bool goodStart = start == SERVICE_NO_CHANGE || start == SERVICE_AUTO_START || start == SERVICE_DEMAND_START ||
                     start == SERVICE_DISABLED;
    // An interactive service is accepted only under Local System.
    bool interactiveAccount = (type & SERVICE_INTERACTIVE_PROCESS) && !IsLocalSystem(account);
    if (!ValidType(type) || !goodStart || !path || !*path || interactiveAccount) return ERROR_INVALID_PARAMETER;
    return ValidAccount(account) ? 0 : ERROR_INVALID_SERVICE_ACCOUNT;
}

// Writes `text` into the area from the end of a buffer downwards; the address of the copy.
class Packer {
public:
    Packer(LPBYTE buffer, DWORD size) : m_pEnd(buffer + size) {}
    LPSTR Put(const std::string& text) {
        // Moves down by the text and its NUL, then copies both. In a 100-byte buffer "abc" lands
        // at offset 96 and a following "de" at 93.
        m_pEnd -= text.size() + 1;
        std::memcpy(m_pEnd, text.c_str(), text.size() + 1);
        return reinterpret_cast<LPSTR>(m_pEnd);
    }
    // Writes the form that ReadList reads: each name with its NUL, then one more NUL. {A, BC}
    // takes 6 bytes, and an empty list is a single NUL.
    LPSTR PutList(const std::vector<std::string>& names) {
        std::string list;
        for (const std::string& n : names) list += n + '\0';
        m_pEnd -= list.size() + 1;
        std::memcpy(m_pEnd, list.data(), list.size());
        m_pEnd[list.size()] = '\0';
        return reinterpret_cast<LPSTR>(m_pEnd);
    }

private:
    LPBYTE m_pEnd;
};

// Must agree with what PutList writes, or the size checks made before packing no longer hold. It
// starts at 1 for the closing NUL, so {A, BC} counts 1 + 2 + 3 = 6.
DWORD ListBytes(const std::vector<std::string>& names) {
    DWORD bytes = 1;
    for (const std::string& n : names) bytes += static_cast<DWORD>(n.size() + 1);
    return bytes;
}

}  // namespace

// Null and empty passwords both return the starting value, which isn't 0. CreateServiceA relies on
// that to keep 0 for "no password given".
uint64_t Network::PasswordPrint(const char* password) {
    // FNV-1a over the bytes, read in place: no copy of the password is made.
    uint64_t print = 1469598103934665603ull;
    // The cast stops a negative char from being sign-extended into the upper bits. The product
    // wraps modulo 2^64, which is well defined for unsigned values.
    for (const char* p = password; p && *p; ++p) print = (print ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    return print;
}

// The common way in for calls on a service handle: it finds the service and checks the handle's
// rights, and passes `computer` on to ServiceAt for callers that need the machine as well. When
// ServiceAt finds nothing, null goes back with no error code set here.
Service* Network::OpenedService(SC_HANDLE handle, DWORD rights, Computer** computer) {
    Service* s = ServiceAt(handle, computer);
    // Every requested bit must be present, not just one. A handle opened with
    // SERVICE_CHANGE_CONFIG alone is refused when SERVICE_START is asked for with it.
    if (s && (m_mapScHandles[handle]->access & rights) != rights) {
        m_nLastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    return s;
}

// Works in the usual two steps: a call with no buffer or a small one fails and reports the bytes
// needed, and a second call with that much room fills it. Nothing is written to `config` before
// the size check has passed.
BOOL Network::QueryServiceConfigA(SC_HANDLE service, LPQUERY_SERVICE_CONFIGA config, DWORD size, LPDWORD needed) {
    if (DWORD e = Enter("QueryServiceConfigA", std::to_string(size))) return (void)e, FALSE;
    Service* s = OpenedService(service, SERVICE_QUERY_CONFIG);
    if (!s) return FALSE;
    const ServiceConfig& c = s->config;
    // The 4 is for the NULs of the path, group, account and display name. ListBytes already counts
    // those of the dependencies.
    DWORD bytes = static_cast<DWORD>(sizeof(QUERY_SERVICE_CONFIGA) + c.path.size() + c.group.size() + c.account.size() +
                                     s->display.size() + 4) + ListBytes(c.dependencies);
    // With this switch on, the size needed is at least 64 more than the size given, so a caller
    // that retries with the reported size fails again: 200 gives at least 264, then 264 gives at
    // least 328. It exercises callers that loop until the buffer fits.
    if (configKeepsGrowing) bytes = std::max<DWORD>(bytes, size + 64);
    if (!config || size < bytes) {
        *needed = bytes;
        m_nLastError = ERROR_INSUFFICIENT_BUFFER;
        return FALSE;
    }
    // The size check above guarantees that the strings packed from the end stop short of the
    // structure at the front.
    Packer pack(reinterpret_cast<LPBYTE>(config), size);
    *config = QUERY_SERVICE_CONFIGA{};
    config->dwServiceType = c.type;
    config->dwStartType = c.start;
    config->dwErrorControl = c.errorControl;
    config->lpBinaryPathName = pack.Put(c.path);
    config->lpLoadOrderGroup = pack.Put(c.group);
    config->lpDependencies = pack.PutList(c.dependencies);
    config->lpServiceStartName = pack.Put(c.account);
    config->lpDisplayName = pack.Put(s->display);
    return TRUE;
}

// Works out and checks the new settings first and stores them only at the end, so a refused call
// leaves the service as it was. Null pointers and SERVICE_NO_CHANGE mean "keep the present value".
BOOL Network::ChangeServiceConfigA(SC_HANDLE service, DWORD type, DWORD start, DWORD errorControl, LPCSTR path,
                                   LPCSTR group, LPDWORD tag, LPCSTR dependencies, LPCSTR account, LPCSTR password,
                                   LPCSTR display) {
    // The password is never written down: only whether one was given.
    std::string detail = Number(type) + " " + Number(start) + " " + Number(errorControl) + " " + Text(path) + " " +
                         Text(group) + " " + (dependencies ? Joined(ReadList(dependencies)) : "(none)") + " " +
                         Text(account) + " " + (password ? "(password)" : "(none)") + " " + Text(display);
    if (DWORD e = Enter("ChangeServiceConfigA", detail)) return (void)e, FALSE;
    Computer* computer = nullptr;
    Service* s = OpenedService(service, SERVICE_CHANGE_CONFIG, &computer);
    if (!s) return FALSE;
    if (s->markedForDeletion) {
        m_nLastError = ERROR_SERVICE_MARKED_FOR_DELETE;
        return FALSE;
    }
    ServiceConfig& c = s->config;
    // The present type stands in for SERVICE_NO_CHANGE, so a new account is still checked against
    // an interactive flag set earlier.
    DWORD newType = type == SERVICE_NO_CHANGE ? c.type : type;
    std::string newAccount = account ? account : c.account;
    if (DWORD refusal = CheckSettings(newType, start, path ? path : c.path.c_str(), newAccount)) {
        m_nLastError = refusal;
        return FALSE;
    }
    // An empty display name is treated like null and changes nothing.
    if (display && *display) {
        for (const Service& other : computer->services) {
            // The service itself is skipped, so it may keep its display name or take its own
            // service name as one. For others, both names count: a display name equal to another
            // service's internal name is refused.
            if (&other != s && (SameName(other.name, display) || SameName(other.display, display))) {
                m_nLastError = ERROR_DUPLICATE_SERVICE_NAME;
                return FALSE;
            }
        }
    }
    // Null keeps the dependencies, while a non-null empty list clears them, since ReadList then
    // returns no names.
    std::vector<std::string> newDependencies = dependencies ? ReadList(dependencies) : c.dependencies;
    for (const std::string& d : newDependencies) {
        // Only a direct dependency on itself is caught here; chains through other services are not
        // followed.
        if (SameName(d, s->name)) {
            m_nLastError = ERROR_CIRCULAR_DEPENDENCY;
            return FALSE;
        }
    }
    // From here on nothing can refuse the call, so the settings change together.
    c.type = newType;
    if (start != SERVICE_NO_CHANGE) c.start = start;
    if (errorControl != SERVICE_NO_CHANGE) c.errorControl = errorControl;
    if (path) c.path = path;
    if (group) c.group = group;
    if (tag) *tag = 0;
    c.dependencies = newDependencies;
    c.account = newAccount;
    // Null keeps the stored fingerprint, even when the account has changed. An empty password
    // replaces it with PasswordPrint's starting value.
    if (password) c.passwordPrint = PasswordPrint(password);
    if (display && *display) s->display = display;
    return TRUE;
}

BOOL Network::QueryServiceConfig2A(SC_HANDLE service, DWORD level, LPBYTE buf, DWORD size, LPDWORD needed) {
    if (DWORD e = Enter("QueryServiceConfig2A", std::to_string(level) + " " + std::to_string(size))) return (void)e, FALSE;
    Computer* computer = nullptr;
    Service* s = OpenedService(service, SERVICE_QUERY_CONFIG, &computer);
    if (!s) return FALSE;
    // Checked after the handle, so a bad handle or missing right is reported before the lack of
    // this call on the computer.
    if (!computer->hasConfig2) {
        m_nLastError = ERROR_CALL_NOT_IMPLEMENTED;
        return FALSE;
    }
    const ServiceConfig& c = s->config;
    DWORD bytes = 0;
    switch (level) {
    // Room for the NUL is counted even when the description is empty and a null pointer is
    // returned instead of text.
    case SERVICE_CONFIG_DESCRIPTION: bytes = static_cast<DWORD>(sizeof(SERVICE_DESCRIPTIONA) + c.description.size() + 1); break;
    case SERVICE_CONFIG_FAILURE_ACTIONS:
        // The action array sits straight after the structure, and the 2 covers the NULs of the
        // reboot message and the command.
        bytes = static_cast<DWORD>(sizeof(SERVICE_FAILURE_ACTIONSA) + c.actions.size() * sizeof(SC_ACTION) +
                                   c.rebootMessage.size() + c.command.size() + 2);
        break;
    case SERVICE_CONFIG_DELAYED_AUTO_START_INFO:
        if (computer->hasDelayedStart) {
            bytes = sizeof(SERVICE_DELAYED_AUTO_START_INFO);
            break;
        }
        // A computer without delayed start answers as it does for an unknown level.
        [[fallthrough]];
    default: m_nLastError = ERROR_INVALID_LEVEL; return FALSE;
    }
    if (configKeepsGrowing) bytes = std::max<DWORD>(bytes, size + 64);
    if (!buf || size < bytes) {
        *needed = bytes;
        m_nLastError = ERROR_INSUFFICIENT_BUFFER;
        return FALSE;
    }
    Packer pack(buf, size);
    if (level == SERVICE_CONFIG_DESCRIPTION) {
        auto* info = reinterpret_cast<SERVICE_DESCRIPTIONA*>(buf);
        // An empty text comes back as a null pointer rather than an empty string, and the same
        // goes for the reboot message and command below.
        info->lpDescription = c.description.empty() ? nullptr : pack.Put(c.description);
    } else if (level == SERVICE_CONFIG_FAILURE_ACTIONS) {
        auto* info = reinterpret_cast<SERVICE_FAILURE_ACTIONSA*>(buf);
        *info = SERVICE_FAILURE_ACTIONSA{};
        info->dwResetPeriod = c.resetPeriod;
        info->lpRebootMsg = c.rebootMessage.empty() ? nullptr : pack.Put(c.rebootMessage);
        info->lpCommand = c.command.empty() ? nullptr : pack.Put(c.command);
        info->cActions = static_cast<DWORD>(c.actions.size());
        // The array begins at the first byte after the structure, while the strings were packed
        // from the far end. The byte count covers both, so they can't overlap.
        auto* actions = reinterpret_cast<SC_ACTION*>(info + 1);
        std::copy(c.actions.begin(), c.actions.end(), actions);
        info->lpsaActions = c.actions.empty() ? nullptr : actions;
    } else {
        reinterpret_cast<SERVICE_DELAYED_AUTO_START_INFO*>(buf)->fDelayedAutostart = c.delayedStart;
    }
    return TRUE;
}

// The rights needed depend on the content of `info`, so the actions are scanned before the handle
// is checked. The checks then run in a fixed order, which decides the error reported when several
// apply.
BOOL Network::ChangeServiceConfig2A(SC_HANDLE service, DWORD level, LPVOID info) {
    std::string detail = std::to_string(level);
    if (info && level == SERVICE_CONFIG_DESCRIPTION) {
        detail += " " + Text(static_cast<SERVICE_DESCRIPTIONA*>(info)->lpDescription);
    } else if (info && level == SERVICE_CONFIG_FAILURE_ACTIONS) {
        const auto* fa = static_cast<SERVICE_FAILURE_ACTIONSA*>(info);
        detail += " reset " + std::to_string(fa->dwResetPeriod) + " command " + Text(fa->lpCommand) + " actions";
        // The array pointer is tested along with the count, because a caller may leave it null to
        // keep the present actions.
        for (DWORD i = 0; fa->lpsaActions && i < fa->cActions; ++i) {
            detail += " " + std::to_string(fa->lpsaActions[i].Type) + "/" + std::to_string(fa->lpsaActions[i].Delay);
        }
    } else if (info && level == SERVICE_CONFIG_DELAYED_AUTO_START_INFO) {
        detail += " " + std::to_string(static_cast<SERVICE_DELAYED_AUTO_START_INFO*>(info)->fDelayedAutostart);
    }
    if (DWORD e = Enter("ChangeServiceConfig2A", detail)) return (void)e, FALSE;
    // Restart actions are for a caller who may start the service; restarting the computer for
    // one whose token has the shutdown privilege enabled.
    bool restarts = false, reboots = false;
    if (info && level == SERVICE_CONFIG_FAILURE_ACTIONS) {
        const auto* fa = static_cast<SERVICE_FAILURE_ACTIONSA*>(info);
        for (DWORD i = 0; fa->lpsaActions && i < fa->cActions; ++i) {
            restarts = restarts || fa->lpsaActions[i].Type == SC_ACTION_RESTART;
            reboots = reboots || fa->lpsaActions[i].Type == SC_ACTION_REBOOT;
        }
    }
    Computer* computer = nullptr;
    // One restart action anywhere in the list makes SERVICE_START necessary as well; a list
    // without one needs only the right to change the configuration.
    Service* s = OpenedService(service, SERVICE_CHANGE_CONFIG | (restarts ? SERVICE_START : 0), &computer);
    if (!s) return FALSE;
    if (reboots && !enabledPrivileges.count(kShutdownPrivilege)) {
        m_nLastError = ERROR_PRIVILEGE_NOT_HELD;
        return FALSE;
    }
    if (!computer->hasConfig2) {
        m_nLastError = ERROR_CALL_NOT_IMPLEMENTED;
        return FALSE;
    }
    if (s->markedForDeletion) {
        m_nLastError = ERROR_SERVICE_MARKED_FOR_DELETE;
        return FALSE;
    }
    if (!info) {
        m_nLastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    ServiceConfig& c = s->config;
    switch (level) {
    case SERVICE_CONFIG_DESCRIPTION:
        // A null text keeps the description and an empty one clears it.
        if (const char* text = static_cast<SERVICE_DESCRIPTIONA*>(info)->lpDescription) c.description = text;
        return TRUE;
    case SERVICE_CONFIG_FAILURE_ACTIONS: {
        const auto* fa = static_cast<SERVICE_FAILURE_ACTIONSA*>(info);
        // The reset period belongs to the action list: with a null array both stay as they were,
        // whatever period is given. A non-null array with a count of 0 removes the actions and
        // still sets the period.
        if (fa->lpsaActions) {
            c.resetPeriod = fa->dwResetPeriod;
            c.actions.assign(fa->lpsaActions, fa->lpsaActions + fa->cActions);
        }
        // Null keeps the command or message; an empty string clears it, and QueryServiceConfig2A
        // then reports null.
        if (fa->lpCommand) c.command = fa->lpCommand;
        if (fa->lpRebootMsg) c.rebootMessage = fa->lpRebootMsg;
        return TRUE;
    }
    case SERVICE_CONFIG_DELAYED_AUTO_START_INFO:
        if (computer->hasDelayedStart) {
            c.delayedStart = static_cast<SERVICE_DELAYED_AUTO_START_INFO*>(info)->fDelayedAutostart != FALSE;
            return TRUE;
        }
        [[fallthrough]];
    default: m_nLastError = ERROR_INVALID_LEVEL; return FALSE;
    }
}

BOOL Network::EnumDependentServicesA(SC_HANDLE service, DWORD state, LPENUM_SERVICE_STATUSA buf, DWORD size,
                                     LPDWORD needed, LPDWORD returned) {
    *returned = 0;
    if (DWORD e = Enter("EnumDependentServicesA", std::to_string(state) + " " + std::to_string(size))) return (void)e, FALSE;
    Computer* computer = nullptr;
    Service* s = OpenedService(service, SERVICE_ENUMERATE_DEPENDENTS, &computer);
    if (!s) return FALSE;
    // Pointers suffice because the service list isn't changed before the results are written.
    std::vector<const Service*> dependents;
    for (const Service& other : computer->services) {
        bool active = other.state != SERVICE_STOPPED;
        // Any state other than stopped counts as active, so a service that is starting or stopping
        // is listed with the active ones.
        if ((state == SERVICE_ACTIVE && !active) || (state == SERVICE_INACTIVE && active)) continue;
        for (const std::string& d : other.config.dependencies) {
            // A dependency can name a service or, with the group prefix "+", a load order group. A
            // service in group "Net" therefore has as dependents those that list its name or
            // "+Net". The test for an empty group keeps a bare "+" from matching.
            if (SameName(d, s->name) || (!s->config.group.empty() && SameName(d, SC_GROUP_IDENTIFIERA + s->config.group))) {
                dependents.push_back(&other);
                // Stops at the first match, so a service that depends on both the name and the
                // group is listed once.
                break;
            }
        }
    }
    DWORD bytes = 0;
    for (const Service* d : dependents) bytes += static_cast<DWORD>(sizeof(ENUM_SERVICE_STATUSA) + d->name.size() + d->display.size() + 2);
    if (configKeepsGrowing) bytes = std::max<DWORD>(bytes, size + 64);
    // All or nothing: when the buffer is too small no entry is written and the returned count
    // stays 0.
    if (!buf || size < bytes) {
        *needed = bytes;
        m_nLastError = ERROR_MORE_DATA;
        return FALSE;
    }
    Packer pack(reinterpret_cast<LPBYTE>(buf), size);
    for (const Service* d : dependents) {
        // The entries fill the buffer from the front as an array while their strings are packed
        // from the end.
        ENUM_SERVICE_STATUSA& e = buf[(*returned)++];
        e = ENUM_SERVICE_STATUSA{};
        e.lpServiceName = pack.Put(d->name);
        e.lpDisplayName = pack.Put(d->display);
        e.ServiceStatus.dwServiceType = d->config.type;
        e.ServiceStatus.dwCurrentState = d->state;
    }
    *needed = 0;
    return TRUE;
}

// Checks the manager handle, then the names, then the settings, and adds the service only when all
// have passed. The new service starts out stopped, and its handle carries the access asked for.
SC_HANDLE Network::CreateServiceA(SC_HANDLE manager, LPCSTR name, LPCSTR display, DWORD access, DWORD type, DWORD start,
                                  DWORD errorControl, LPCSTR path, LPCSTR group, LPDWORD tag, LPCSTR dependencies,
                                  LPCSTR account, LPCSTR password) {
    std::string detail = Text(name) + " " + Text(display) + " " + std::to_string(access) + " " + std::to_string(type) + " " +
                         std::to_string(start) + " " + std::to_string(errorControl) + " " + Text(path) + " " + Text(group) +
                         " " + (dependencies ? Joined(ReadList(dependencies)) : "(none)") + " " + Text(account) + " " +
                         (password ? "(password)" : "(none)");
    if (DWORD e = Enter("CreateServiceA", detail)) return (void)e, nullptr;
    auto it = m_mapScHandles.find(manager);
    // A handle with an empty service name is one to the manager itself; a handle to a service
    // can't be used to create another.
    if (it == m_mapScHandles.end() || !it->second->service.empty()) {
        m_nLastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    if (!(it->second->access & SC_MANAGER_CREATE_SERVICE)) {
        m_nLastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    std::string n = name ? name : "";
    // Null is treated as an empty name. 256 characters are still accepted, and either kind of
    // slash is refused.
    if (n.empty() || n.size() > 256 || n.find_first_of("/\\") != std::string::npos) {
        m_nLastError = ERROR_INVALID_NAME;
        return nullptr;
    }
    std::string shown = display && *display ? display : n;
    Computer* computer = it->second->computer;
    for (const Service& other : computer->services) {
        if (SameName(other.name, n)) {
            // A service marked for deletion holds its name for as long as it is in the list, and
            // gets its own error so that the caller can tell this from a plain clash.
            m_nLastError = other.markedForDeletion ? ERROR_SERVICE_MARKED_FOR_DELETE : ERROR_SERVICE_EXISTS;
            return nullptr;
        }
        // The display name must differ from both names of every other service. A new service "a"
        // shown as "Spooler" is refused if one is already called "Spooler".
        if (SameName(other.display, shown) || SameName(other.name, shown)) {
            m_nLastError = ERROR_DUPLICATE_SERVICE_NAME;
            return nullptr;
        }
    }
    std::string logon = account ? account : "LocalSystem";
    if (DWORD refusal = CheckSettings(type, start, path, logon)) {
        m_nLastError = refusal;
        return nullptr;
    }
    Service s;
    s.name = n;
    s.display = shown;
    s.state = SERVICE_STOPPED;
    s.config.type = type;
    s.config.start = start;
    s.config.errorControl = errorControl;
    s.config.path = path;
    s.config.group = group ? group : "";
    s.config.dependencies = ReadList(dependencies);
    s.config.account = logon;
    // 0 records that no password was given; an empty password gets PasswordPrint's nonzero
    // starting value.
    s.config.passwordPrint = password ? PasswordPrint(password) : 0;
    computer->services.push_back(s);
    if (tag) *tag = 0;
    // The handle is a running number dressed as a pointer and must never be dereferenced; it is
    // only a key to the handle map.
    SC_HANDLE h = reinterpret_cast<SC_HANDLE>(m_nNextHandle++);
    // Keeps the service's name rather than its address, and the access that OpenedService later
    // checks.
    m_mapScHandles[h] = std::make_unique<ScHandle>(ScHandle{computer, n, access});
    return h;
}

}  // namespace sim
