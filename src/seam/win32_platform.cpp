// The default platform: every seam function calls the Win32 function of the same name.
#include "seam/platform.h"

#include "seam/late_bound.h"

#include <cderr.h>
#include <cstring>
#include <deque>

namespace platform {
namespace {

struct StandIn {
    const char* library;
    const char* entry;
    FARPROC proc;
};

// The list is built on first use, so RegisterStandIn can be called from another file's static
// initialiser without depending on the order in which files are initialised. Nothing locks it, so
// registration must not overlap with lookups on other threads.
std::deque<StandIn>& StandIns() {
    static std::deque<StandIn> standIns;
    return standIns;
}

// A stand-in's module handle is its record's address (a deque keeps it in place), which no
// loaded module can have.
HMODULE Handle(const StandIn& s) { return reinterpret_cast<HMODULE>(const_cast<StandIn*>(&s)); }

const StandIn* Find(HMODULE m) {
    for (const StandIn& s : StandIns()) {
        if (Handle(s) == m) return &s;
    }
    return nullptr;
}

class Win32Platform final : public Platform {
public:
    // The leading :: is needed here and in the methods below: without it the name would find the
    // method itself, which would call itself without end.
    NET_API_STATUS NetServerGetInfo(LPWSTR s, DWORD l, LPBYTE* b) override { return ::NetServerGetInfo(s, l, b); }
    // In the Net enumerations h carries the position from one call to the next. It starts at zero,
    // and the caller passes the same variable again while the result is ERROR_MORE_DATA. Each
    // round returns a new buffer in b, to be freed on its own.
    NET_API_STATUS NetWkstaUserEnum(LPWSTR s, DWORD l, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, LPDWORD h) override {
        return ::NetWkstaUserEnum(s, l, b, p, r, t, h);
    }
    NET_API_STATUS NetServerDiskEnum(LPWSTR s, DWORD l, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, LPDWORD h) override {
        return ::NetServerDiskEnum(s, l, b, p, r, t, h);
    }
    // There is no resume handle here: the caller goes on by passing as i the next index found in
    // the last entry it received.
    NET_API_STATUS NetQueryDisplayInformation(LPCWSTR s, DWORD l, DWORD i, DWORD e, DWORD p, LPDWORD r, PVOID* b) override {
        return ::NetQueryDisplayInformation(s, l, i, e, p, r, b);
    }
    // The resume handle is pointer-sized in this call and in some others below, but a DWORD in
    // NetUserEnum and NetShareEnum. In a 64-bit build the system writes 8 bytes through h, so a
    // cast DWORD variable would be overrun.
    NET_API_STATUS NetGroupGetUsers(LPCWSTR s, LPCWSTR g, DWORD l, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, PDWORD_PTR h) override {
        return ::NetGroupGetUsers(s, g, l, b, p, r, t, h);
    }
    NET_API_STATUS NetLocalGroupEnum(LPCWSTR s, DWORD l, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, PDWORD_PTR h) override {
        return ::NetLocalGroupEnum(s, l, b, p, r, t, h);
    }
    NET_API_STATUS NetLocalGroupGetMembers(LPCWSTR s, LPCWSTR g, DWORD l, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, PDWORD_PTR h) override {
        return ::NetLocalGroupGetMembers(s, g, l, b, p, r, t, h);
    }
    NET_API_STATUS NetShareEnum(LPWSTR s, DWORD l, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, LPDWORD h) override {
        return ::NetShareEnum(s, l, b, p, r, t, h);
    }
    NET_API_STATUS NetShareGetInfo(LPWSTR s, LPWSTR n, DWORD l, LPBYTE* b) override { return ::NetShareGetInfo(s, n, l, b); }
    NET_API_STATUS NetShareDel(LPWSTR s, LPWSTR n, DWORD r) override { return ::NetShareDel(s, n, r); }
    NET_API_STATUS NetShareAdd(LPWSTR s, DWORD l, LPBYTE b, LPDWORD e) override { return ::NetShareAdd(s, l, b, e); }
    NET_API_STATUS NetShareSetInfo(LPWSTR s, LPWSTR n, DWORD l, LPBYTE b, LPDWORD e) override {
        return ::NetShareSetInfo(s, n, l, b, e);
    }
    NET_API_STATUS NetConnectionEnum(LPWSTR s, LPWSTR q, DWORD l, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, LPDWORD h) override {
        return ::NetConnectionEnum(s, q, l, b, p, r, t, h);
    }
    NET_API_STATUS NetFileEnum(LPWSTR s, LPWSTR base, LPWSTR u, DWORD l, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, PDWORD_PTR h) override {
        return ::NetFileEnum(s, base, u, l, b, p, r, t, h);
    }
    NET_API_STATUS NetFileClose(LPWSTR s, DWORD id) override { return ::NetFileClose(s, id); }
    NET_API_STATUS NetSessionDel(LPWSTR s, LPWSTR c, LPWSTR u) override { return ::NetSessionDel(s, c, u); }
    // Takes back the buffers that the Net calls allocate and return through b. They belong to the
    // network API's allocator, so delete, GlobalFree or LsaFreeMemory would be the wrong way to
    // release them.
    NET_API_STATUS NetApiBufferFree(LPVOID b) override { return ::NetApiBufferFree(b); }
    NET_API_STATUS NetApiBufferSize(LPVOID b, LPDWORD n) override { return ::NetApiBufferSize(b, n); }

    NET_API_STATUS NetUserAdd(LPCWSTR s, DWORD l, LPBYTE b, LPDWORD e) override { return ::NetUserAdd(s, l, b, e); }
    NET_API_STATUS NetUserDel(LPCWSTR s, LPCWSTR u) override { return ::NetUserDel(s, u); }
    NET_API_STATUS NetUserGetInfo(LPCWSTR s, LPCWSTR u, DWORD l, LPBYTE* b) override { return ::NetUserGetInfo(s, u, l, b); }
    NET_API_STATUS NetUserSetInfo(LPCWSTR s, LPCWSTR u, DWORD l, LPBYTE b, LPDWORD e) override {
        return ::NetUserSetInfo(s, u, l, b, e);
    }
    NET_API_STATUS NetUserEnum(LPCWSTR s, DWORD l, DWORD f, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t, LPDWORD h) override {
        return ::NetUserEnum(s, l, f, b, p, r, t, h);
    }
    NET_API_STATUS NetUserGetGroups(LPCWSTR s, LPCWSTR u, DWORD l, LPBYTE* b, DWORD p, LPDWORD r, LPDWORD t) override {
        return ::NetUserGetGroups(s, u, l, b, p, r, t);
    }
    NET_API_STATUS NetUserGetLocalGroups(LPCWSTR s, LPCWSTR u, DWORD l, DWORD f, LPBYTE* b, DWORD p, LPDWORD r,
                                         LPDWORD t) override {
        return ::NetUserGetLocalGroups(s, u, l, f, b, p, r, t);
    }
    NET_API_STATUS NetGroupAdd(LPCWSTR s, DWORD l, LPBYTE b, LPDWORD e) override { return ::NetGroupAdd(s, l, b, e); }
    NET_API_STATUS NetGroupDel(LPCWSTR s, LPCWSTR g) override { return ::NetGroupDel(s, g); }
    NET_API_STATUS NetGroupGetInfo(LPCWSTR s, LPCWSTR g, DWORD l, LPBYTE* b) override { return ::NetGroupGetInfo(s, g, l, b); }
    NET_API_STATUS NetGroupSetInfo(LPCWSTR s, LPCWSTR g, DWORD l, LPBYTE b, LPDWORD e) override {
        return ::NetGroupSetInfo(s, g, l, b, e);
    }
    NET_API_STATUS NetGroupAddUser(LPCWSTR s, LPCWSTR g, LPCWSTR u) override { return ::NetGroupAddUser(s, g, u); }
    NET_API_STATUS NetGroupDelUser(LPCWSTR s, LPCWSTR g, LPCWSTR u) override { return ::NetGroupDelUser(s, g, u); }
    NET_API_STATUS NetLocalGroupAdd(LPCWSTR s, DWORD l, LPBYTE b, LPDWORD e) override { return ::NetLocalGroupAdd(s, l, b, e); }
    NET_API_STATUS NetLocalGroupDel(LPCWSTR s, LPCWSTR g) override { return ::NetLocalGroupDel(s, g); }
    NET_API_STATUS NetLocalGroupGetInfo(LPCWSTR s, LPCWSTR g, DWORD l, LPBYTE* b) override {
        return ::NetLocalGroupGetInfo(s, g, l, b);
    }
    NET_API_STATUS NetLocalGroupSetInfo(LPCWSTR s, LPCWSTR g, DWORD l, LPBYTE b, LPDWORD e) override {
        return ::NetLocalGroupSetInfo(s, g, l, b, e);
    }
    NET_API_STATUS NetLocalGroupAddMembers(LPCWSTR s, LPCWSTR g, DWORD l, LPBYTE b, DWORD n) override {
        return ::NetLocalGroupAddMembers(s, g, l, b, n);
    }
    NET_API_STATUS NetLocalGroupDelMembers(LPCWSTR s, LPCWSTR g, DWORD l, LPBYTE b, DWORD n) override {
        return ::NetLocalGroupDelMembers(s, g, l, b, n);
    }
    NET_API_STATUS NetUserModalsGet(LPCWSTR s, DWORD l, LPBYTE* b) override { return ::NetUserModalsGet(s, l, b); }
    NET_API_STATUS NetUserModalsSet(LPCWSTR s, DWORD l, LPBYTE b, LPDWORD e) override { return ::NetUserModalsSet(s, l, b, e); }

    // The handle stored in h is an enumeration handle: it goes to WNetEnumResourceW and is closed
    // with WNetCloseEnum, not with CloseHandle.
    DWORD WNetOpenEnumW(DWORD s, DWORD t, DWORD u, LPNETRESOURCEW r, LPHANDLE h) override { return ::WNetOpenEnumW(s, t, u, r, h); }
    DWORD WNetEnumResourceW(HANDLE h, LPDWORD c, LPVOID b, LPDWORD s) override { return ::WNetEnumResourceW(h, c, b, s); }
    DWORD WNetCloseEnum(HANDLE h) override { return ::WNetCloseEnum(h); }
    DWORD WNetConnectionDialog1W(LPCONNECTDLGSTRUCTW d) override { return ::WNetConnectionDialog1W(d); }
    DWORD WNetConnectionDialog(HWND o, DWORD t) override { return ::WNetConnectionDialog(o, t); }
    DWORD WNetDisconnectDialog(HWND o, DWORD t) override { return ::WNetDisconnectDialog(o, t); }
    DWORD WNetAddConnection2W(LPNETRESOURCEW r, LPCWSTR p, LPCWSTR u, DWORD f) override {
        return ::WNetAddConnection2W(r, p, u, f);
    }
    DWORD WNetCancelConnection2W(LPCWSTR n, DWORD f, BOOL b) override { return ::WNetCancelConnection2W(n, f, b); }

    // Where the system lacks a library that has a stand-in, the stand-in answers for it.
    // The libraries loaded by name are the system's own: they are looked for in the system
    // folder only, never in the program's or the current folder.
    HMODULE LoadLibraryA(LPCSTR name) override {
        HMODULE module = ::LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // The system's own library wins whenever it loads; the records are only a fallback. A null
        // name stops here because there is nothing to compare with the records.
        if (module || !name) return module;
        for (const StandIn& s : StandIns()) {
            // Case is ignored, as Windows does for module names, but the rest must match in full:
            // "ABC.DLL" finds a record for "abc.dll", while "abc" does not. The first match wins,
            // so a second record for the same library would not be reached.
            if (lstrcmpiA(name, s.library) == 0) return Handle(s);
        }
        return nullptr;
    }
    FARPROC GetProcAddress(HMODULE m, LPCSTR name) override {
        if (const StandIn* s = Find(m)) return name && std::strcmp(name, s->entry) == 0 ? s->proc : nullptr;
        return ::GetProcAddress(m, name);
    }
    BOOL FreeLibrary(HMODULE m) override { return Find(m) ? TRUE : ::FreeLibrary(m); }

    SC_HANDLE OpenSCManagerW(LPCWSTR m, LPCWSTR d, DWORD a) override { return ::OpenSCManagerW(m, d, a); }
    SC_HANDLE OpenServiceW(SC_HANDLE m, LPCWSTR n, DWORD a) override { return ::OpenServiceW(m, n, a); }
    // The caller owns the buffer b of z bytes. When it is too small the call fails with
    // ERROR_MORE_DATA, n tells how many more bytes are needed and h where to go on.
    BOOL EnumServicesStatusW(SC_HANDLE m, DWORD t, DWORD s, LPENUM_SERVICE_STATUSW b, DWORD z, LPDWORD n, LPDWORD r, LPDWORD h) override {
        return ::EnumServicesStatusW(m, t, s, b, z, n, r, h);
    }
    BOOL QueryServiceStatus(SC_HANDLE s, LPSERVICE_STATUS st) override { return ::QueryServiceStatus(s, st); }
    BOOL ControlService(SC_HANDLE s, DWORD c, LPSERVICE_STATUS st) override { return ::ControlService(s, c, st); }
    BOOL StartServiceA(SC_HANDLE s, DWORD c, LPCSTR* v) override { return ::StartServiceA(s, c, v); }
    BOOL DeleteService(SC_HANDLE s) override { return ::DeleteService(s); }
    // Closes handles from OpenSCManagerW as well as from OpenServiceW and CreateServiceW; these
    // are not kernel handles for CloseHandle.
    BOOL CloseServiceHandle(SC_HANDLE h) override { return ::CloseServiceHandle(h); }
    BOOL QueryServiceConfigW(SC_HANDLE s, LPQUERY_SERVICE_CONFIGW c, DWORD z, LPDWORD n) override {
        return ::QueryServiceConfigW(s, c, z, n);
    }
    // Three DWORDs and six strings stand side by side here, so two swapped arguments would still
    // compile. Check the order against the Win32 declaration after any edit.
    BOOL ChangeServiceConfigW(SC_HANDLE s, DWORD t, DWORD st, DWORD e, LPCWSTR p, LPCWSTR g, LPDWORD tag, LPCWSTR d,
                              LPCWSTR a, LPCWSTR pw, LPCWSTR dn) override {
        return ::ChangeServiceConfigW(s, t, st, e, p, g, tag, d, a, pw, dn);
    }
    BOOL QueryServiceConfig2W(SC_HANDLE s, DWORD l, LPBYTE b, DWORD z, LPDWORD n) override {
        return ::QueryServiceConfig2W(s, l, b, z, n);
    }
    BOOL ChangeServiceConfig2W(SC_HANDLE s, DWORD l, LPVOID i) override { return ::ChangeServiceConfig2W(s, l, i); }
    BOOL EnumDependentServicesW(SC_HANDLE s, DWORD st, LPENUM_SERVICE_STATUSW b, DWORD z, LPDWORD n, LPDWORD r) override {
        return ::EnumDependentServicesW(s, st, b, z, n, r);
    }
    SC_HANDLE CreateServiceW(SC_HANDLE m, LPCWSTR n, LPCWSTR dn, DWORD a, DWORD t, DWORD st, DWORD e, LPCWSTR p,
                             LPCWSTR g, LPDWORD tag, LPCWSTR d, LPCWSTR acc, LPCWSTR pw) override {
        return ::CreateServiceW(m, n, dn, a, t, st, e, p, g, tag, d, acc, pw);
    }

    // The registry functions return their error code directly, so callers test the result against
    // ERROR_SUCCESS and do not ask GetLastError.
    LONG RegConnectRegistryW(LPCWSTR m, HKEY r, PHKEY k) override { return ::RegConnectRegistryW(m, r, k); }
    LONG RegOpenKeyExA(HKEY k, LPCSTR s, DWORD o, REGSAM a, PHKEY r) override { return ::RegOpenKeyExA(k, s, o, a, r); }
    LONG RegQueryValueExA(HKEY k, LPCSTR n, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD s) override {
        return ::RegQueryValueExA(k, n, r, t, d, s);
    }
    LONG RegCloseKey(HKEY k) override { return ::RegCloseKey(k); }

    // The Lsa functions answer with an NTSTATUS, not a Win32 error. It has to pass through
    // LsaNtStatusToWinError before it can be compared with ERROR_ codes or given to FormatMessageA
    // as a system error.
    NTSTATUS LsaOpenPolicy(PLSA_UNICODE_STRING s, PLSA_OBJECT_ATTRIBUTES o, ACCESS_MASK a, PLSA_HANDLE h) override {
        return ::LsaOpenPolicy(s, o, a, h);
    }
    NTSTATUS LsaClose(LSA_HANDLE h) override { return ::LsaClose(h); }
    // Frees what the Lsa query, enumeration and lookup calls return. A lookup returns two buffers,
    // the domains in d and the names or SIDs in t, and each is freed separately.
    NTSTATUS LsaFreeMemory(PVOID b) override { return ::LsaFreeMemory(b); }
    NTSTATUS LsaQueryInformationPolicy(LSA_HANDLE h, POLICY_INFORMATION_CLASS c, PVOID* b) override {
        return ::LsaQueryInformationPolicy(h, c, b);
    }
    NTSTATUS LsaSetInformationPolicy(LSA_HANDLE h, POLICY_INFORMATION_CLASS c, PVOID b) override {
        return ::LsaSetInformationPolicy(h, c, b);
    }
    ULONG LsaNtStatusToWinError(NTSTATUS s) override { return ::LsaNtStatusToWinError(s); }
    NTSTATUS LsaEnumerateAccountsWithUserRight(LSA_HANDLE h, PLSA_UNICODE_STRING r, PVOID* b, PULONG n) override {
        return ::LsaEnumerateAccountsWithUserRight(h, r, b, n);
    }
    NTSTATUS LsaLookupSids(LSA_HANDLE h, ULONG n, PSID* s, PLSA_REFERENCED_DOMAIN_LIST* d, PLSA_TRANSLATED_NAME* t) override {
        return ::LsaLookupSids(h, n, s, d, t);
    }
    NTSTATUS LsaLookupNames2(LSA_HANDLE h, ULONG f, ULONG n, PLSA_UNICODE_STRING s, PLSA_REFERENCED_DOMAIN_LIST* d,
                             PLSA_TRANSLATED_SID2* t) override {
        return ::LsaLookupNames2(h, f, n, s, d, t);
    }
    NTSTATUS LsaAddAccountRights(LSA_HANDLE h, PSID a, PLSA_UNICODE_STRING r, ULONG n) override {
        return ::LsaAddAccountRights(h, a, r, n);
    }
    NTSTATUS LsaRemoveAccountRights(LSA_HANDLE h, PSID a, BOOLEAN all, PLSA_UNICODE_STRING r, ULONG n) override {
        return ::LsaRemoveAccountRights(h, a, all, r, n);
    }
    BOOL LookupPrivilegeDisplayNameW(LPCWSTR s, LPCWSTR n, LPWSTR d, LPDWORD l, LPDWORD lang) override {
        return ::LookupPrivilegeDisplayNameW(s, n, d, l, lang);
    }

    BOOL InitiateSystemShutdownW(LPWSTR m, LPWSTR msg, DWORD t, BOOL f, BOOL r) override {
        return ::InitiateSystemShutdownW(m, msg, t, f, r);
    }
    BOOL AbortSystemShutdownW(LPWSTR m) override { return ::AbortSystemShutdownW(m); }
    BOOL OpenProcessToken(HANDLE p, DWORD a, PHANDLE t) override { return ::OpenProcessToken(p, a, t); }
    BOOL LookupPrivilegeValueA(LPCSTR s, LPCSTR n, PLUID l) override { return ::LookupPrivilegeValueA(s, n, l); }
    // TRUE does not prove that the privileges were granted: the call also succeeds when some were
    // not, and then GetLastError gives ERROR_NOT_ALL_ASSIGNED. Callers have to read that code
    // straight afterwards.
    BOOL AdjustTokenPrivileges(HANDLE t, BOOL d, PTOKEN_PRIVILEGES n, DWORD l, PTOKEN_PRIVILEGES p, PDWORD r) override {
        return ::AdjustTokenPrivileges(t, d, n, l, p, r);
    }
    BOOL CloseHandle(HANDLE h) override { return ::CloseHandle(h); }

    HANDLE OpenProcess(DWORD a, BOOL i, DWORD id) override { return ::OpenProcess(a, i, id); }
    BOOL TerminateProcess(HANDLE p, UINT c) override { return ::TerminateProcess(p, c); }
    // The system may write into the command line c, so it must be a writable buffer and not a
    // literal. On success p holds a process and a thread handle, both for the caller to close.
    BOOL CreateProcessW(LPCWSTR a, LPWSTR c, LPSECURITY_ATTRIBUTES pa, LPSECURITY_ATTRIBUTES ta, BOOL i, DWORD f,
                        LPVOID e, LPCWSTR d, LPSTARTUPINFOW s, LPPROCESS_INFORMATION p) override {
        return ::CreateProcessW(a, c, pa, ta, i, f, e, d, s, p);
    }
    HANDLE CreateToolhelp32Snapshot(DWORD f, DWORD id) override { return ::CreateToolhelp32Snapshot(f, id); }
    // The caller must set dwSize in e before this call, or it fails.
    BOOL Process32FirstW(HANDLE s, LPPROCESSENTRY32W e) override { return ::Process32FirstW(s, e); }
    BOOL Process32NextW(HANDLE s, LPPROCESSENTRY32W e) override { return ::Process32NextW(s, e); }

    // No Win32 function has this name; ConnectWmi does the work, and its HRESULT is returned as it
    // is.
    HRESULT ConnectManagement(LPCWSTR m, LPCWSTR n, LPCWSTR u, LPCWSTR p, ManagementService** s) override {
        return ConnectWmi(m, n, u, p, s);
    }

    BOOL GetComputerNameW(LPWSTR b, LPDWORD s) override { return ::GetComputerNameW(b, s); }
    // The code belongs to the calling thread and the next system call may overwrite it, so it has
    // to be read at once. The plain forwarding methods do nothing after their system call, which
    // keeps the code intact for this one.
    DWORD GetLastError() override { return ::GetLastError(); }
    void Sleep(DWORD ms) override { ::Sleep(ms); }
    ULONGLONG GetTickCount64() override { return ::GetTickCount64(); }
    DWORD FormatMessageA(DWORD f, LPCVOID s, DWORD id, DWORD l, LPSTR b, DWORD z, va_list* a) override {
        return ::FormatMessageA(f, s, id, l, b, z, a);
    }

    int WSAStartup(WORD v, LPWSADATA d) override { return ::WSAStartup(v, d); }
    int WSACleanup() override { return ::WSACleanup(); }
    INT GetAddrInfoW(PCWSTR n, PCWSTR s, const ADDRINFOW* h, PADDRINFOW* r) override { return ::GetAddrInfoW(n, s, h, r); }
    // Releases the whole list that GetAddrInfoW returned, so it is called once with the head and
    // not for each entry.
    void FreeAddrInfoW(PADDRINFOW i) override { ::FreeAddrInfoW(i); }
    // Not a Win32 call either: the lookup is handed to StartThreadResolution with the same
    // arguments.
    int StartResolution(PCWSTR n, const ADDRINFOW* h, NameResolution** r) override { return StartThreadResolution(n, h, r); }
    SOCKET socket(int f, int t, int p) override { return ::socket(f, t, p); }
    int ioctlsocket(SOCKET s, long c, u_long* a) override { return ::ioctlsocket(s, c, a); }
    int connect(SOCKET s, const sockaddr* a, int l) override { return ::connect(s, a, l); }
    // The cast lets this compile with headers that declare the timeout as a pointer to a non-const
    // timeval. Winsock only reads the timeout, so the caller's value is not changed. It also
    // ignores n, which is there for compatibility with Berkeley sockets.
    int select(int n, fd_set* r, fd_set* w, fd_set* e, const timeval* t) override { return ::select(n, r, w, e, const_cast<timeval*>(t)); }
    int getsockopt(SOCKET s, int l, int o, char* v, int* n) override { return ::getsockopt(s, l, o, v, n); }
    int closesocket(SOCKET s) override { return ::closesocket(s); }
    int WSAGetLastError() override { return ::WSAGetLastError(); }

    // The clipboard calls go in a fixed order: open, empty, set the data, close. Emptying makes
    // the window that opened the clipboard its owner.
    BOOL OpenClipboard(HWND o) override { return ::OpenClipboard(o); }
    BOOL EmptyClipboard() override { return ::EmptyClipboard(); }
    // On success the system owns the memory d, and the caller must not free it. On a null result
    // it still belongs to the caller, who releases it with GlobalFree.
    HANDLE SetClipboardData(UINT f, HANDLE d) override { return ::SetClipboardData(f, d); }
    BOOL CloseClipboard() override { return ::CloseClipboard(); }
    HGLOBAL GlobalAlloc(UINT f, SIZE_T n) override { return ::GlobalAlloc(f, n); }
    LPVOID GlobalLock(HGLOBAL m) override { return ::GlobalLock(m); }
    // FALSE is also the normal result when the last lock is released; only a nonzero GetLastError
    // then means failure.
    BOOL GlobalUnlock(HGLOBAL m) override { return ::GlobalUnlock(m); }
    HGLOBAL GlobalFree(HGLOBAL m) override { return ::GlobalFree(m); }

    BOOL GetSaveFileNameA(LPOPENFILENAMEA d) override {
        // Bound once, at the first call, and kept for the rest of the run, a null result included:
        // a function not found then is not looked for again. The decltype takes the signature and
        // calling convention from the Windows header.
        static auto* const call = LateBound<decltype(::GetSaveFileNameA)>("comdlg32.dll", "GetSaveFileNameA");
        return call ? call(d) : FALSE;
    }
    // Without the library the dialogs failed to start, which is what the code says.
    DWORD CommDlgExtendedError() override {
        static auto* const call = LateBound<decltype(::CommDlgExtendedError)>("comdlg32.dll", "CommDlgExtendedError");
        // Zero would read as a dialog the user cancelled, and the failure would go unreported.
        return call ? call() : CDERR_INITIALIZATION;
    }
    // Failure is INVALID_HANDLE_VALUE here, not null as with OpenProcess, so a plain null test
    // does not catch it.
    HANDLE CreateFileA(LPCSTR n, DWORD a, DWORD s, LPSECURITY_ATTRIBUTES sa, DWORD d, DWORD f, HANDLE t) override {
        return ::CreateFileA(n, a, s, sa, d, f, t);
    }
    BOOL WriteFile(HANDLE h, LPCVOID d, DWORD n, LPDWORD w, LPOVERLAPPED o) override { return ::WriteFile(h, d, n, w, o); }
    BOOL MoveFileExA(LPCSTR f, LPCSTR t, DWORD fl) override { return ::MoveFileExA(f, t, fl); }
    BOOL DeleteFileA(LPCSTR n) override { return ::DeleteFileA(n); }
    BOOL FlushFileBuffers(HANDLE h) override { return ::FlushFileBuffers(h); }
    DWORD GetFileAttributesA(LPCSTR n) override { return ::GetFileAttributesA(n); }
    BOOL SetFileAttributesA(LPCSTR n, DWORD a) override { return ::SetFileAttributesA(n, a); }
    // With u zero the system picks an unused name and also creates the file, so the caller has an
    // empty file to fill or delete.
    UINT GetTempFileNameA(LPCSTR f, LPCSTR p, UINT u, LPSTR n) override { return ::GetTempFileNameA(f, p, u, n); }
    // The file to be replaced comes first and the new content second, the reverse of MoveFileExA,
    // which takes the source first.
    BOOL ReplaceFileA(LPCSTR r, LPCSTR n, LPCSTR b, DWORD f, LPVOID e, LPVOID v) override {
        return ::ReplaceFileA(r, n, b, f, e, v);
    }

    HINSTANCE ShellExecuteA(HWND o, LPCSTR v, LPCSTR f, LPCSTR p, LPCSTR d, INT s) override {
        static auto* const call = LateBound<decltype(::ShellExecuteA)>("shell32.dll", "ShellExecuteA");
        // SE_ERR_DLLNOTFOUND is 32, the highest value that still means failure, so callers that
        // test for more than 32 see that nothing was started.
        return call ? call(o, v, f, p, d, s) : reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
    }
    BOOL MessageBeep(UINT t) override { return ::MessageBeep(t); }
    BOOL GetOpenFileNameA(LPOPENFILENAMEA d) override {
        static auto* const call = LateBound<decltype(::GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
        // Without the library this looks like a cancelled dialog, until CommDlgExtendedError,
        // bound from the same library, gives the reason.
        return call ? call(d) : FALSE;
    }
    int MessageBoxW(HWND o, LPCWSTR t, LPCWSTR c, UINT f) override { return ::MessageBoxW(o, t, c, f); }
    BOOL TrackPopupMenu(HMENU m, UINT f, int x, int y, int r, HWND o, const RECT* rc) override {
        return ::TrackPopupMenu(m, f, x, y, r, o, rc);
    }
    HCURSOR SetCursor(HCURSOR c) override { return ::SetCursor(c); }
};

// Built on first use, so Current() also works while other files' static objects are still being
// set up.
Win32Platform& Win32() {
    static Win32Platform instance;
    return instance;
}

// Null means that no replacement is in place. The pointer owns nothing, and it is shared by the
// whole process, not kept per thread, so a replacement is seen by all threads.
Platform* g_current = nullptr;

}  // namespace

// Only the pointers are stored, not the text, so both strings have to live as long as the program,
// as literals do.
void RegisterStandIn(const char* library, const char* entry, FARPROC proc) {
    StandIns().push_back({library, entry, proc});
}

// Decided anew on each call. A reference kept from before a replacement goes on pointing to the
// earlier platform, so callers should ask again and not store it.
Platform& Current() { return g_current ? *g_current : Win32(); }

// The old pointer is saved before the new one is put in, so scopes can nest. The replacement is
// not copied and must outlive this object.
ScopedPlatform::ScopedPlatform(Platform& replacement) : m_pPrevious(g_current) { g_current = &replacement; }
// Scopes must end in reverse order. With A and then B in place, B has saved A: ending B restores
// A, and ending A restores null. Ended the other way round, B would put A back after A's scope was
// over.
ScopedPlatform::~ScopedPlatform() { g_current = m_pPrevious; }

}  // namespace platform
