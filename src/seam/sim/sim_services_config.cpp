// The simulated service manager's configuration calls: each service's configuration, the
// checks the manager makes (names in use, invalid names, a service marked for deletion, the
// rights a handle was opened with), dependents and installing. Passwords reach no log and are
// kept only as a fingerprint.
#include "seam/sim/sim_internal.h"

namespace sim {
namespace {

// Reads, changes and creates the Service records that each Computer holds. A call first logs its
// arguments through Enter, then finds its record by handle and checks rights and settings. Nothing
// is written before the last check has passed, so a refused call leaves the record as it was, with
// the reason in m_nLastError. Queries add up the bytes they need, report them when the buffer is
// short, and otherwise put the structures at its front and the strings at its end through Packer.
// With configKeepsGrowing set, the size they ask for stays ahead of the buffer they are given.
bool SameName(const std::wstring& a, const std::wstring& b) { return SameNoCase(a, b); }

// Null is logged apart from an empty text because the change calls treat them differently: null
// mostly means "leave as it is".
std::string Text(LPCWSTR text) { return text ? Utf8(text) : "(none)"; }
std::string Number(DWORD value) { return value == SERVICE_NO_CHANGE ? "-" : std::to_string(value); }

// Reads names that each end in a null, up to an empty one: "A", null, "BC", null, null gives A and
// BC. A null pointer or an empty list gives no names.
std::vector<std::wstring> ReadList(LPCWSTR list) {
    std::vector<std::wstring> names;
    for (const wchar_t* p = list; p && *p; p += std::wcslen(p) + 1) names.emplace_back(p);
    return names;
}

std::string Joined(const std::vector<std::wstring>& names) {
    std::string all;
    for (const std::wstring& n : names) all += (all.empty() ? "" : ",") + Utf8(n);
    return all;
}

// The interactive flag is taken off before comparing: 0x110 becomes 0x10 and passes, while 0x30,
// own and shared process together, matches neither and is refused.
bool ValidType(DWORD type) {
    DWORD base = type & ~static_cast<DWORD>(SERVICE_INTERACTIVE_PROCESS);
    return base == SERVICE_WIN32_OWN_PROCESS || base == SERVICE_WIN32_SHARE_PROCESS;
}

// An empty account counts as Local System, so it also passes ValidAccount and may go with an
// interactive service.
bool IsLocalSystem(const std::wstring& account) { return account.empty() || SameName(account, L"LocalSystem"); }

// An account the manager takes: the Local System account, or one with a domain or machine.
bool ValidAccount(const std::wstring& account) {
    // A bare name such as "svc" is refused; ".\svc" and "svc@domain" pass. Whether the account
    // exists is not looked at.
    return IsLocalSystem(account) || account.find(L'\\') != std::wstring::npos || account.find(L'@') != std::wstring::npos;
}

// The manager's checks of a service's settings: 0, or the error it refuses them with. A start
// type left as it is (SERVICE_NO_CHANGE) is not checked again.
DWORD CheckSettings(DWORD type, DWORD start, const wchar_t* path, const std::wstring& account) {
    bool goodStart = start == SERVICE_NO_CHANGE || start == SERVICE_AUTO_START || start == SERVICE_DEMAND_START ||
                     start == SERVICE_DISABLED;
    // Only Local System may run a service that interacts with the desktop.
    bool interactiveAccount = (type & SERVICE_INTERACTIVE_PROCESS) && !IsLocalSystem(account);
    // These faults are reported ahead of a bad account, so a call with both gets
    // ERROR_INVALID_PARAMETER.
    if (!ValidType(type) || !goodStart || !path || !*path || interactiveAccount) return ERROR_INVALID_PARAMETER;
    return ValidAccount(account) ? 0 : ERROR_INVALID_SERVICE_ACCOUNT;
}

// Writes wide `text` into the area from the end of a buffer downwards; the address of the copy.
class Packer {
public:
    // An odd size is rounded down, 101 to 100, so that the wide strings packed from the end stay
    // aligned.
    Packer(LPBYTE buffer, DWORD size) : m_pEnd(buffer + (size & ~1u)) {}
    LPWSTR Put(const std::wstring& text) {
        // The end moves down first and then is the start of the copy. There is no bounds check:
        // the caller must have compared the buffer with the full byte count beforehand.
        m_pEnd -= WideBytes(text);
        std::memcpy(m_pEnd, text.c_str(), WideBytes(text));
        return reinterpret_cast<LPWSTR>(m_pEnd);
    }
    LPWSTR PutList(const std::vector<std::wstring>& names) {
        std::wstring list;
        // Each name brings its own null; the null that closes the list is the terminator c_str()
        // adds after them.
        for (const std::wstring& n : names) list += n + L'\0';
        m_pEnd -= WideBytes(list);
        std::memcpy(m_pEnd, list.c_str(), WideBytes(list));
        return reinterpret_cast<LPWSTR>(m_pEnd);
    }

private:
    LPBYTE m_pEnd;
};

// Must agree with what PutList writes, one extra null included: A and BC take 4 and 6 bytes with
// their nulls, plus 2, which makes 12.
DWORD ListBytes(const std::vector<std::wstring>& names) {
    DWORD bytes = sizeof(wchar_t);
    for (const std::wstring& n : names) bytes += WideBytes(n);
    return bytes;
}

}  // namespace

uint64_t Network::PasswordPrint(const wchar_t* password) {
    // FNV-1a over the code units, read in place: no copy of the password is made.
    uint64_t print = 1469598103934665603ull;
    // Null and empty passwords both give the starting value; a caller that must tell them apart
    // tests the pointer itself.
    for (const wchar_t* p = password; p && *p; ++p) print = (print ^ static_cast<uint16_t>(*p)) * 1099511628211ull;
    return print;
}

// Finds the service behind a handle and demands every right in `rights`, not just one of them. The
// pointer leads into the computer's vector of services, so it must not be kept across a call that
// adds or removes one.
Service* Network::OpenedService(SC_HANDLE handle, DWORD rights, Computer** computer) {
    Service* s = ServiceAt(handle, computer);
    // ServiceAt has found the handle, so the lookup by [] cannot insert an entry.
    if (s && (m_mapScHandles[handle]->access & rights) != rights) {
        m_nLastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    return s;
}

BOOL Network::QueryServiceConfigW(SC_HANDLE service, LPQUERY_SERVICE_CONFIGW config, DWORD size, LPDWORD needed) {
    if (DWORD e = Enter("QueryServiceConfigW", std::to_string(size))) return (void)e, FALSE;
    Service* s = OpenedService(service, SERVICE_QUERY_CONFIG);
    if (!s) return FALSE;
    const ServiceConfig& c = s->config;
    // Everything the answer holds: the fixed structure, four strings and the dependency list. A
    // string put into the answer below must be counted here too, or the packing runs down into the
    // structure.
    DWORD bytes = static_cast<DWORD>(sizeof(QUERY_SERVICE_CONFIGW)) + WideBytes(c.path) + WideBytes(c.group) +
                  WideBytes(c.account) + WideBytes(s->display) + ListBytes(c.dependencies);
    // Asks for 64 bytes more than any buffer offered: a caller that comes back with 400 is told
    // 464, so its retries never succeed and it has to give up by itself.
    if (configKeepsGrowing) bytes = std::max<DWORD>(bytes, size + 64);
    if (!config || size < bytes) {
        *needed = bytes;
        m_nLastError = ERROR_INSUFFICIENT_BUFFER;
        return FALSE;
    }
    // The strings fill the buffer from its end while the structure lies at its start; the size
    // check above keeps them apart.
    Packer pack(reinterpret_cast<LPBYTE>(config), size);
    *config = QUERY_SERVICE_CONFIGW{};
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

BOOL Network::ChangeServiceConfigW(SC_HANDLE service, DWORD type, DWORD start, DWORD errorControl, LPCWSTR path,
                                   LPCWSTR group, LPDWORD tag, LPCWSTR dependencies, LPCWSTR account, LPCWSTR password,
                                   LPCWSTR display) {
    // The password is never written down: only whether one was given.
    std::string detail = Number(type) + " " + Number(start) + " " + Number(errorControl) + " " + Text(path) + " " +
                         Text(group) + " " + (dependencies ? Joined(ReadList(dependencies)) : "(none)") + " " +
                         Text(account) + " " + (password ? "(password)" : "(none)") + " " + Text(display);
    // Logged before the handle is looked at, so that calls refused later show in the log too.
    if (DWORD e = Enter("ChangeServiceConfigW", detail)) return (void)e, FALSE;
    Computer* computer = nullptr;
    Service* s = OpenedService(service, SERVICE_CHANGE_CONFIG, &computer);
    if (!s) return FALSE;
    if (s->markedForDeletion) {
        m_nLastError = ERROR_SERVICE_MARKED_FOR_DELETE;
        return FALSE;
    }
    ServiceConfig& c = s->config;
    // The checks judge the settings as they would be after the change. Giving an interactive
    // service the account ".\svc" and no new type is refused, because the stored type still has
    // the interactive flag.
    DWORD newType = type == SERVICE_NO_CHANGE ? c.type : type;
    std::wstring newAccount = account ? account : c.account;
    // A null path stands for the stored one, but an empty path is refused.
    if (DWORD refusal = CheckSettings(newType, start, path ? path : c.path.c_str(), newAccount)) {
        m_nLastError = refusal;
        return FALSE;
    }
    // A new display name may match neither the name nor the display name of another service. The
    // service itself is skipped, so it may keep its display name or use its own name. Null or
    // empty leaves the display name alone.
    if (display && *display) {
        for (const Service& other : computer->services) {
            if (&other != s && (SameName(other.name, display) || SameName(other.display, display))) {
                m_nLastError = ERROR_DUPLICATE_SERVICE_NAME;
                return FALSE;
            }
        }
    }
    std::vector<std::wstring> newDependencies = dependencies ? ReadList(dependencies) : c.dependencies;
    // Only a service that names itself is refused; a circle through other services is not searched
    // for.
    for (const std::wstring& d : newDependencies) {
        if (SameName(d, s->name)) {
            m_nLastError = ERROR_CIRCULAR_DEPENDENCY;
            return FALSE;
        }
    }
    // All checks are done; from here on nothing fails, so the settings change together.
    c.type = newType;
    if (start != SERVICE_NO_CHANGE) c.start = start;
    if (errorControl != SERVICE_NO_CHANGE) c.errorControl = errorControl;
    if (path) c.path = path;
    if (group) c.group = group;
    // No load order tags are kept, so a caller that asks for one gets 0.
    if (tag) *tag = 0;
    c.dependencies = newDependencies;
    c.account = newAccount;
    // A null password keeps the old fingerprint, while an empty one replaces it.
    if (password) c.passwordPrint = PasswordPrint(password);
    if (display && *display) s->display = display;
    return TRUE;
}

BOOL Network::QueryServiceConfig2W(SC_HANDLE service, DWORD level, LPBYTE buf, DWORD size, LPDWORD needed) {
    if (DWORD e = Enter("QueryServiceConfig2W", std::to_string(level) + " " + std::to_string(size))) return (void)e, FALSE;
    Computer* computer = nullptr;
    Service* s = OpenedService(service, SERVICE_QUERY_CONFIG, &computer);
    if (!s) return FALSE;
    // Stands for a manager without this call. It is tested after the handle and its rights, whose
    // errors therefore come first.
    if (!computer->hasConfig2) {
        m_nLastError = ERROR_CALL_NOT_IMPLEMENTED;
        return FALSE;
    }
    const ServiceConfig& c = s->config;
    DWORD bytes = 0;
    switch (level) {
    // The size counts the terminator of an empty description as well, though the answer then has a
    // null pointer in its place.
    case SERVICE_CONFIG_DESCRIPTION: bytes = static_cast<DWORD>(sizeof(SERVICE_DESCRIPTIONW)) + WideBytes(c.description); break;
    case SERVICE_CONFIG_FAILURE_ACTIONS:
        // Laid out as the structure, the array of actions right behind it, and the two strings at
        // the end of the buffer.
        bytes = static_cast<DWORD>(sizeof(SERVICE_FAILURE_ACTIONSW) + c.actions.size() * sizeof(SC_ACTION)) +
                WideBytes(c.rebootMessage) + WideBytes(c.command);
        break;
    case SERVICE_CONFIG_DELAYED_AUTO_START_INFO:
        if (computer->hasDelayedStart) {
            bytes = sizeof(SERVICE_DELAYED_AUTO_START_INFO);
            break;
        }
        // A computer that has no delayed start treats this level as one it does not know.
        [[fallthrough]];
    default: m_nLastError = ERROR_INVALID_LEVEL; return FALSE;
    }
    if (configKeepsGrowing) bytes = std::max<DWORD>(bytes, size + 64);
    // `needed` is written only when the buffer is missing or too short; a successful query leaves
    // it untouched.
    if (!buf || size < bytes) {
        *needed = bytes;
        m_nLastError = ERROR_INSUFFICIENT_BUFFER;
        return FALSE;
    }
    Packer pack(buf, size);
    if (level == SERVICE_CONFIG_DESCRIPTION) {
        auto* info = reinterpret_cast<SERVICE_DESCRIPTIONW*>(buf);
        info->lpDescription = c.description.empty() ? nullptr : pack.Put(c.description);
    } else if (level == SERVICE_CONFIG_FAILURE_ACTIONS) {
        auto* info = reinterpret_cast<SERVICE_FAILURE_ACTIONSW*>(buf);
        *info = SERVICE_FAILURE_ACTIONSW{};
        info->dwResetPeriod = c.resetPeriod;
        info->lpRebootMsg = c.rebootMessage.empty() ? nullptr : pack.Put(c.rebootMessage);
        info->lpCommand = c.command.empty() ? nullptr : pack.Put(c.command);
        info->cActions = static_cast<DWORD>(c.actions.size());
        // The array starts directly after the structure. The byte count includes both it and the
        // strings, so the two areas cannot meet.
        auto* actions = reinterpret_cast<SC_ACTION*>(info + 1);
        std::copy(c.actions.begin(), c.actions.end(), actions);
        info->lpsaActions = c.actions.empty() ? nullptr : actions;
    } else {
        reinterpret_cast<SERVICE_DELAYED_AUTO_START_INFO*>(buf)->fDelayedAutostart = c.delayedStart;
    }
    return TRUE;
}

BOOL Network::ChangeServiceConfig2W(SC_HANDLE service, DWORD level, LPVOID info) {
    // `info` is read only for the levels whose structure is known; for others the log has the
    // number alone.
    std::string detail = std::to_string(level);
    if (info && level == SERVICE_CONFIG_DESCRIPTION) {
        detail += " " + Text(static_cast<SERVICE_DESCRIPTIONW*>(info)->lpDescription);
    } else if (info && level == SERVICE_CONFIG_FAILURE_ACTIONS) {
        const auto* fa = static_cast<SERVICE_FAILURE_ACTIONSW*>(info);
        detail += " reset " + std::to_string(fa->dwResetPeriod) + " command " + Text(fa->lpCommand) + " actions";
        // A null array is skipped whatever cActions says. An action is logged as type/delay, so a
        // restart after a minute reads 1/60000.
        for (DWORD i = 0; fa->lpsaActions && i < fa->cActions; ++i) {
            detail += " " + std::to_string(fa->lpsaActions[i].Type) + "/" + std::to_string(fa->lpsaActions[i].Delay);
        }
    } else if (info && level == SERVICE_CONFIG_DELAYED_AUTO_START_INFO) {
        detail += " " + std::to_string(static_cast<SERVICE_DELAYED_AUTO_START_INFO*>(info)->fDelayedAutostart);
    }
    if (DWORD e = Enter("ChangeServiceConfig2W", detail)) return (void)e, FALSE;
    // Restart actions are for a caller who may start the service; restarting the computer for
    // one whose token has the shutdown privilege enabled.
    bool restarts = false, reboots = false;
    // The actions are scanned before the service is looked up, because they decide which rights
    // the handle must have.
    if (info && level == SERVICE_CONFIG_FAILURE_ACTIONS) {
        const auto* fa = static_cast<SERVICE_FAILURE_ACTIONSW*>(info);
        for (DWORD i = 0; fa->lpsaActions && i < fa->cActions; ++i) {
            restarts = restarts || fa->lpsaActions[i].Type == SC_ACTION_RESTART;
            reboots = reboots || fa->lpsaActions[i].Type == SC_ACTION_REBOOT;
        }
    }
    Computer* computer = nullptr;
    // A handle opened with SERVICE_CHANGE_CONFIG alone can set a command to run on failure, but is
    // denied as soon as one action restarts the service.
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
    // Null is refused whatever the level, so an unknown level without data gets this error and not
    // ERROR_INVALID_LEVEL.
    if (!info) {
        m_nLastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    ServiceConfig& c = s->config;
    switch (level) {
    case SERVICE_CONFIG_DESCRIPTION:
        // Null leaves the description as it is; an empty text clears it.
        if (const wchar_t* text = static_cast<SERVICE_DESCRIPTIONW*>(info)->lpDescription) c.description = text;
        return TRUE;
    case SERVICE_CONFIG_FAILURE_ACTIONS: {
        const auto* fa = static_cast<SERVICE_FAILURE_ACTIONSW*>(info);
        // The reset period counts only together with an array. A null array keeps both old values,
        // while a non-null one with cActions 0 removes the actions.
        if (fa->lpsaActions) {
            c.resetPeriod = fa->dwResetPeriod;
            c.actions.assign(fa->lpsaActions, fa->lpsaActions + fa->cActions);
        }
        // Command and reboot message change independently of the actions: null keeps the old text,
        // an empty one clears it.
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

BOOL Network::EnumDependentServicesW(SC_HANDLE service, DWORD state, LPENUM_SERVICE_STATUSW buf, DWORD size,
                                     LPDWORD needed, LPDWORD returned) {
    *returned = 0;
    if (DWORD e = Enter("EnumDependentServicesW", std::to_string(state) + " " + std::to_string(size))) return (void)e, FALSE;
    Computer* computer = nullptr;
    Service* s = OpenedService(service, SERVICE_ENUMERATE_DEPENDENTS, &computer);
    if (!s) return FALSE;
    std::vector<const Service*> dependents;
    for (const Service& other : computer->services) {
        bool active = other.state != SERVICE_STOPPED;
        // Everything but stopped is active, so a paused or stop-pending service is listed under
        // SERVICE_ACTIVE. Any other value of `state` filters nothing.
        if ((state == SERVICE_ACTIVE && !active) || (state == SERVICE_INACTIVE && active)) continue;
        for (const std::wstring& d : other.config.dependencies) {
            // A dependency names a service or, after the group mark "+", a load order group:
            // "+Base" makes a service depend on each member of Base.
            if (SameName(d, s->name) || (!s->config.group.empty() && SameName(d, SC_GROUP_IDENTIFIERW + s->config.group))) {
                dependents.push_back(&other);
                // One match is enough; going on could list the same service twice.
                break;
            }
        }
    }
    DWORD bytes = 0;
    for (const Service* d : dependents) {
        bytes += static_cast<DWORD>(sizeof(ENUM_SERVICE_STATUSW)) + WideBytes(d->name) + WideBytes(d->display);
    }
    if (configKeepsGrowing) bytes = std::max<DWORD>(bytes, size + 64);
    if (!buf || size < bytes) {
        *needed = bytes;
        m_nLastError = ERROR_MORE_DATA;
        return FALSE;
    }
    Packer pack(reinterpret_cast<LPBYTE>(buf), size);
    for (const Service* d : dependents) {
        // `returned` is both the next index and the final count. Entries grow upwards from the
        // start of the buffer while their strings grow downwards from its end.
        ENUM_SERVICE_STATUSW& e = buf[(*returned)++];
        e = ENUM_SERVICE_STATUSW{};
        e.lpServiceName = pack.Put(d->name);
        e.lpDisplayName = pack.Put(d->display);
        e.ServiceStatus.dwServiceType = d->config.type;
        e.ServiceStatus.dwCurrentState = d->state;
    }
    *needed = 0;
    return TRUE;
}

SC_HANDLE Network::CreateServiceW(SC_HANDLE manager, LPCWSTR name, LPCWSTR display, DWORD access, DWORD type,
                                  DWORD start, DWORD errorControl, LPCWSTR path, LPCWSTR group, LPDWORD tag,
                                  LPCWSTR dependencies, LPCWSTR account, LPCWSTR password) {
    std::string detail = Text(name) + " " + Text(display) + " " + std::to_string(access) + " " + std::to_string(type) + " " +
                         std::to_string(start) + " " + std::to_string(errorControl) + " " + Text(path) + " " + Text(group) +
                         " " + (dependencies ? Joined(ReadList(dependencies)) : "(none)") + " " + Text(account) + " " +
                         (password ? "(password)" : "(none)");
    if (DWORD e = Enter("CreateServiceW", detail)) return (void)e, nullptr;
    auto it = m_mapScHandles.find(manager);
    // A handle that carries a service name was opened on a service and cannot create one.
    if (it == m_mapScHandles.end() || !it->second->service.empty()) {
        m_nLastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    if (!(it->second->access & SC_MANAGER_CREATE_SERVICE)) {
        m_nLastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    std::wstring n = name ? name : L"";
    // A null name has become an empty one and fails here too. 256 characters are still accepted,
    // 257 are not.
    if (n.empty() || n.size() > 256 || n.find_first_of(L"/\\") != std::wstring::npos) {
        m_nLastError = ERROR_INVALID_NAME;
        return nullptr;
    }
    std::wstring shown = display && *display ? display : n;
    Computer* computer = it->second->computer;
    for (const Service& other : computer->services) {
        if (SameName(other.name, n)) {
            // A service marked for deletion still holds its name until its last handle closes; its
            // own error tells the caller that the name may yet become free.
            m_nLastError = other.markedForDeletion ? ERROR_SERVICE_MARKED_FOR_DELETE : ERROR_SERVICE_EXISTS;
            return nullptr;
        }
        // `shown` may be the service's own name when no display name was given, so even then it
        // must not match another's display name.
        if (SameName(other.display, shown) || SameName(other.name, shown)) {
            m_nLastError = ERROR_DUPLICATE_SERVICE_NAME;
            return nullptr;
        }
    }
    // Only null is replaced by a name; an empty account is stored empty and still counts as Local
    // System in the checks.
    std::wstring logon = account ? account : L"LocalSystem";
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
    s.config.group = group ? group : L"";
    s.config.dependencies = ReadList(dependencies);
    s.config.account = logon;
    // 0 marks a service created without a password; an empty password gets the starting value of
    // PasswordPrint instead.
    s.config.passwordPrint = password ? PasswordPrint(password) : 0;
    // Adding may move the whole vector, which ends every Service pointer taken before. Open
    // handles survive because they hold the computer and the service's name, not a pointer.
    computer->services.push_back(s);
    if (tag) *tag = 0;
    SC_HANDLE h = reinterpret_cast<SC_HANDLE>(m_nNextHandle++);
    // The new handle gets exactly the access asked for, which OpenedService checks on each later
    // call.
    m_mapScHandles[h] = std::make_unique<ScHandle>(ScHandle{computer, n, access});
    return h;
}

}  // namespace sim
