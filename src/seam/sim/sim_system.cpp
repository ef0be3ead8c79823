// The simulated network's system calls: shutting a computer down, the program's own token and
// the privileges it enables, the local computer's name, time, host name resolution, connections (computers that
// accept, refuse or never answer one), the clipboard and its memory, and files whose writes
// can fail. In the lab program the clipboard and the files are the real ones (and still
// logged).
#include "seam/sim/sim_internal.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace sim {
namespace {

// Gives the raw address in network byte order, 4 bytes for IPv4 and 16 for IPv6. A null address,
// another family or a length shorter than the family's structure gives an empty vector, which
// connect reports as an unsupported family.
std::vector<unsigned char> AddressBytes(const sockaddr* address, int length) {
    if (address && address->sa_family == AF_INET && length >= static_cast<int>(sizeof(sockaddr_in))) {
        const auto* in = reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
        return std::vector<unsigned char>(in, in + 4);
    }
    if (address && address->sa_family == AF_INET6 && length >= static_cast<int>(sizeof(sockaddr_in6))) {
        const auto* in = reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
        return std::vector<unsigned char>(in, in + 16);
    }
    return {};
}

// Reads the address without checking it, so callers come here only after AddressBytes has accepted
// the address. The result is in host order, the form in which a computer's ports are looked up.
unsigned short PortOf(const sockaddr* address) {
    // The port stands at the same place in both address families.
    return ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port);
}

// The byte count alone picks the family: 4 is IPv4 and anything else is read as 16 bytes of IPv6,
// so an empty vector must not be passed in; connect logs "?" for that case.
std::string AddressText(const std::vector<unsigned char>& bytes) {
    // The zero fill leaves an empty text if inet_ntop fails, and 64 characters hold the longest
    // IPv6 text with its terminator.
    char text[64] = {};
    ::inet_ntop(bytes.size() == 4 ? AF_INET : AF_INET6, bytes.data(), text, sizeof text);
    return text;
}

// The privileges the simulated system knows, by their values on Windows.
struct KnownPrivilege {
    const char* name;
    DWORD value;
};
// LookupPrivilegeValueA hands these values out as the low part of a LUID, and
// AdjustTokenPrivileges keeps the same numbers in enabledPrivileges, so a value must stay unique
// within the table.
constexpr KnownPrivilege kPrivileges[] = {{"SeBackupPrivilege", 17}, {"SeRestorePrivilege", 18},
                                          {"SeShutdownPrivilege", Network::kShutdownPrivilege}, {"SeDebugPrivilege", 20},
                                          {"SeRemoteShutdownPrivilege", 24}};

}  // namespace

// Shutdown and privileges.

BOOL Network::InitiateSystemShutdownW(LPWSTR machine, LPWSTR message, DWORD timeout, BOOL force, BOOL reboot) {
    // A nonzero result from Enter ends the call before any state changes. Most calls below follow
    // this pattern; the ones that release something or only pass time ignore the result.
    if (DWORD e = Enter("InitiateSystemShutdownW", Utf8(machine) + "|" + Utf8(message) + "|" + std::to_string(timeout) +
                                                     "|" + std::to_string(force) + "|" + std::to_string(reboot)))
        return (void)e, FALSE;
    Computer* c = Target(machine);
    if (!c) {
        m_nLastError = Unreached(ERROR_BAD_NETPATH);
        return FALSE;
    }
    // Only this flag records the shutdown; message, timeout, force and reboot go no further than
    // the log. AbortSystemShutdownW depends on the flag to know whether there is anything to stop.
    c->shutdownPending = true;
    return TRUE;
}

BOOL Network::AbortSystemShutdownW(LPWSTR machine) {
    if (DWORD e = Enter("AbortSystemShutdownW", Utf8(machine))) return (void)e, FALSE;
    Computer* c = Target(machine);
    if (!c) {
        m_nLastError = Unreached(ERROR_BAD_NETPATH);
        return FALSE;
    }
    // Reaching the computer is not enough: an abort with nothing pending fails, so a second abort
    // straight after a successful one gives ERROR_NO_SHUTDOWN_IN_PROGRESS.
    if (!c->shutdownPending) {
        m_nLastError = ERROR_NO_SHUTDOWN_IN_PROGRESS;
        return FALSE;
    }
    c->shutdownPending = false;
    return TRUE;
}

// The process handle is ignored and the access mask is granted as asked. It is stored with the
// token because AdjustTokenPrivileges tests it later. The output is nulled first, so a failed call
// never leaves an old handle in it.
BOOL Network::OpenProcessToken(HANDLE, DWORD access, PHANDLE token) {
    *token = nullptr;
    if (DWORD e = Enter("OpenProcessToken", std::to_string(access))) return (void)e, FALSE;
    // Tokens, sockets, global memory and simulated files draw their numbers from this one counter,
    // so a value belongs to one table only and CloseHandle can find the owner by trying them in
    // turn.
    HANDLE h = reinterpret_cast<HANDLE>(m_nNextHandle++);
    m_mapTokens[h] = access;
    *token = h;
    return TRUE;
}

// Names must match exactly, including case, and a null name matches nothing. The system name is
// only logged, and the LUID is written only on success.
BOOL Network::LookupPrivilegeValueA(LPCSTR system, LPCSTR name, PLUID luid) {
    if (DWORD e = Enter("LookupPrivilegeValueA", std::string(system ? system : "(local)") + " " + (name ? name : "")))
        return (void)e, FALSE;
    for (const auto& known : kPrivileges) {
        if (name && std::strcmp(name, known.name) == 0) {
            luid->LowPart = known.value;
            luid->HighPart = 0;
            return TRUE;
        }
    }
    m_nLastError = ERROR_NO_SUCH_PRIVILEGE;
    return FALSE;
}

// Every check comes before the first change, so a call that returns FALSE leaves the privileges
// untouched. TRUE does not mean that all were assigned: the caller must also read the last error,
// which is set either way.
BOOL Network::AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState, DWORD length,
                                    PTOKEN_PRIVILEGES previous, PDWORD returned) {
    std::string detail = newState ? std::to_string(newState->PrivilegeCount) + " " +
                                        std::to_string(newState->Privileges[0].Attributes) + " " +
                                        (previous ? "previous" : "no-previous")
                                  : "";
    if (DWORD e = Enter("AdjustTokenPrivileges", detail)) return (void)e, FALSE;
    auto opened = m_mapTokens.find(token);
    if (opened == m_mapTokens.end()) {
        m_nLastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // Adjusting needs TOKEN_ADJUST_PRIVILEGES; reading the previous state TOKEN_QUERY as well.
    const DWORD rights = TOKEN_ADJUST_PRIVILEGES | (previous ? TOKEN_QUERY : 0);
    // All the needed bits must be present, not just one. A token opened with
    // TOKEN_ADJUST_PRIVILEGES alone (0x20) passes without a previous buffer, but with one the
    // rights are 0x28 and 0x20 & 0x28 is not 0x28, so access is denied.
    if ((opened->second & rights) != rights) {
        m_nLastError = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    // With disableAll set the new state may be null, since it is not used for the change.
    if (!disableAll && !newState) {
        m_nLastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    // What the call asks for: the new states, or every enabled privilege disabled.
    std::vector<LUID_AND_ATTRIBUTES> wanted;
    // The enabled values are copied out first because the loop below erases from
    // enabledPrivileges, which must not happen while that set is being walked. Attributes of 0
    // mean disabled.
    if (disableAll) {
        for (DWORD value : enabledPrivileges) wanted.push_back({{value, 0}, 0});
    } else {
        wanted.assign(newState->Privileges, newState->Privileges + newState->PrivilegeCount);
    }
    // Room is asked for every wanted privilege, even if fewer turn out to change. Two privileges
    // need 4 + 2 * 12 = 28 bytes.
    const DWORD needed =
        static_cast<DWORD>(offsetof(TOKEN_PRIVILEGES, Privileges) + wanted.size() * sizeof(LUID_AND_ATTRIBUTES));
    // Testing the size before the loop keeps a short buffer from causing a half-made change, and
    // guarantees that the writes to Privileges[changed] below stay inside the buffer. The length
    // is ignored when no previous state is wanted.
    if (previous && length < needed) {
        if (returned) *returned = needed;
        m_nLastError = ERROR_INSUFFICIENT_BUFFER;
        return FALSE;
    }
    // The previous state holds the privileges the call changed, as they were.
    DWORD changed = 0;
    bool allAssigned = true;
    for (const LUID_AND_ATTRIBUTES& p : wanted) {
        const bool enable = (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        // The switch applies to every privilege in the call: nothing changes, the previous count
        // comes out as 0, and the call still returns TRUE with ERROR_NOT_ALL_ASSIGNED.
        if (privilegeNotHeld) {
            allAssigned = false;
            continue;
        }
        const bool was = enabledPrivileges.count(p.Luid.LowPart) != 0;
        // A privilege already in the wanted state is not recorded, so handing the previous state
        // back undoes only what this call did. Enabling two privileges of which one was already on
        // gives a count of 1.
        if (was == enable) continue;
        if (previous) previous->Privileges[changed] = {p.Luid, was ? static_cast<DWORD>(SE_PRIVILEGE_ENABLED) : 0};
        ++changed;
        if (enable) enabledPrivileges.insert(p.Luid.LowPart);
        else enabledPrivileges.erase(p.Luid.LowPart);
    }
    if (previous) previous->PrivilegeCount = changed;
    if (returned) *returned = previous ? needed : 0;
    // Success overwrites the last error too; otherwise an older code could be mistaken for a
    // partial assignment.
    m_nLastError = allAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED;
    return TRUE;
}

// The result of Enter is ignored, so the handle is released whatever it says. The tables are tried
// in order and the first one that knows the handle ends the search; a handle unknown to all of
// them gives FALSE.
BOOL Network::CloseHandle(HANDLE handle) {
    Enter("CloseHandle");
    return m_mapTokens.erase(handle) || CloseKernelObject(handle) || CloseFile(handle) ? TRUE : FALSE;
}

// The local computer and time.

BOOL Network::GetComputerNameW(LPWSTR buf, LPDWORD size) {
    // The size is read before anything else, so it must not be null and must hold the buffer's
    // capacity in characters.
    if (DWORD e = Enter("GetComputerNameW", std::to_string(*size))) return (void)e, FALSE;
    // The capacity has to include the terminator, while the length returned on success does not.
    // For a 5-character name, a size of 5 fails and comes back as 6; a size of 6 succeeds and
    // comes back as 5.
    if (*size <= localName.size()) {
        *size = static_cast<DWORD>(localName.size() + 1);
        m_nLastError = ERROR_BUFFER_OVERFLOW;
        return FALSE;
    }
    std::memcpy(buf, localName.c_str(), WideBytes(localName));
    *size = static_cast<DWORD>(localName.size());
    return TRUE;
}

// No real time passes: the simulated clock moves on and the total slept grows by the same amount,
// even if Enter reports an error.
void Network::Sleep(DWORD milliseconds) {
    Enter("Sleep", std::to_string(milliseconds));
    sleptMilliseconds += milliseconds;
    m_nTicks += milliseconds;
}

// Host name resolution.

int Network::WSAStartup(WORD version, LPWSADATA data) {
    // The error is the return value itself, as with the real WSAStartup, and is not left for
    // WSAGetLastError.
    if (DWORD e = Enter("WSAStartup", std::to_string(version))) return static_cast<int>(e);
    if (data) *data = WSADATA{};
    // Starts are counted rather than flagged, so each successful one needs its own WSACleanup.
    // After two starts, two cleanups succeed and a third gives SOCKET_ERROR.
    ++m_nSocketStarts;
    return 0;
}

int Network::WSACleanup() {
    Enter("WSACleanup");
    if (m_nSocketStarts == 0) return SOCKET_ERROR;
    --m_nSocketStarts;
    return 0;
}

// Name resolution: a computer's name (a DNS name its computer carries whole, or else its
// first label) gives its addresses and, asked for, its name in DNS: the local computer's own
// name, a computer's DNS name as it stands, or the NetBIOS name in upper case in the office's
// domain; an address given as such stands for itself; "localhost" is the local computer's
// loopback (sim_resolution.cpp).

INT Network::GetAddrInfoW(PCWSTR node, PCWSTR, const ADDRINFOW* hints, PADDRINFOW* result) {
    *result = nullptr;
    std::wstring name = node ? node : L"";
    // Like WSAStartup, this call returns its error code directly. The result was nulled
    // beforehand, so a caller that gets an error has no list to free.
    if (DWORD e = Enter("GetAddrInfoW", Utf8(name))) return static_cast<int>(e);
    Computer* named = nullptr;
    *result = Resolve(name, hints, &named);
    // The failure is reported both ways, through WSAGetLastError and as the return value.
    if (!*result) m_nLastError = WSAHOST_NOT_FOUND;
    return *result ? 0 : WSAHOST_NOT_FOUND;
}

// Lists are found by the very pointer that GetAddrInfoW returned, so the head must be passed, not
// a later entry; any other pointer changes nothing. A list never freed here shows up in
// OpenSystemResources.
void Network::FreeAddrInfoW(PADDRINFOW info) {
    Enter("FreeAddrInfoW");
    m_mapAddressLists.erase(info);
}

// The answer of the port that an address names: the computer owning the address, the local
// computer for a loopback address; null for an address nobody owns or that drops connections.
const PortAnswer* Network::AnswerAt(const sockaddr* address, int length) {
    std::vector<unsigned char> bytes = AddressBytes(address, length);
    Computer* owner = Owner(bytes);
    if (!owner) return nullptr;
    // This is tested before the ports, so a dropping address is silent on every port, while
    // another address of the same computer can still answer.
    const auto& dropping = owner->droppingAddresses;
    if (std::find(dropping.begin(), dropping.end(), bytes) != dropping.end()) return nullptr;
    // The refusal is static because the caller gets a pointer to it, which must outlive this call.
    static const PortAnswer kRefused = PortAnswer::kRefuses;
    // A port the computer does not list refuses the connection, since the computer is there to say
    // no. That differs from the null result, which connect turns into silence.
    auto port = owner->ports.find(PortOf(address));
    return port == owner->ports.end() ? &kRefused : &port->second;
}

// Only the family is kept; type and protocol are logged and not checked.
SOCKET Network::socket(int family, int type, int protocol) {
    if (DWORD e = Enter("socket", std::to_string(family) + " " + std::to_string(type) + " " + std::to_string(protocol)))
        return (void)e, INVALID_SOCKET;
    SOCKET s = static_cast<SOCKET>(m_nNextHandle++);
    m_mapSockets[s] = std::make_unique<Socket>(Socket{family});
    return s;
}

int Network::ioctlsocket(SOCKET s, long command, u_long* argument) {
    if (DWORD e = Enter("ioctlsocket", std::to_string(command) + " " + std::to_string(argument ? *argument : 0)))
        return (void)e, SOCKET_ERROR;
    auto it = m_mapSockets.find(s);
    if (it == m_mapSockets.end()) return m_nLastError = WSAENOTSOCK, SOCKET_ERROR;
    // Other commands succeed without effect. For FIONBIO the argument must not be null; any
    // nonzero value turns non-blocking mode on, which decides how connect reports its outcome.
    if (command == static_cast<long>(FIONBIO)) it->second->nonBlocking = *argument != 0;
    return 0;
}

int Network::connect(SOCKET s, const sockaddr* address, int length) {
    // The address is decoded before Enter so that it can be logged. A bad address is still
    // reported only after the socket has been found valid.
    std::vector<unsigned char> bytes = AddressBytes(address, length);
    std::string detail = bytes.empty() ? "?" : AddressText(bytes) + " " + std::to_string(PortOf(address));
    if (DWORD e = Enter("connect", detail)) return (void)e, SOCKET_ERROR;
    auto it = m_mapSockets.find(s);
    if (it == m_mapSockets.end()) return m_nLastError = WSAENOTSOCK, SOCKET_ERROR;
    Socket& socket = *it->second;
    if (bytes.empty()) return m_nLastError = WSAEAFNOSUPPORT, SOCKET_ERROR;
    const PortAnswer* answer = AnswerAt(address, length);
    // No answer at all becomes kSilent, so an address nobody owns and one that drops connections
    // look the same to the caller.
    socket.answer = answer ? *answer : PortAnswer::kSilent;
    // A non-blocking connect gives WSAEWOULDBLOCK even when the answer is already known. The
    // caller learns it from select, and a refusal's code from getsockopt with SO_ERROR. A silent
    // socket gets no error and never becomes ready.
    if (socket.nonBlocking) {
        socket.pending = true;
        if (socket.answer == PortAnswer::kRefuses) socket.error = WSAECONNREFUSED;
        return m_nLastError = WSAEWOULDBLOCK, SOCKET_ERROR;
    }
    switch (socket.answer) {
    case PortAnswer::kAccepts: return 0;
    case PortAnswer::kRefuses: return m_nLastError = WSAECONNREFUSED, SOCKET_ERROR;
    // Only a blocking connect without an answer costs time: 21000 milliseconds are counted before
    // it fails, the same unit in which select passes its wait.
    default: Advance(21000); return m_nLastError = WSAETIMEDOUT, SOCKET_ERROR;
    }
}

// Connections under way: one that is accepted becomes writable, one that is refused fails;
// when none of them is ready the wait runs out at once and its time is counted.
int Network::select(int, fd_set* readable, fd_set* writable, fd_set* failed, const timeval* timeout) {
    // The timeout becomes whole milliseconds: 1 second and 500000 microseconds give 1500, and
    // anything under 1000 microseconds is cut to 0. No timeout at all means waiting without end.
    DWORD wait = timeout ? static_cast<DWORD>(timeout->tv_sec * 1000 + timeout->tv_usec / 1000) : INFINITE;
    if (DWORD e = Enter("select", std::to_string(wait))) return (void)e, SOCKET_ERROR;
    int ready = 0;
    // Filters a set in place down to the sockets with the wanted answer. The write position never
    // passes the read position, so no entry is overwritten before it is examined. An unknown
    // socket makes it return false, and select then fails as a whole.
    auto keep = [&](fd_set* set, PortAnswer wanted) {
        if (!set) return true;
        u_int kept = 0;
        for (u_int i = 0; i < set->fd_count; ++i) {
            auto it = m_mapSockets.find(set->fd_array[i]);
            if (it == m_mapSockets.end()) return false;
            const Socket& socket = *it->second;
            // Only a socket with a non-blocking connect under way can be ready. The pending flag
            // is left set, so asking again gives the same answer.
            if (socket.pending && socket.answer == wanted) set->fd_array[kept++] = set->fd_array[i];
        }
        set->fd_count = kept;
        ready += static_cast<int>(kept);
        return true;
    };
    // No incoming data is simulated, so nothing is ever readable. The set is emptied without
    // looking up its sockets.
    if (readable) readable->fd_count = 0;
    if (!keep(writable, PortAnswer::kAccepts) || !keep(failed, PortAnswer::kRefuses)) {
        return m_nLastError = WSAENOTSOCK, SOCKET_ERROR;
    }
    if (ready == 0) {
        if (wait == INFINITE) return m_nLastError = WSAEINVAL, SOCKET_ERROR;  // it would never end
        // For a silent connection and a 1500 millisecond timeout, the call counts 1500
        // milliseconds and returns 0, with the sets emptied.
        Advance(wait);
    }
    return ready;
}

// Gives the outcome of a non-blocking connect: 0, or WSAECONNREFUSED once connect has met a
// refusal. Any other option, or room for less than an int, is refused with WSAEINVAL.
int Network::getsockopt(SOCKET s, int level, int option, char* value, int* length) {
    if (DWORD e = Enter("getsockopt", std::to_string(level) + " " + std::to_string(option))) return (void)e, SOCKET_ERROR;
    auto it = m_mapSockets.find(s);
    if (it == m_mapSockets.end()) return m_nLastError = WSAENOTSOCK, SOCKET_ERROR;
    if (level != SOL_SOCKET || option != SO_ERROR || !length || *length < static_cast<int>(sizeof(int))) {
        return m_nLastError = WSAEINVAL, SOCKET_ERROR;
    }
    // The value is a plain char pointer that need not be aligned for an int, so the bytes are
    // copied rather than assigned.
    std::memcpy(value, &it->second->error, sizeof(int));
    *length = sizeof(int);
    return 0;
}

// Enter's result is ignored so that the socket is always released. Closing the same socket twice
// fails with WSAENOTSOCK.
int Network::closesocket(SOCKET s) {
    Enter("closesocket");
    return m_mapSockets.erase(s) ? 0 : (m_nLastError = WSAENOTSOCK, SOCKET_ERROR);
}

// Winsock and the other simulated calls share one last error, so it must be read before another
// call replaces it. Reading it does not pass through Enter and cannot fail.
int Network::WSAGetLastError() { return static_cast<int>(m_nLastError); }

// The clipboard and its memory.

BOOL Network::OpenClipboard(HWND owner) {
    if (DWORD e = Enter("OpenClipboard")) return (void)e, FALSE;
    if (interactive) return ::OpenClipboard(owner);
    // There is a single open state and no record of who holds it, so a second open fails until
    // CloseClipboard, even from the same caller.
    if (m_bClipboardOpen) return m_nLastError = ERROR_ACCESS_DENIED, FALSE;
    return m_bClipboardOpen = true, TRUE;
}

BOOL Network::EmptyClipboard() {
    if (DWORD e = Enter("EmptyClipboard")) return (void)e, FALSE;
    if (interactive) return ::EmptyClipboard();
    // The clipboard must be open before it can be emptied or filled, so OpenClipboard comes first;
    // a failed call leaves the old contents in place.
    if (!m_bClipboardOpen) return m_nLastError = ERROR_CLIPBOARD_NOT_OPEN, FALSE;
    clipboard.clear();
    clipboardFormat = 0;
    return TRUE;
}

// On success the memory passes to the clipboard and the caller must no longer free it. On failure
// it still belongs to the caller, who has to call GlobalFree.
HANDLE Network::SetClipboardData(UINT format, HANDLE data) {
    if (DWORD e = Enter("SetClipboardData", std::to_string(format))) return (void)e, nullptr;
    if (interactive) return ::SetClipboardData(format, data);
    auto it = m_mapMemory.find(static_cast<HGLOBAL>(data));
    if (!m_bClipboardOpen) return m_nLastError = ERROR_CLIPBOARD_NOT_OPEN, nullptr;
    // Memory that is still locked is refused, so each GlobalLock needs its GlobalUnlock before the
    // data is handed over.
    if (it == m_mapMemory.end() || it->second->locks > 0) return m_nLastError = ERROR_INVALID_HANDLE, nullptr;
    // This refers into the memory entry itself, so the text must be copied out before the entry is
    // erased below.
    const std::vector<char>& bytes = it->second->bytes;
    clipboardFormat = format;
    // The text takes only whole characters: 7 bytes give 3 two-byte characters and the odd byte is
    // dropped. If the data has no terminator, the string's own one ends the conversion.
    if (format == CF_UNICODETEXT) {
        std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
        std::memcpy(&text[0], bytes.data(), text.size() * sizeof(wchar_t));
        clipboard = Utf8(text.c_str());  // up to its terminator
    } else {
        // The length is bounded by the block's size, so data without a terminator is not read past
        // its end.
        clipboard.assign(bytes.data(), strnlen(bytes.data(), bytes.size()));
    }
    m_mapMemory.erase(it);  // the clipboard owns it now
    return data;
}

BOOL Network::CloseClipboard() {
    if (DWORD e = Enter("CloseClipboard")) return (void)e, FALSE;
    if (interactive) return ::CloseClipboard();
    if (!m_bClipboardOpen) return m_nLastError = ERROR_CLIPBOARD_NOT_OPEN, FALSE;
    // Closing gives up access only; the text and its format stay on the clipboard.
    m_bClipboardOpen = false;
    return TRUE;
}

HGLOBAL Network::GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (DWORD e = Enter("GlobalAlloc", std::to_string(flags) + " " + std::to_string(bytes))) return (void)e, nullptr;
    if (interactive) return ::GlobalAlloc(flags, bytes);
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(m_nNextHandle++);
    m_mapMemory[memory] = std::make_unique<Memory>();
    // The simulated block is zeroed whatever the flags say; they matter only to the real call.
    m_mapMemory[memory]->bytes.assign(bytes, '\0');
    return memory;
}

// Locks are counted, and the pointer leads straight into the block's bytes. It stays valid until
// the block is freed or given to the clipboard.
LPVOID Network::GlobalLock(HGLOBAL memory) {
    if (DWORD e = Enter("GlobalLock")) return (void)e, nullptr;
    if (interactive) return ::GlobalLock(memory);
    auto it = m_mapMemory.find(memory);
    if (it == m_mapMemory.end()) return m_nLastError = ERROR_INVALID_HANDLE, nullptr;
    ++it->second->locks;
    return it->second->bytes.data();
}

// FALSE has two meanings, told apart by the last error. After two locks, the first unlock returns
// TRUE, the second FALSE with NO_ERROR because nothing is locked any more, and a third FALSE with
// ERROR_NOT_LOCKED.
BOOL Network::GlobalUnlock(HGLOBAL memory) {
    if (DWORD e = Enter("GlobalUnlock")) return (void)e, FALSE;
    if (interactive) return ::GlobalUnlock(memory);
    auto it = m_mapMemory.find(memory);
    if (it == m_mapMemory.end() || it->second->locks == 0) return m_nLastError = ERROR_NOT_LOCKED, FALSE;
    m_nLastError = NO_ERROR;
    return --it->second->locks > 0;
}

HGLOBAL Network::GlobalFree(HGLOBAL memory) {
    Enter("GlobalFree");
    if (interactive) return ::GlobalFree(memory);
    // Success is null and failure is the handle itself. Memory already taken by SetClipboardData
    // is no longer in the table, so freeing it again fails.
    return m_mapMemory.erase(memory) ? nullptr : (m_nLastError = ERROR_INVALID_HANDLE, memory);
}

// Files. The ANSI calls take names of fewer than MAX_PATH characters.

namespace {

// The size leaves out the terminator: with MAX_PATH at 260, a path of 259 characters passes and
// one of 260 does not.
bool TooLong(const std::string& path) { return path.size() >= MAX_PATH; }

// A file without an entry of its own counts as an ordinary archive file, so erasing an entry
// resets the file to that default.
DWORD AttributesOf(const std::map<std::string, DWORD>& attributes, const std::string& path) {
    auto it = attributes.find(path);
    return it == attributes.end() ? FILE_ATTRIBUTE_ARCHIVE : it->second;
}

// Gives the entry of `from` (if any) to `to`, whose own entry goes.
template <class Map>
void Carry(Map& map, const std::string& from, const std::string& to) {
    // The value is moved out and its entry erased before the new one is written. In this order the
    // entry survives even when both names are the same.
    auto it = map.find(from);
    if (it == map.end()) {
        map.erase(to);
        return;
    }
    auto value = std::move(it->second);
    map.erase(it);
    map[to] = std::move(value);
}

}  // namespace

// In simulated mode only name, access and disposition count; sharing, security, flags and template
// serve the real call. The simulated checks all come before the first change, so a refused call
// leaves the files as they were.
HANDLE Network::CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                            DWORD flags, HANDLE templateFile) {
    std::string path = name ? name : "";
    if (DWORD e = Enter("CreateFileA", path + " " + std::to_string(access) + " " + std::to_string(disposition)))
        return (void)e, INVALID_HANDLE_VALUE;
    HANDLE file;
    if (interactive) {
        file = ::CreateFileA(name, access, share, security, disposition, flags, templateFile);
        if (file == INVALID_HANDLE_VALUE) return m_nLastError = ::GetLastError(), file;
    } else {
        if (TooLong(path)) return m_nLastError = ERROR_FILENAME_EXCED_RANGE, INVALID_HANDLE_VALUE;
        bool exists = files.count(path) > 0;
        switch (disposition) {
        case CREATE_NEW:
            if (exists) return m_nLastError = ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE;
            break;
        case CREATE_ALWAYS: break;
        case OPEN_EXISTING:
        case TRUNCATE_EXISTING:
            if (!exists) return m_nLastError = ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE;
            break;
        // Other dispositions, such as OPEN_ALWAYS, are not simulated and are refused.
        default: return m_nLastError = ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE;
        }
        // Only GENERIC_WRITE makes a simulated handle writable. WriteFile and FlushFileBuffers
        // later rely on the set filled from this.
        bool writes = (access & GENERIC_WRITE) != 0;
        if (exists && writes && (AttributesOf(fileAttributes, path) & FILE_ATTRIBUTE_READONLY)) {
            return m_nLastError = ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE;
        }
        // A new file must not inherit attributes or security left over under the same name.
        if (!exists) {
            fileAttributes.erase(path);
            fileSecurity.erase(path);
        }
        // The index creates a missing file and the clear empties an existing one, so only
        // OPEN_EXISTING keeps the contents.
        if (disposition != OPEN_EXISTING) files[path].clear();
        file = reinterpret_cast<HANDLE>(m_nNextHandle++);
        if (writes) m_setWritableFiles.insert(file);
    }
    // Real handles are recorded as well, because WriteFile, FlushFileBuffers and CloseFile accept
    // only handles found in this map. The path kept here also lets moves and deletions see that a
    // file is open.
    m_mapOpenFiles[file] = path;
    return file;
}

BOOL Network::WriteFile(HANDLE file, LPCVOID data, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped) {
    // Set first, so that every early failure reports 0 bytes written.
    if (written) *written = 0;
    if (DWORD e = Enter("WriteFile", std::to_string(bytes))) return (void)e, FALSE;
    auto it = m_mapOpenFiles.find(file);
    if (it == m_mapOpenFiles.end()) return m_nLastError = ERROR_INVALID_HANDLE, FALSE;
    if (interactive) {
        BOOL done = ::WriteFile(file, data, bytes, written, overlapped);
        if (!done) m_nLastError = ::GetLastError();
        return done;
    }
    if (!m_setWritableFiles.count(file)) return m_nLastError = ERROR_ACCESS_DENIED, FALSE;
    // A negative diskFree means unlimited space. With 10 bytes free, a write of 16 stores 10,
    // leaves 0 free, reports 10 written and fails with ERROR_DISK_FULL, so a failed write can
    // still have changed the file.
    DWORD fits = diskFree < 0 ? bytes : static_cast<DWORD>(std::min<long long>(bytes, diskFree));
    files[it->second].append(static_cast<const char*>(data), fits);
    if (diskFree >= 0) diskFree -= fits;
    if (written) *written = fits;
    return fits == bytes ? TRUE : (m_nLastError = ERROR_DISK_FULL, FALSE);
}

BOOL Network::FlushFileBuffers(HANDLE file) {
    if (DWORD e = Enter("FlushFileBuffers")) return (void)e, FALSE;
    if (!m_mapOpenFiles.count(file)) return m_nLastError = ERROR_INVALID_HANDLE, FALSE;
    if (interactive) {
        BOOL flushed = ::FlushFileBuffers(file);
        if (!flushed) m_nLastError = ::GetLastError();
        return flushed;
    }
    // Only a handle that may write has buffers to flush.
    return m_setWritableFiles.count(file) ? TRUE : (m_nLastError = ERROR_ACCESS_DENIED, FALSE);
}

// Tells CloseHandle whether the handle was a file: false leaves everything alone. Once the last
// handle to a path is gone, the simulated move, replace and delete no longer see it as open.
bool Network::CloseFile(HANDLE handle) {
    auto it = m_mapOpenFiles.find(handle);
    if (it == m_mapOpenFiles.end()) return false;
    if (interactive) ::CloseHandle(handle);
    m_mapOpenFiles.erase(it);
    m_setWritableFiles.erase(handle);
    return true;
}

// The failure value has every bit set, so a caller must compare with it before testing single
// attributes.
DWORD Network::GetFileAttributesA(LPCSTR name) {
    std::string path = name ? name : "";
    if (DWORD e = Enter("GetFileAttributesA", path)) return (void)e, INVALID_FILE_ATTRIBUTES;
    if (interactive) {
        DWORD attributes = ::GetFileAttributesA(name);
        if (attributes == INVALID_FILE_ATTRIBUTES) m_nLastError = ::GetLastError();
        return attributes;
    }
    if (TooLong(path)) return m_nLastError = ERROR_FILENAME_EXCED_RANGE, INVALID_FILE_ATTRIBUTES;
    if (!files.count(path)) return m_nLastError = ERROR_FILE_NOT_FOUND, INVALID_FILE_ATTRIBUTES;
    return AttributesOf(fileAttributes, path);
}

BOOL Network::SetFileAttributesA(LPCSTR name, DWORD attributes) {
    std::string path = name ? name : "";
    if (DWORD e = Enter("SetFileAttributesA", path + " " + std::to_string(attributes))) return (void)e, FALSE;
    if (interactive) {
        BOOL set = ::SetFileAttributesA(name, attributes);
        if (!set) m_nLastError = ::GetLastError();
        return set;
    }
    if (TooLong(path)) return m_nLastError = ERROR_FILENAME_EXCED_RANGE, FALSE;
    if (!files.count(path)) return m_nLastError = ERROR_FILE_NOT_FOUND, FALSE;
    // An attribute value of 0 is stored as FILE_ATTRIBUTE_NORMAL, so the file never reads back as
    // having no attributes.
    fileAttributes[path] = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return TRUE;
}

// A name of the folder, the prefix's first three characters, four hexadecimal digits and
// ".tmp", made as an empty file: the first number from `nextTemporary` on whose name no file has.
UINT Network::GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR name) {
    std::string where = folder ? folder : "", start = prefix ? prefix : "";
    if (DWORD e = Enter("GetTempFileNameA", where + "|" + start + "|" + std::to_string(unique))) return (void)e, 0;
    if (interactive) {
        UINT number = ::GetTempFileNameA(folder, prefix, unique, name);
        if (number == 0) m_nLastError = ::GetLastError();
        return number;
    }
    // At the limit of 246 characters the longest name is 246 + 1 for the backslash + 3 + 4 + 4 for
    // ".tmp" + 1 for the terminator = 259, which fits a buffer of MAX_PATH.
    if (where.size() > MAX_PATH - 14) return m_nLastError = ERROR_BUFFER_OVERFLOW, 0;
    if (!where.empty() && where.back() != '\\') where += '\\';
    auto nameOf = [&](UINT number) {
        char digits[8];
        // Only the low 16 bits are used, without leading zeros: prefix "abcd" and number 0x1F give
        // "abc1F.tmp".
        std::snprintf(digits, sizeof digits, "%X", number & 0xFFFF);
        return where + start.substr(0, 3) + digits + ".tmp";
    };
    std::string chosen;
    // A number given by the caller is used as it is, with no look at whether the file exists, and
    // comes back unmasked: 0x12345 names "2345" and returns 0x12345.
    if (unique != 0) {
        chosen = nameOf(unique);  // named, not made
    } else {
        do {
            // Zero is skipped because a return value of 0 means failure. The counter moves on past
            // taken numbers too, so the next call starts after the one chosen here.
            unique = nextTemporary++ & 0xFFFF;
        } while (unique == 0 || files.count(nameOf(unique)));
        chosen = nameOf(unique);
        files[chosen].clear();
    }
    // Copies the terminator too; the caller's buffer is not measured, so it must have room for
    // MAX_PATH characters.
    std::memcpy(name, chosen.c_str(), chosen.size() + 1);
    return unique;
}

BOOL Network::MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    std::string source = from ? from : "", target = to ? to : "";
    if (DWORD e = Enter("MoveFileExA", source + "|" + target + "|" + std::to_string(flags))) return (void)e, FALSE;
    if (interactive) {
        BOOL moved = ::MoveFileExA(from, to, flags);
        if (!moved) m_nLastError = ::GetLastError();
        return moved;
    }
    if (TooLong(source) || TooLong(target)) return m_nLastError = ERROR_FILENAME_EXCED_RANGE, FALSE;
    auto open = [&](const std::string& path) {
        return std::any_of(m_mapOpenFiles.begin(), m_mapOpenFiles.end(), [&](const auto& f) { return f.second == path; });
    };
    if (!files.count(source)) return m_nLastError = ERROR_FILE_NOT_FOUND, FALSE;
    // Any open handle on either name blocks the move, whatever sharing it was opened with.
    if (open(source) || open(target)) return m_nLastError = ERROR_SHARING_VIOLATION, FALSE;
    // Replacing needs the caller's consent through the flag and a target that is not read-only.
    // The source's own read-only attribute does not stop the move.
    if (files.count(target)) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) return m_nLastError = ERROR_ALREADY_EXISTS, FALSE;
        if (AttributesOf(fileAttributes, target) & FILE_ATTRIBUTE_READONLY) return m_nLastError = ERROR_ACCESS_DENIED, FALSE;
    }
    // The file goes with its own attributes and security; the replaced one's are gone.
    Carry(files, source, target);
    // If the source has no entry, the target's is dropped, so the moved file does not take on the
    // attributes of the one it replaced.
    Carry(fileAttributes, source, target);
    Carry(fileSecurity, source, target);
    return TRUE;
}

// The replacement's contents take the replaced file's name; the replaced file's attributes and
// security stay. Without a backup name (the only way simulated), a failure to move the
// replacement leaves the replaced file gone and the replacement under its own name, as the
// system documents.
BOOL Network::ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, LPVOID exclude,
                           LPVOID reserved) {
    std::string target = replaced ? replaced : "", source = replacement ? replacement : "";
    if (DWORD e = Enter("ReplaceFileA", target + "|" + source + "|" + (backup ? backup : "(none)") + "|" +
                                           std::to_string(flags))) {
        // This one code stands for a failure halfway and changes the files; any other nonzero
        // result leaves both as they were. Afterwards the contents exist only under the
        // replacement's name, so the caller can still move them into place.
        if (e == ERROR_UNABLE_TO_MOVE_REPLACEMENT && !backup && files.count(target) && files.count(source)) {
            // The replacement has taken the replaced file's attributes and security, then the
            // replaced file went.
            files.erase(target);
            Carry(fileAttributes, target, source);
            Carry(fileSecurity, target, source);
        }
        return FALSE;
    }
    if (interactive) {
        BOOL done = ::ReplaceFileA(replaced, replacement, backup, flags, exclude, reserved);
        if (!done) m_nLastError = ::GetLastError();
        return done;
    }
    if (backup) return m_nLastError = ERROR_CALL_NOT_IMPLEMENTED, FALSE;  // backups are not simulated
    if (TooLong(target) || TooLong(source)) return m_nLastError = ERROR_FILENAME_EXCED_RANGE, FALSE;
    auto open = [&](const std::string& path) {
        return std::any_of(m_mapOpenFiles.begin(), m_mapOpenFiles.end(), [&](const auto& f) { return f.second == path; });
    };
    if (!files.count(target) || !files.count(source)) return m_nLastError = ERROR_FILE_NOT_FOUND, FALSE;
    if (AttributesOf(fileAttributes, target) & FILE_ATTRIBUTE_READONLY) return m_nLastError = ERROR_ACCESS_DENIED, FALSE;
    // The codes tell the caller which file is in use: the replaced one gives
    // ERROR_UNABLE_TO_REMOVE_REPLACED, the replacement ERROR_SHARING_VIOLATION. In both cases
    // nothing has changed yet.
    if (open(target)) return m_nLastError = ERROR_UNABLE_TO_REMOVE_REPLACED, FALSE;
    if (open(source)) return m_nLastError = ERROR_SHARING_VIOLATION, FALSE;
    // Only the contents move. The target's attributes and security are left untouched, unlike in
    // MoveFileExA, where the source's come along.
    files[target] = std::move(files[source]);
    files.erase(source);
    fileAttributes.erase(source);
    fileSecurity.erase(source);
    return TRUE;
}

BOOL Network::DeleteFileA(LPCSTR name) {
    std::string path = name ? name : "";
    if (DWORD e = Enter("DeleteFileA", path)) return (void)e, FALSE;
    if (interactive) {
        BOOL deleted = ::DeleteFileA(name);
        if (!deleted) m_nLastError = ::GetLastError();
        return deleted;
    }
    if (TooLong(path)) return m_nLastError = ERROR_FILENAME_EXCED_RANGE, FALSE;
    // An open handle is looked for before the file itself, and the read-only attribute last; that
    // order decides which error is reported when several apply.
    bool open = std::any_of(m_mapOpenFiles.begin(), m_mapOpenFiles.end(), [&](const auto& f) { return f.second == path; });
    if (open) return m_nLastError = ERROR_SHARING_VIOLATION, FALSE;
    if (!files.count(path)) return m_nLastError = ERROR_FILE_NOT_FOUND, FALSE;
    if (AttributesOf(fileAttributes, path) & FILE_ATTRIBUTE_READONLY) return m_nLastError = ERROR_ACCESS_DENIED, FALSE;
    files.erase(path);
    // The side tables go with the file, so a later file of the same name starts from the defaults.
    fileAttributes.erase(path);
    fileSecurity.erase(path);
    return TRUE;
}

// Adds one line for each resource still held and keeps what the list already contains. Each entry
// goes away through its matching release call, and memory also when the clipboard takes it over.
void Network::OpenSystemResources(std::vector<std::string>& open) const {
    for (size_t i = 0; i < m_setResolutions.size(); ++i) open.push_back("name resolution");
    for (size_t i = 0; i < m_mapAddressLists.size(); ++i) open.push_back("address list");
    for (size_t i = 0; i < m_mapSockets.size(); ++i) open.push_back("socket");
    for (const auto& entry : m_mapMemory) open.push_back(entry.second->locks ? "locked global memory" : "global memory");
    if (m_bClipboardOpen) open.push_back("clipboard");
    for (const auto& entry : m_mapOpenFiles) open.push_back("file " + entry.second);
}

}  // namespace sim
