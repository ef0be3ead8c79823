// The one seam through which the program reads or changes a machine and talks to the user.
// Every function keeps the Win32 name, arguments and results it stands for. The default
// implementation (win32_platform.cpp) calls Win32; tests and the lab program install a
// simulated network behind the same interface.
#pragma once
#include "seam/management.h"
#include "seam/name_resolution.h"
#include "seam/win32.h"

namespace platform {

class Platform {
public:
    virtual ~Platform() = default;

    // Network management (NETAPI32).
    virtual NET_API_STATUS NetServerGetInfo(LPWSTR server, DWORD level, LPBYTE* buf) = 0;
    virtual NET_API_STATUS NetWkstaUserEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax,
                                            LPDWORD read, LPDWORD total, LPDWORD resume) = 0;
    virtual NET_API_STATUS NetServerDiskEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax,
                                             LPDWORD read, LPDWORD total, LPDWORD resume) = 0;
    virtual NET_API_STATUS NetQueryDisplayInformation(LPCWSTR server, DWORD level, DWORD index,
                                                      DWORD entries, DWORD prefmax, LPDWORD returned,
                                                      PVOID* buf) = 0;
    virtual NET_API_STATUS NetGroupGetUsers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf,
                                            DWORD prefmax, LPDWORD read, LPDWORD total,
                                            PDWORD_PTR resume) = 0;
    virtual NET_API_STATUS NetLocalGroupEnum(LPCWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax,
                                             LPDWORD read, LPDWORD total, PDWORD_PTR resume) = 0;
    virtual NET_API_STATUS NetLocalGroupGetMembers(LPCWSTR server, LPCWSTR group, DWORD level,
                                                   LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                                   LPDWORD total, PDWORD_PTR resume) = 0;
    virtual NET_API_STATUS NetShareEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax,
                                        LPDWORD read, LPDWORD total, LPDWORD resume) = 0;
    virtual NET_API_STATUS NetShareGetInfo(LPWSTR server, LPWSTR share, DWORD level, LPBYTE* buf) = 0;
    virtual NET_API_STATUS NetShareDel(LPWSTR server, LPWSTR share, DWORD reserved) = 0;
    virtual NET_API_STATUS NetShareAdd(LPWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) = 0;
    virtual NET_API_STATUS NetShareSetInfo(LPWSTR server, LPWSTR share, DWORD level, LPBYTE buf,
                                           LPDWORD parmErr) = 0;
    virtual NET_API_STATUS NetConnectionEnum(LPWSTR server, LPWSTR qualifier, DWORD level, LPBYTE* buf,
                                             DWORD prefmax, LPDWORD read, LPDWORD total,
                                             LPDWORD resume) = 0;
    virtual NET_API_STATUS NetFileEnum(LPWSTR server, LPWSTR basepath, LPWSTR user, DWORD level,
                                       LPBYTE* buf, DWORD prefmax, LPDWORD read, LPDWORD total,
                                       PDWORD_PTR resume) = 0;
    virtual NET_API_STATUS NetFileClose(LPWSTR server, DWORD fileId) = 0;
    virtual NET_API_STATUS NetSessionDel(LPWSTR server, LPWSTR client, LPWSTR user) = 0;
    virtual NET_API_STATUS NetApiBufferFree(LPVOID buf) = 0;
    virtual NET_API_STATUS NetApiBufferSize(LPVOID buf, LPDWORD bytes) = 0;

    // Network management: user and group accounts.
    virtual NET_API_STATUS NetUserAdd(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) = 0;
    virtual NET_API_STATUS NetUserDel(LPCWSTR server, LPCWSTR user) = 0;
    virtual NET_API_STATUS NetUserGetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buf) = 0;
    virtual NET_API_STATUS NetUserSetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE buf,
                                          LPDWORD parmErr) = 0;
    virtual NET_API_STATUS NetUserEnum(LPCWSTR server, DWORD level, DWORD filter, LPBYTE* buf, DWORD prefmax,
                                       LPDWORD read, LPDWORD total, LPDWORD resume) = 0;
    virtual NET_API_STATUS NetUserGetGroups(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buf,
                                            DWORD prefmax, LPDWORD read, LPDWORD total) = 0;
    virtual NET_API_STATUS NetUserGetLocalGroups(LPCWSTR server, LPCWSTR user, DWORD level, DWORD flags,
                                                 LPBYTE* buf, DWORD prefmax, LPDWORD read, LPDWORD total) = 0;
    virtual NET_API_STATUS NetGroupAdd(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) = 0;
    virtual NET_API_STATUS NetGroupDel(LPCWSTR server, LPCWSTR group) = 0;
    virtual NET_API_STATUS NetGroupGetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf) = 0;
    virtual NET_API_STATUS NetGroupSetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                           LPDWORD parmErr) = 0;
    virtual NET_API_STATUS NetGroupAddUser(LPCWSTR server, LPCWSTR group, LPCWSTR user) = 0;
    virtual NET_API_STATUS NetGroupDelUser(LPCWSTR server, LPCWSTR group, LPCWSTR user) = 0;
    virtual NET_API_STATUS NetLocalGroupAdd(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) = 0;
    virtual NET_API_STATUS NetLocalGroupDel(LPCWSTR server, LPCWSTR group) = 0;
    virtual NET_API_STATUS NetLocalGroupGetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf) = 0;
    virtual NET_API_STATUS NetLocalGroupSetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                                LPDWORD parmErr) = 0;
    virtual NET_API_STATUS NetLocalGroupAddMembers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                                   DWORD count) = 0;
    virtual NET_API_STATUS NetLocalGroupDelMembers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                                   DWORD count) = 0;
    virtual NET_API_STATUS NetUserModalsGet(LPCWSTR server, DWORD level, LPBYTE* buf) = 0;
    virtual NET_API_STATUS NetUserModalsSet(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) = 0;

    // Network browsing and connection dialogs (MPR), wide: the names of the network's
    // containers and computers pass as it gives them.
    virtual DWORD WNetOpenEnumW(DWORD scope, DWORD type, DWORD usage, LPNETRESOURCEW res,
                                LPHANDLE enumHandle) = 0;
    virtual DWORD WNetEnumResourceW(HANDLE enumHandle, LPDWORD count, LPVOID buf, LPDWORD size) = 0;
    virtual DWORD WNetCloseEnum(HANDLE enumHandle) = 0;
    virtual DWORD WNetConnectionDialog1W(LPCONNECTDLGSTRUCTW dlg) = 0;
    virtual DWORD WNetConnectionDialog(HWND owner, DWORD type) = 0;
    virtual DWORD WNetDisconnectDialog(HWND owner, DWORD type) = 0;
    // A session with a machine under another account (its IPC$), and its end.
    virtual DWORD WNetAddConnection2W(LPNETRESOURCEW resource, LPCWSTR password, LPCWSTR user, DWORD flags) = 0;
    virtual DWORD WNetCancelConnection2W(LPCWSTR name, DWORD flags, BOOL force) = 0;

    // Run-time libraries (the share-management dialog).
    virtual HMODULE LoadLibraryA(LPCSTR name) = 0;
    virtual FARPROC GetProcAddress(HMODULE module, LPCSTR name) = 0;
    virtual BOOL FreeLibrary(HMODULE module) = 0;

    // Service control manager (ADVAPI32): the calls that a machine's or a service's name
    // passes through are the wide ones.
    virtual SC_HANDLE OpenSCManagerW(LPCWSTR machine, LPCWSTR database, DWORD access) = 0;
    virtual SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD access) = 0;
    virtual BOOL EnumServicesStatusW(SC_HANDLE manager, DWORD type, DWORD state,
                                     LPENUM_SERVICE_STATUSW buf, DWORD size, LPDWORD needed,
                                     LPDWORD returned, LPDWORD resume) = 0;
    virtual BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) = 0;
    virtual BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) = 0;
    virtual BOOL StartServiceA(SC_HANDLE service, DWORD argc, LPCSTR* argv) = 0;
    virtual BOOL DeleteService(SC_HANDLE service) = 0;
    virtual BOOL CloseServiceHandle(SC_HANDLE handle) = 0;
    // A service's configuration, its dependents and installing a service.
    virtual BOOL QueryServiceConfigW(SC_HANDLE service, LPQUERY_SERVICE_CONFIGW config, DWORD size,
                                     LPDWORD needed) = 0;
    virtual BOOL ChangeServiceConfigW(SC_HANDLE service, DWORD type, DWORD start, DWORD errorControl, LPCWSTR path,
                                      LPCWSTR group, LPDWORD tag, LPCWSTR dependencies, LPCWSTR account,
                                      LPCWSTR password, LPCWSTR display) = 0;
    virtual BOOL QueryServiceConfig2W(SC_HANDLE service, DWORD level, LPBYTE buf, DWORD size, LPDWORD needed) = 0;
    virtual BOOL ChangeServiceConfig2W(SC_HANDLE service, DWORD level, LPVOID info) = 0;
    virtual BOOL EnumDependentServicesW(SC_HANDLE service, DWORD state, LPENUM_SERVICE_STATUSW buf, DWORD size,
                                        LPDWORD needed, LPDWORD returned) = 0;
    virtual SC_HANDLE CreateServiceW(SC_HANDLE manager, LPCWSTR name, LPCWSTR display, DWORD access, DWORD type,
                                     DWORD start, DWORD errorControl, LPCWSTR path, LPCWSTR group, LPDWORD tag,
                                     LPCWSTR dependencies, LPCWSTR account, LPCWSTR password) = 0;

    // Registry and performance data (ADVAPI32).
    virtual LONG RegConnectRegistryW(LPCWSTR machine, HKEY root, PHKEY result) = 0;
    virtual LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) = 0;
    virtual LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                  LPDWORD size) = 0;
    virtual LONG RegCloseKey(HKEY key) = 0;

    // The local security authority's policy (ADVAPI32).
    virtual NTSTATUS LsaOpenPolicy(PLSA_UNICODE_STRING system, PLSA_OBJECT_ATTRIBUTES attributes, ACCESS_MASK access,
                                   PLSA_HANDLE policy) = 0;
    virtual NTSTATUS LsaClose(LSA_HANDLE handle) = 0;
    virtual NTSTATUS LsaFreeMemory(PVOID buffer) = 0;
    virtual NTSTATUS LsaQueryInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind, PVOID* buffer) = 0;
    virtual NTSTATUS LsaSetInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind, PVOID buffer) = 0;
    virtual ULONG LsaNtStatusToWinError(NTSTATUS status) = 0;
    virtual NTSTATUS LsaEnumerateAccountsWithUserRight(LSA_HANDLE policy, PLSA_UNICODE_STRING right, PVOID* buffer,
                                                       PULONG count) = 0;
    virtual NTSTATUS LsaLookupSids(LSA_HANDLE policy, ULONG count, PSID* sids, PLSA_REFERENCED_DOMAIN_LIST* domains,
                                   PLSA_TRANSLATED_NAME* names) = 0;
    virtual NTSTATUS LsaLookupNames2(LSA_HANDLE policy, ULONG flags, ULONG count, PLSA_UNICODE_STRING names,
                                     PLSA_REFERENCED_DOMAIN_LIST* domains, PLSA_TRANSLATED_SID2* sids) = 0;
    virtual NTSTATUS LsaAddAccountRights(LSA_HANDLE policy, PSID account, PLSA_UNICODE_STRING rights, ULONG count) = 0;
    virtual NTSTATUS LsaRemoveAccountRights(LSA_HANDLE policy, PSID account, BOOLEAN all, PLSA_UNICODE_STRING rights,
                                            ULONG count) = 0;
    // The display name of a privilege on a machine ("Back up files and directories").
    virtual BOOL LookupPrivilegeDisplayNameW(LPCWSTR system, LPCWSTR name, LPWSTR display, LPDWORD length,
                                             LPDWORD language) = 0;

    // Shutdown and privileges (ADVAPI32).
    virtual BOOL InitiateSystemShutdownW(LPWSTR machine, LPWSTR message, DWORD timeout, BOOL force,
                                         BOOL reboot) = 0;
    virtual BOOL AbortSystemShutdownW(LPWSTR machine) = 0;
    virtual BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) = 0;
    virtual BOOL LookupPrivilegeValueA(LPCSTR system, LPCSTR name, PLUID luid) = 0;
    virtual BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState,
                                       DWORD length, PTOKEN_PRIVILEGES previous, PDWORD returned) = 0;
    virtual BOOL CloseHandle(HANDLE handle) = 0;

    // Processes (KERNEL32).
    virtual HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) = 0;
    virtual BOOL TerminateProcess(HANDLE process, UINT exitCode) = 0;
    virtual BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                LPSECURITY_ATTRIBUTES threadAttributes, BOOL inherit, DWORD flags, LPVOID environment,
                                LPCWSTR directory, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION info) = 0;
    virtual HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) = 0;
    virtual BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) = 0;
    virtual BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) = 0;

    // A machine's management service (WMI), through our own narrow interface; as `user` with
    // `password` where both are given, else as the caller.
    virtual HRESULT ConnectManagement(LPCWSTR machine, LPCWSTR nameSpace, LPCWSTR user, LPCWSTR password,
                                      ManagementService** service) = 0;

    // Local computer, errors, time (KERNEL32).
    virtual BOOL GetComputerNameW(LPWSTR buf, LPDWORD size) = 0;
    virtual DWORD GetLastError() = 0;
    virtual void Sleep(DWORD milliseconds) = 0;
    virtual ULONGLONG GetTickCount64() = 0;
    // The system's text for an error code.
    virtual DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD id, DWORD language, LPSTR buf, DWORD size,
                                 va_list* args) = 0;

    // Name resolution (WS2_32): a computer's addresses and its name in DNS (wide, so that a
    // name the code page lacks resolves as it is).
    virtual int WSAStartup(WORD version, LPWSADATA data) = 0;
    virtual int WSACleanup() = 0;
    virtual INT GetAddrInfoW(PCWSTR node, PCWSTR service, const ADDRINFOW* hints, PADDRINFOW* result) = 0;
    virtual void FreeAddrInfoW(PADDRINFOW info) = 0;

    // Connections (WS2_32): whether a computer answers. A resolution that must be bounded is
    // GetAddrInfoW on a thread of its own (our own interface), freed with FreeAddrInfoW.
    virtual int StartResolution(PCWSTR node, const ADDRINFOW* hints, NameResolution** resolution) = 0;
    virtual SOCKET socket(int family, int type, int protocol) = 0;
    virtual int ioctlsocket(SOCKET s, long command, u_long* argument) = 0;
    virtual int connect(SOCKET s, const sockaddr* address, int length) = 0;
    virtual int select(int count, fd_set* readable, fd_set* writable, fd_set* failed, const timeval* timeout) = 0;
    virtual int getsockopt(SOCKET s, int level, int option, char* value, int* length) = 0;
    virtual int closesocket(SOCKET s) = 0;
    virtual int WSAGetLastError() = 0;

    // The clipboard and the global memory it takes (USER32, KERNEL32).
    virtual BOOL OpenClipboard(HWND owner) = 0;
    virtual BOOL EmptyClipboard() = 0;
    virtual HANDLE SetClipboardData(UINT format, HANDLE data) = 0;
    virtual BOOL CloseClipboard() = 0;
    virtual HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) = 0;
    virtual LPVOID GlobalLock(HGLOBAL memory) = 0;
    virtual BOOL GlobalUnlock(HGLOBAL memory) = 0;
    virtual HGLOBAL GlobalFree(HGLOBAL memory) = 0;

    // The common Save dialog (COMDLG32) and files (KERNEL32; CloseHandle above).
    virtual BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog) = 0;
    virtual DWORD CommDlgExtendedError() = 0;
    virtual HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE templateFile) = 0;
    virtual BOOL WriteFile(HANDLE file, LPCVOID data, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped) = 0;
    virtual BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) = 0;
    virtual BOOL DeleteFileA(LPCSTR name) = 0;
    virtual BOOL FlushFileBuffers(HANDLE file) = 0;
    virtual DWORD GetFileAttributesA(LPCSTR name) = 0;
    virtual BOOL SetFileAttributesA(LPCSTR name, DWORD attributes) = 0;
    virtual UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR name) = 0;
    virtual BOOL ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, LPVOID exclude,
                              LPVOID reserved) = 0;

    // The user: shell, beeps, message boxes, popup menus, the cursor (SHELL32, USER32).
    virtual HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir,
                                    INT show) = 0;
    virtual BOOL MessageBeep(UINT type) = 0;
    virtual BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog) = 0;
    virtual int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) = 0;
    virtual BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                const RECT* rect) = 0;
    virtual HCURSOR SetCursor(HCURSOR cursor) = 0;
};

// The platform in force: Win32 unless a simulated one was installed.
Platform& Current();

// Lets `proc` answer for `entry` of `library` where the system has no such library: the
// default platform's LoadLibraryA and GetProcAddress then hand out the stand-in. Called at
// start-up, before any call of the library.
void RegisterStandIn(const char* library, const char* entry, FARPROC proc);

// Puts another platform behind the seam for the life of this object.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform& replacement);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform* m_pPrevious;
};

}  // namespace platform

// Short access for call sites: sys().NetShareEnum(...).
inline platform::Platform& sys() { return platform::Current(); }
