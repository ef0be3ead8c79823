// The simulated network's browsing (providers, domains and computers, enumerated as the
// platform does), the connection dialogs, and the libraries the program loads: only the
// share-management library exists, and only when asked for.
#include "seam/sim/sim_internal.h"

namespace sim {

// Answers browsing from an in-memory list of providers and shows how far a caller has got by a
// position kept for each handle. WNetOpenEnumW copies the matching names into a record,
// WNetEnumResourceW packs them into the caller's buffer batch by batch, and WNetCloseEnum drops
// the record. The dialogs note their owner window and reach the platform only when interactive is
// set. Loaded libraries share one count, and loading the share library also sets which network
// ShareManage reports to.
DWORD Network::WNetOpenEnumW(DWORD scope, DWORD type, DWORD usage, LPNETRESOURCEW res, LPHANDLE enumHandle) {
    *enumHandle = nullptr;
    std::wstring remote = res && res->lpRemoteName ? res->lpRemoteName : L"";
    if (DWORD e = Enter("WNetOpenEnumW", std::to_string(scope) + " " + std::to_string(type) + " " + std::to_string(usage) +
                                           " " + (res ? Utf8(remote) + " " + std::to_string(res->dwUsage) : "(top)")))
        return e;
    auto en = std::make_unique<Enumeration>();
    if (!res) {
        for (const Provider& p : providers) en->entries.push_back({p.name, RESOURCEDISPLAYTYPE_NETWORK});
    } else {
        // Names are matched exactly, case included. A name that matches nothing still opens, with
        // an empty list, and the first WNetEnumResourceW then answers ERROR_NO_MORE_ITEMS.
        for (const Provider& p : providers) {
            if (p.name == remote) {
                for (const Domain& d : p.domains) en->entries.push_back({d.name, d.displayType});
            }
            for (const Domain& d : p.domains) {
                if (d.name != remote) continue;
                for (const std::wstring& name : d.computers) en->entries.push_back({L"\\\\" + name, RESOURCEDISPLAYTYPE_SERVER});
            }
        }
    }
    HANDLE h = reinterpret_cast<HANDLE>(m_nNextHandle++);
    m_mapEnumerations[h] = std::move(en);
    *enumHandle = h;
    return NO_ERROR;
}

DWORD Network::WNetEnumResourceW(HANDLE enumHandle, LPDWORD count, LPVOID buf, LPDWORD size) {
    if (DWORD e = Enter("WNetEnumResourceW", std::to_string(*count) + " " + std::to_string(*size))) return e;
    auto it = m_mapEnumerations.find(enumHandle);
    if (it == m_mapEnumerations.end()) return ERROR_INVALID_HANDLE;
    Enumeration& en = *it->second;
    size_t listed = en.entries.size();
    // An empty list must not come round: PackEntries takes the position modulo the list's length,
    // which would divide by zero.
    bool comesRound = endless != Endless::kNone && listed > 0;
    if (!comesRound && en.next >= listed) {
        *count = 0;
        return ERROR_NO_MORE_ITEMS;
    }
    size_t position = en.next;
    // With 48-byte entries and a buffer of 100 bytes, the name \\A takes 8 bytes at the end,
    // leaving 92. A second entry like it would need 96 + 8 = 104, so one is packed.
    DWORD n = PackEntries<NETRESOURCEW, 1>(
        buf, *size, position, listed, comesRound, *count,
        [&](size_t i) { return std::array<const std::wstring*, 1>{&en.entries[i].first}; },
        [&](size_t i, const std::array<wchar_t*, 1>& copies) {
            DWORD display = en.entries[i].second;
            NETRESOURCEW r{};
            r.dwScope = RESOURCE_GLOBALNET;
            r.dwType = RESOURCETYPE_ANY;
            r.dwDisplayType = display;
            r.dwUsage = display == RESOURCEDISPLAYTYPE_SERVER ? RESOURCEUSAGE_CONTAINER : RESOURCEUSAGE_CONTAINER;
            r.lpRemoteName = copies[0];
            return r;
        });
    // PackEntries moves only the local position. Under kStuck it is not stored, so the caller gets
    // the same batch again.
    if (endless != Endless::kStuck) en.next = position;
    // Nothing was packed, so the position has not moved and a retry with a larger buffer starts at
    // the same entry.
    if (n == 0) return ERROR_MORE_DATA;
    *count = n;
    return NO_ERROR;
}

DWORD Network::WNetCloseEnum(HANDLE enumHandle) {
    // The result is ignored: an injected fault is used up here, but the handle is still closed.
    Enter("WNetCloseEnum");
    return m_mapEnumerations.erase(enumHandle) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

DWORD Network::WNetConnectionDialog1W(LPCONNECTDLGSTRUCTW dlg) {
    const NETRESOURCEW* r = dlg ? dlg->lpConnRes : nullptr;
    std::string detail = std::to_string(dlg ? dlg->cbStructure : 0) + " " + Utf8(r ? r->lpRemoteName : nullptr);
    if (r) {
        detail += " " + std::to_string(r->dwScope) + " " + std::to_string(r->dwType) + " " +
                  std::to_string(r->dwDisplayType) + " " + std::to_string(r->dwUsage);
    }
    // Noted before Enter, so the owner is on record even when the call is made to fail.
    driveDialogOwners.push_back(dlg ? dlg->hwndOwner : nullptr);
    DWORD e = Enter("WNetConnectionDialog1W", detail);
    // When not interactive this returns e, which is then 0 unless a fault was injected, so the
    // dialog counts as a success without being shown.
    return e || !interactive ? e : ::WNetConnectionDialog1W(dlg);
}

DWORD Network::WNetConnectionDialog(HWND owner, DWORD type) {
    driveDialogOwners.push_back(owner);
    DWORD e = Enter("WNetConnectionDialog", std::to_string(type));
    return e || !interactive ? e : ::WNetConnectionDialog(owner, type);
}

DWORD Network::WNetDisconnectDialog(HWND owner, DWORD type) {
    driveDialogOwners.push_back(owner);
    DWORD e = Enter("WNetDisconnectDialog", std::to_string(type));
    return e || !interactive ? e : ::WNetDisconnectDialog(owner, type);
}

// Libraries.

namespace {
// ShareManage's signature has no room for a context, so the network that last loaded the library
// is kept here.
Network* g_library_owner = nullptr;
void WINAPI SimShareManage(HWND owner, LPCWSTR machine) {
    if (!g_library_owner) return;
    // Logged directly and not through Enter, so a fault set for ShareManage does not fire.
    g_library_owner->calls.push_back({"ShareManage", Utf8(machine)});
    if (g_library_owner->onShareManage) g_library_owner->onShareManage(owner, machine);
}
// A made-up value that is only compared, and it must differ from kNetMessageLibrary for
// GetProcAddress to tell the two apart.
const HMODULE kShareLibrary = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x5A0));
}  // namespace

HMODULE Network::LoadLibraryA(LPCSTR name) {
    if (DWORD e = Enter("LoadLibraryA", name ? name : "")) return (void)e, nullptr;
    if (hasNetMessages && name && lstrcmpiA(name, "netmsg.dll") == 0) {
        ++m_nLibraries;
        return kNetMessageLibrary;
    }
    if (!hasShareLibrary || !name || lstrcmpiA(name, "ntlanman.dll") != 0) {
        m_nLastError = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    ++m_nLibraries;
    g_library_owner = this;
    return kShareLibrary;
}

FARPROC Network::GetProcAddress(HMODULE module, LPCSTR name) {
    if (Enter("GetProcAddress", name ? name : "")) return nullptr;
    if (module != kShareLibrary || !name || std::strcmp(name, "ShareManage") != 0) return nullptr;
    return reinterpret_cast<FARPROC>(&SimShareManage);
}

BOOL Network::FreeLibrary(HMODULE module) {
    Enter("FreeLibrary");
    // One count serves both libraries, so two loads need two frees, in either order.
    if ((module != kShareLibrary && module != kNetMessageLibrary) || m_nLibraries == 0) return FALSE;
    --m_nLibraries;
    return TRUE;
}

}  // namespace sim
