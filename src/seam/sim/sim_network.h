// A simulated network behind the platform seam, for the tests and the lab program:
// providers, domains and computers, and per computer what the pages read and change. Like
// Windows it keeps every name wide: two names may differ in one full-width letter.
// Every call can be made to fail, every call is logged, and every buffer and handle it
// hands out is accounted for.
#pragma once
#include "seam/platform.h"
#include "seam/sim/perf_builder.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sim {

struct Share {
    std::wstring name;
    DWORD type = STYPE_DISKTREE;
    std::wstring remark;
    std::wstring path;
    DWORD maxUses = SHI_USES_UNLIMITED;
};

struct Connection {
    std::wstring share;
    std::wstring user;      // empty for an anonymous connection
    std::wstring computer;  // the client computer, without backslashes
};

struct OpenFile {
    DWORD id = 0;
    std::wstring path;
    std::wstring user;
    std::wstring computer;
    DWORD permissions = PERM_FILE_READ;
};

// A service's configuration as its manager keeps it.
struct ServiceConfig {
    DWORD type = SERVICE_WIN32_OWN_PROCESS;
    DWORD start = SERVICE_DEMAND_START;
    DWORD errorControl = SERVICE_ERROR_NORMAL;
    std::wstring path = L"C:\\WINNT\\System32\\services.exe";
    std::wstring group;
    std::vector<std::wstring> dependencies;  // a load-order group starts with SC_GROUP_IDENTIFIER
    std::wstring account = L"LocalSystem";
    // A fingerprint of the last password set (PasswordPrint): the password itself is never kept.
    uint64_t passwordPrint = 0;
    std::wstring description;
    bool delayedStart = false;
    DWORD resetPeriod = 0;  // seconds
    std::wstring rebootMessage;
    std::wstring command;
    std::vector<SC_ACTION> actions;
};

// The service rights every authenticated account holds by default: to read a service, not
// to control it. An operator is granted one control right more (SERVICE_STOP, say).
constexpr DWORD kServiceReadRights = SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS |
                                     SERVICE_INTERROGATE | SERVICE_USER_DEFINED_CONTROL | READ_CONTROL;

struct Service {
    std::wstring name;
    std::wstring display;
    DWORD state = SERVICE_STOPPED;
    // Refusals by request ("start", "stop", "pause", "continue", "delete"): the error code.
    std::map<std::string, DWORD> refusals;
    int stopPendingQueries = 0;  // after a stop, status queries that still report stop pending
    bool neverStops = false;     // a stop leaves it stop pending for good
    ServiceConfig config;
    // The rights the calling account holds on the service: OpenServiceW refuses any other.
    DWORD grantedAccess = SERVICE_ALL_ACCESS;
    bool markedForDeletion = false;  // deleted when its last handle closes
};

struct GroupMember {
    std::wstring name;
    SID_NAME_USE use = SidTypeUser;
};

struct Group {
    std::wstring name;
    std::vector<GroupMember> members;
    std::wstring comment;
    bool builtin = false;  // cannot be deleted or renamed
};

// A user account. Its password is never kept: only whether one was set.
struct User {
    std::wstring name;
    std::wstring fullName;
    std::wstring comment;
    DWORD flags = UF_SCRIPT | UF_NORMAL_ACCOUNT;
    bool builtin = false;  // cannot be deleted
    bool hasPassword = false;
    DWORD lastLogon = 0;        // seconds since 1970, 0 never
    DWORD passwordAge = 0;      // seconds
    DWORD acctExpires = TIMEQ_FOREVER;
};

// The password and lockout policies of a machine (user modals levels 0 and 3).
struct AccountPolicy {
    DWORD minLength = 0;
    DWORD maxAge = 42 * 86400;
    DWORD minAge = 0;
    DWORD forceLogoff = TIMEQ_FOREVER;
    DWORD history = 0;
    DWORD lockoutDuration = 1800;
    DWORD lockoutObservation = 1800;
    DWORD lockoutThreshold = 0;
};

// The audit policy: auditing on or off, and per category POLICY_AUDIT_EVENT_SUCCESS and _FAILURE.
struct AuditPolicy {
    bool on = false;
    std::vector<ULONG> options = std::vector<ULONG>(9, 0);
};

// How a computer answers a connection to one of its ports.
enum class PortAnswer { kAccepts, kRefuses, kSilent };

struct Computer {
    std::wstring name;  // without backslashes
    bool reachable = true;
    bool hasServerInfo = true;
    DWORD type = SV_TYPE_NT | SV_TYPE_WORKSTATION;
    DWORD major = 4, minor = 0;
    std::vector<std::pair<std::wstring, std::wstring>> loggedOn;  // logon domain, user
    std::vector<std::wstring> drives;
    std::vector<std::vector<unsigned char>> addresses;  // none: the name does not resolve
    DWORD resolveMilliseconds = 0;  // how long resolving its name takes
    // Addresses whose connections are never answered (no route leads there, or a firewall drops them).
    std::vector<std::vector<unsigned char>> droppingAddresses;
    std::vector<Share> shares;
    std::vector<Connection> connections;
    std::vector<OpenFile> files;
    std::vector<Group> globalGroups;
    std::vector<Group> localGroups;
    std::vector<User> users;
    AccountPolicy policy;
    AuditPolicy audit;
    // The domain its accounts belong to (its account domain): a domain controller's domain; empty,
    // the computer's own name. Its own accounts are members of its local groups by this name.
    std::wstring accountDomain;
    ACCESS_MASK lsaAccess = POLICY_ALL_ACCESS;  // the policy rights the caller holds
    // The display names of privileges where the machine speaks another language than Windows' own.
    std::map<std::string, std::string> privilegeNames;
    // The user rights and privileges ("SeBackupPrivilege") by account ("DOMAIN\\name").
    std::map<std::wstring, std::set<std::wstring>> rights;
    std::vector<Service> services;
    std::vector<perf::ProcessSample> processes;
    std::vector<uint8_t> counterTable = perf::StandardCounterTable();
    std::vector<uint8_t> perfData;  // when set, returned instead of a block built from `processes`
    DWORD reportedPerfSize = 0;     // when set, the size reported on the first ERROR_MORE_DATA
    DWORD reportedTableSize = 0;    // when set, the size reported for the counter-name table
    bool shutdownPending = false;
    bool drivesMoreData = false;  // NetServerDiskEnum answers ERROR_MORE_DATA with the drives
    // The rights the calling account holds on the service control manager: OpenSCManagerW
    // refuses any other.
    DWORD managerAccess = SC_MANAGER_ALL_ACCESS;
    bool hasConfig2 = true;         // QueryServiceConfig2W/ChangeServiceConfig2W exist (not on NT 4)
    bool hasDelayedStart = true;    // the delayed automatic start is known (Vista and later)
    // Ending and starting processes (sim_processes.cpp). `processes` are the running ones:
    // an ended process leaves them, a started one joins them with a new id. Ids 0 and 4 (the
    // idle process and the system) can never be ended.
    std::map<int, DWORD> endRefusals;  // by process id: the error that ending it meets
    DWORD startRefusal = 0;            // the error that every start meets
    int32_t nextProcessId = 5000;
    bool managementReachable = true;   // the management service answers
    // Remote Registry runs: other computers may connect to its registry (stopped, as on
    // client Windows by default, a connection fails with ERROR_BAD_NETPATH).
    bool remoteRegistry = true;
    // The calling account administers the computer. Otherwise the network management calls
    // that only administrators may make (a share's details at levels 2 and 502, adding,
    // changing and removing shares, its connections, open files and sessions) refuse it with
    // ERROR_ACCESS_DENIED; the share list at level 1 does not.
    bool callerIsAdministrator = true;
    // Ended processes that can still be opened and "ended" again, as on Wine.
    std::set<int32_t> openableEnded;
    // The ports that answer a connection: file sharing on 445 and 139; any other refuses.
    std::map<unsigned short, PortAnswer> ports = {{445, PortAnswer::kAccepts}, {139, PortAnswer::kAccepts}};
    // The accounts a session with it can be made as ("DOMAIN\user", any case, and the password).
    std::map<std::wstring, std::wstring> logons;
    // It knows none of the caller's accounts: every call that no session carries is refused
    // with access denied (a workgroup server).
    bool refusesCaller = false;
};

struct Domain {
    std::wstring name;
    std::vector<std::wstring> computers;
    DWORD displayType = RESOURCEDISPLAYTYPE_DOMAIN;
};

struct Provider {
    std::wstring name;
    std::vector<Domain> domains;
};

// A message box as it was shown; its texts in UTF-8, exactly as the wide call got them.
struct MessageBoxCall {
    std::string text;
    std::string caption;
    UINT flags;
};

struct PopupItem {
    UINT id;  // 0 for a separator
    std::string text;
    bool checked;
    bool grayed;
};

// The items of a menu as the user sees them.
std::vector<PopupItem> ReadMenu(HMENU menu);

struct Call {
    std::string name;
    std::string detail;
    bool underWaitCursor = false;  // the wait cursor was showing when the call was made
    std::string account;  // the session's account that carried a call to a computer; empty: the caller's
};

class Network final : public platform::Platform {
public:
    Network();
    ~Network() override;

    // The network.
    std::wstring localName = L"LOCALPC";
    std::vector<Provider> providers;
    // Computers by name, ignoring case as Windows does; the narrow forms take UTF-8.
    Computer& AddComputer(const std::wstring& name);
    Computer& AddComputer(const std::string& name);
    Computer* Find(const std::wstring& name);
    Computer* Find(const std::string& name);
    Computer& Local() { return *Find(localName); }

    // Faults: the next `times` calls of `call` (after `skip` successful ones) fail with `code`.
    void Fail(const std::string& call, DWORD code, int times = 1, int skip = 0);
    void FailAlways(const std::string& call, DWORD code) { Fail(call, code, -1, 0); }
    // The next call of `call` (NetUserAdd, NetGroupAdd, NetLocalGroupAdd) refuses the field
    // numbered `field` (USER_COMMENT_PARMNUM, ...): ERROR_INVALID_PARAMETER with that parm_err.
    void FailField(const std::string& call, DWORD field);
    void ClearFaults() { m_mapFaults.clear(); }
    // Entry counts that claim more entries than the buffer holds.
    int overstateCounts = 0;
    // Every text of every returned network management entry: as it is, a null pointer, the
    // empty string, or a string of 1,000 characters.
    enum class TextFault { kNone, kNull, kEmpty, kLong };
    TextFault textFault = TextFault::kNone;
    // Service enumeration that claims entries it does not write.
    bool serviceBatchesClaimUnwritten = false;
    // The enumerations that are called again and again (network browsing, services, and the
    // network management calls with a resume handle or index) answer ERROR_MORE_DATA without
    // end and claim more entries than ever come: either the resume handle never moves (each
    // batch is the first one again), or it moves for ever (the entries come round again).
    enum class Endless { kNone, kStuck, kForever };
    Endless endless = Endless::kNone;
    // When set, the network management enumerations with a resume handle hand out this many
    // entries a call, whatever length was asked for: large batches, cheap to make, as the
    // entries share their texts.
    DWORD batchEntries = 0;
    // Service configuration queries that ask for more than they were given, however much that was.
    bool configKeepsGrowing = false;
    // The fingerprint of a password as the simulated manager keeps it.
    static uint64_t PasswordPrint(const wchar_t* password);
    bool hasShareLibrary = false;
    // This computer has netmsg.dll, the network management texts (Wine has none).
    bool hasNetMessages = false;
    // The lab program: message boxes, beeps, popup menus, the shell and the connection
    // dialogs reach the real user (and are still recorded).
    bool interactive = false;
    // The program's own token: the privileges enabled in it (their values, as
    // LookupPrivilegeValueA gives them); `privilegeNotHeld`: it holds none that it is asked to enable.
    std::set<DWORD> enabledPrivileges;
    bool privilegeNotHeld = false;
    static constexpr DWORD kShutdownPrivilege = 19;  // SeShutdownPrivilege
    // Files the open-file dialog picks, in order; none left: the user cancels.
    std::deque<std::string> openFileChoices;
    // What ShareManage does when called (the lab program shows our own dialog).
    std::function<void(HWND, LPCWSTR)> onShareManage;

    // What reached the user and the machines.
    std::vector<Call> calls;
    std::vector<MessageBoxCall> messageBoxes;
    std::deque<int> answers;  // scripted message box answers; default: IDOK, IDNO for Yes/No
    std::vector<UINT> beeps;
    // The owner each of the system's network-drive dialogs was given, in order.
    std::vector<HWND> driveDialogOwners;
    std::vector<std::vector<PopupItem>> popups;
    std::deque<UINT> popupChoices;  // scripted popup choices; 0 chooses nothing
    int waitCursors = 0;
    bool waitCursorShown = false;
    DWORD sleptMilliseconds = 0;
    // Waits for connections and name resolutions: a wait for what does not come runs out at
    // once, and the time it would have taken adds up here and moves the clock (GetTickCount64),
    // as sleeping does.
    DWORD waitedMilliseconds = 0;
    // How long resolving a name that no computer has takes.
    DWORD unknownNameMilliseconds = 0;
    // The clipboard's text as the program last put it there, in UTF-8, and its format.
    std::string clipboard;
    UINT clipboardFormat = 0;
    // The names the Save dialog returns, one per call; when none is left the user cancels.
    std::deque<std::string> saveNames;
    // The file system: each file's path and contents; `diskFree` bytes are left to write
    // (negative: no limit), after which writes fail with ERROR_DISK_FULL.
    std::map<std::string, std::string> files;
    long long diskFree = -1;
    // A file's attributes (none listed: FILE_ATTRIBUTE_ARCHIVE, as a new file has) and its
    // security descriptor, as text: a move takes them along, a replace keeps the replaced
    // file's. Names of MAX_PATH characters or more are refused, as the ANSI calls refuse them.
    std::map<std::string, DWORD> fileAttributes;
    std::map<std::string, std::string> fileSecurity;
    // The number GetTempFileNameA tries next (the system starts from the time).
    UINT nextTemporary = 0x1000;
    int CallCount(const std::string& name) const;
    const Call* LastCall(const std::string& name) const;
    void ClearRecords();

    // What is still open: buffers, enumeration, service, registry and token handles,
    // libraries and socket starts. Empty when everything was released.
    std::vector<std::string> OpenResources() const;
    // The sessions made with WNetAddConnection2W: the computer's name, and the account ("DOMAIN\user").
    std::map<std::wstring, std::wstring> sessions;

    // Platform, by area and file. Calls that join a later area (services configuration,
    // accounts, processes, sockets and files) go with their area's file, or into a file of
    // their own beside it; the records behind their handles go into sim_internal.h.

    // The core (sim_core.cpp): the error the last failed call left.
    DWORD GetLastError() override;

    // Network management (sim_netapi.cpp).
    NET_API_STATUS NetServerGetInfo(LPWSTR server, DWORD level, LPBYTE* buf) override;
    NET_API_STATUS NetWkstaUserEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                    LPDWORD total, LPDWORD resume) override;
    NET_API_STATUS NetServerDiskEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                     LPDWORD total, LPDWORD resume) override;
    NET_API_STATUS NetQueryDisplayInformation(LPCWSTR server, DWORD level, DWORD index, DWORD entries, DWORD prefmax,
                                              LPDWORD returned, PVOID* buf) override;
    NET_API_STATUS NetGroupGetUsers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf, DWORD prefmax,
                                    LPDWORD read, LPDWORD total, PDWORD_PTR resume) override;
    NET_API_STATUS NetLocalGroupEnum(LPCWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                     LPDWORD total, PDWORD_PTR resume) override;
    NET_API_STATUS NetLocalGroupGetMembers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf, DWORD prefmax,
                                           LPDWORD read, LPDWORD total, PDWORD_PTR resume) override;
    NET_API_STATUS NetShareEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read, LPDWORD total,
                                LPDWORD resume) override;
    NET_API_STATUS NetShareGetInfo(LPWSTR server, LPWSTR share, DWORD level, LPBYTE* buf) override;
    NET_API_STATUS NetShareDel(LPWSTR server, LPWSTR share, DWORD reserved) override;
    NET_API_STATUS NetShareAdd(LPWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) override;
    NET_API_STATUS NetShareSetInfo(LPWSTR server, LPWSTR share, DWORD level, LPBYTE buf, LPDWORD parmErr) override;
    NET_API_STATUS NetConnectionEnum(LPWSTR server, LPWSTR qualifier, DWORD level, LPBYTE* buf, DWORD prefmax,
                                     LPDWORD read, LPDWORD total, LPDWORD resume) override;
    NET_API_STATUS NetFileEnum(LPWSTR server, LPWSTR basepath, LPWSTR user, DWORD level, LPBYTE* buf, DWORD prefmax,
                               LPDWORD read, LPDWORD total, PDWORD_PTR resume) override;
    NET_API_STATUS NetFileClose(LPWSTR server, DWORD fileId) override;
    NET_API_STATUS NetSessionDel(LPWSTR server, LPWSTR client, LPWSTR user) override;
    NET_API_STATUS NetApiBufferFree(LPVOID buf) override;
    NET_API_STATUS NetApiBufferSize(LPVOID buf, LPDWORD bytes) override;

    // Accounts: users, groups and their members, the account policies (sim_accounts.cpp).
    NET_API_STATUS NetUserAdd(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) override;
    NET_API_STATUS NetUserDel(LPCWSTR server, LPCWSTR user) override;
    NET_API_STATUS NetUserGetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buf) override;
    NET_API_STATUS NetUserSetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE buf, LPDWORD parmErr) override;
    NET_API_STATUS NetUserEnum(LPCWSTR server, DWORD level, DWORD filter, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                               LPDWORD total, LPDWORD resume) override;
    NET_API_STATUS NetUserGetGroups(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buf, DWORD prefmax,
                                    LPDWORD read, LPDWORD total) override;
    NET_API_STATUS NetUserGetLocalGroups(LPCWSTR server, LPCWSTR user, DWORD level, DWORD flags, LPBYTE* buf,
                                         DWORD prefmax, LPDWORD read, LPDWORD total) override;
    NET_API_STATUS NetGroupAdd(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) override;
    NET_API_STATUS NetGroupDel(LPCWSTR server, LPCWSTR group) override;
    NET_API_STATUS NetGroupGetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf) override;
    NET_API_STATUS NetGroupSetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf, LPDWORD parmErr) override;
    NET_API_STATUS NetGroupAddUser(LPCWSTR server, LPCWSTR group, LPCWSTR user) override;
    NET_API_STATUS NetGroupDelUser(LPCWSTR server, LPCWSTR group, LPCWSTR user) override;
    NET_API_STATUS NetLocalGroupAdd(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) override;
    NET_API_STATUS NetLocalGroupDel(LPCWSTR server, LPCWSTR group) override;
    NET_API_STATUS NetLocalGroupGetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf) override;
    NET_API_STATUS NetLocalGroupSetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                        LPDWORD parmErr) override;
    NET_API_STATUS NetLocalGroupAddMembers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                           DWORD count) override;
    NET_API_STATUS NetLocalGroupDelMembers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                           DWORD count) override;
    NET_API_STATUS NetUserModalsGet(LPCWSTR server, DWORD level, LPBYTE* buf) override;
    NET_API_STATUS NetUserModalsSet(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) override;

    // Browsing, the connection dialogs and libraries (sim_browsing.cpp).
    DWORD WNetOpenEnumW(DWORD scope, DWORD type, DWORD usage, LPNETRESOURCEW res, LPHANDLE enumHandle) override;
    DWORD WNetEnumResourceW(HANDLE enumHandle, LPDWORD count, LPVOID buf, LPDWORD size) override;
    DWORD WNetCloseEnum(HANDLE enumHandle) override;
    DWORD WNetConnectionDialog1W(LPCONNECTDLGSTRUCTW dlg) override;
    DWORD WNetConnectionDialog(HWND owner, DWORD type) override;
    DWORD WNetDisconnectDialog(HWND owner, DWORD type) override;
    DWORD WNetAddConnection2W(LPNETRESOURCEW resource, LPCWSTR password, LPCWSTR user, DWORD flags) override;
    DWORD WNetCancelConnection2W(LPCWSTR name, DWORD flags, BOOL force) override;

    HMODULE LoadLibraryA(LPCSTR name) override;
    FARPROC GetProcAddress(HMODULE module, LPCSTR name) override;
    BOOL FreeLibrary(HMODULE module) override;

    // Services (sim_services.cpp).
    SC_HANDLE OpenSCManagerW(LPCWSTR machine, LPCWSTR database, DWORD access) override;
    SC_HANDLE OpenServiceW(SC_HANDLE manager, LPCWSTR name, DWORD access) override;
    BOOL EnumServicesStatusW(SC_HANDLE manager, DWORD type, DWORD state, LPENUM_SERVICE_STATUSW buf, DWORD size,
                             LPDWORD needed, LPDWORD returned, LPDWORD resume) override;
    BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) override;
    BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) override;
    BOOL StartServiceA(SC_HANDLE service, DWORD argc, LPCSTR* argv) override;
    BOOL DeleteService(SC_HANDLE service) override;
    BOOL CloseServiceHandle(SC_HANDLE handle) override;
    // A service's configuration, its dependents and installing (sim_services_config.cpp).
    BOOL QueryServiceConfigW(SC_HANDLE service, LPQUERY_SERVICE_CONFIGW config, DWORD size, LPDWORD needed) override;
    BOOL ChangeServiceConfigW(SC_HANDLE service, DWORD type, DWORD start, DWORD errorControl, LPCWSTR path,
                              LPCWSTR group, LPDWORD tag, LPCWSTR dependencies, LPCWSTR account, LPCWSTR password,
                              LPCWSTR display) override;
    BOOL QueryServiceConfig2W(SC_HANDLE service, DWORD level, LPBYTE buf, DWORD size, LPDWORD needed) override;
    BOOL ChangeServiceConfig2W(SC_HANDLE service, DWORD level, LPVOID info) override;
    BOOL EnumDependentServicesW(SC_HANDLE service, DWORD state, LPENUM_SERVICE_STATUSW buf, DWORD size, LPDWORD needed,
                                LPDWORD returned) override;
    SC_HANDLE CreateServiceW(SC_HANDLE manager, LPCWSTR name, LPCWSTR display, DWORD access, DWORD type, DWORD start,
                             DWORD errorControl, LPCWSTR path, LPCWSTR group, LPDWORD tag, LPCWSTR dependencies,
                             LPCWSTR account, LPCWSTR password) override;

    // Registry and performance data (sim_registry.cpp).
    LONG RegConnectRegistryW(LPCWSTR machine, HKEY root, PHKEY result) override;
    LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) override;
    LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) override;
    LONG RegCloseKey(HKEY key) override;

    // The local security authority's policy: audit policy, rights and their holders (sim_lsa.cpp).
    NTSTATUS LsaOpenPolicy(PLSA_UNICODE_STRING system, PLSA_OBJECT_ATTRIBUTES attributes, ACCESS_MASK access,
                           PLSA_HANDLE policy) override;
    NTSTATUS LsaClose(LSA_HANDLE handle) override;
    NTSTATUS LsaFreeMemory(PVOID buffer) override;
    NTSTATUS LsaQueryInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind, PVOID* buffer) override;
    NTSTATUS LsaSetInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind, PVOID buffer) override;
    ULONG LsaNtStatusToWinError(NTSTATUS status) override;
    NTSTATUS LsaEnumerateAccountsWithUserRight(LSA_HANDLE policy, PLSA_UNICODE_STRING right, PVOID* buffer,
                                               PULONG count) override;
    NTSTATUS LsaLookupSids(LSA_HANDLE policy, ULONG count, PSID* sids, PLSA_REFERENCED_DOMAIN_LIST* domains,
                           PLSA_TRANSLATED_NAME* names) override;
    NTSTATUS LsaLookupNames2(LSA_HANDLE policy, ULONG flags, ULONG count, PLSA_UNICODE_STRING names,
                             PLSA_REFERENCED_DOMAIN_LIST* domains, PLSA_TRANSLATED_SID2* sids) override;
    NTSTATUS LsaAddAccountRights(LSA_HANDLE policy, PSID account, PLSA_UNICODE_STRING rights, ULONG count) override;
    NTSTATUS LsaRemoveAccountRights(LSA_HANDLE policy, PSID account, BOOLEAN all, PLSA_UNICODE_STRING rights,
                                    ULONG count) override;
    // The privileges a machine knows by its version, with their display names (sim_lsa.cpp).
    BOOL LookupPrivilegeDisplayNameW(LPCWSTR system, LPCWSTR name, LPWSTR display, LPDWORD length,
                                     LPDWORD language) override;

    // System (sim_system.cpp): shutdown, privileges, the local computer, time, name
    // resolution, connections, the clipboard and files.
    BOOL InitiateSystemShutdownW(LPWSTR machine, LPWSTR message, DWORD timeout, BOOL force, BOOL reboot) override;
    BOOL AbortSystemShutdownW(LPWSTR machine) override;
    BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) override;
    BOOL LookupPrivilegeValueA(LPCSTR system, LPCSTR name, PLUID luid) override;
    BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState, DWORD length,
                               PTOKEN_PRIVILEGES previous, PDWORD returned) override;
    BOOL CloseHandle(HANDLE handle) override;

    BOOL GetComputerNameW(LPWSTR buf, LPDWORD size) override;
    void Sleep(DWORD milliseconds) override;
    ULONGLONG GetTickCount64() override;
    // The system's texts for error codes (sim_messages.cpp).
    DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD id, DWORD language, LPSTR buf, DWORD size,
                         va_list* args) override;

    int WSAStartup(WORD version, LPWSADATA data) override;
    int WSACleanup() override;
    INT GetAddrInfoW(PCWSTR node, PCWSTR service, const ADDRINFOW* hints, PADDRINFOW* result) override;
    void FreeAddrInfoW(PADDRINFOW info) override;
    // Name resolution on a thread of its own, answered by the network's clock (sim_resolution.cpp).
    int StartResolution(PCWSTR node, const ADDRINFOW* hints, platform::NameResolution** resolution) override;
    SOCKET socket(int family, int type, int protocol) override;
    int ioctlsocket(SOCKET s, long command, u_long* argument) override;
    int connect(SOCKET s, const sockaddr* address, int length) override;
    int select(int count, fd_set* readable, fd_set* writable, fd_set* failed, const timeval* timeout) override;
    int getsockopt(SOCKET s, int level, int option, char* value, int* length) override;
    int closesocket(SOCKET s) override;
    int WSAGetLastError() override;

    BOOL OpenClipboard(HWND owner) override;
    BOOL EmptyClipboard() override;
    HANDLE SetClipboardData(UINT format, HANDLE data) override;
    BOOL CloseClipboard() override;
    HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) override;
    LPVOID GlobalLock(HGLOBAL memory) override;
    BOOL GlobalUnlock(HGLOBAL memory) override;
    HGLOBAL GlobalFree(HGLOBAL memory) override;

    HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                       DWORD flags, HANDLE templateFile) override;
    BOOL WriteFile(HANDLE file, LPCVOID data, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped) override;
    BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) override;
    BOOL DeleteFileA(LPCSTR name) override;
    BOOL FlushFileBuffers(HANDLE file) override;
    DWORD GetFileAttributesA(LPCSTR name) override;
    BOOL SetFileAttributesA(LPCSTR name, DWORD attributes) override;
    UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR name) override;
    BOOL ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, LPVOID exclude,
                      LPVOID reserved) override;

    // Processes (sim_processes.cpp).
    HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) override;
    BOOL TerminateProcess(HANDLE process, UINT exitCode) override;
    BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                        LPSECURITY_ATTRIBUTES threadAttributes, BOOL inherit, DWORD flags, LPVOID environment,
                        LPCWSTR directory, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION info) override;
    HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) override;
    BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) override;
    BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) override;
    HRESULT ConnectManagement(LPCWSTR machine, LPCWSTR nameSpace, LPCWSTR user, LPCWSTR password,
                              platform::ManagementService** service) override;

    // The user (sim_user.cpp).
    HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, INT show) override;
    BOOL MessageBeep(UINT type) override;
    BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog) override;
    BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog) override;
    DWORD CommDlgExtendedError() override;
    int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) override;
    BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) override;
    HCURSOR SetCursor(HCURSOR cursor) override;

    struct Buffer;  // a buffer handed out by a network management call

private:
    // The records behind what is handed out, each defined with its area in sim_internal.h.
    struct Fault {
        DWORD code;
        int times;
        int skip;
        DWORD field = 0;  // the parm_err it reports
    };
    struct Enumeration;
    struct ScHandle;
    struct RegKey;
    // A process, thread or snapshot handle.
    struct KernelObject {
        enum Kind { kProcess, kThread, kSnapshot } kind;
        Computer* computer;
        int32_t id;    // process and thread: the process's id
        DWORD access;  // process: the rights it was opened with
        std::vector<PROCESSENTRY32W> entries;  // snapshot: what it holds, and the next to read
        size_t next = 0;
    };
    class Management;     // a connection to a computer's management service
    class Resolution;     // a name resolution under way or ended
    struct AddressList;
    struct Socket;
    struct Memory;
    struct LsaPolicy;  // an LSA policy handle

    // The core (sim_core.cpp). Logs the call; returns the injected failure code, or 0.
    DWORD Enter(const char* name, const std::string& detail = std::string());
    // An injected failure `error` of a call with a parm_err: the field the fault names goes there.
    NET_API_STATUS FailedWithField(DWORD error, LPDWORD parmErr) const;
    // The computer a machine argument names ("\\\\NAME", NAME, a DNS name or one of its
    // addresses, as ComputerNamed finds it; empty or null: the local one); null when none answers.
    Computer* Target(LPCWSTR server);
    // Why the last Target found no computer: ERROR_INVALID_NAME for a server name
    // that holds ":" (an IPv6 address, which goes by its ipv6-literal.net form), which every
    // call refuses; otherwise `unknown`, the call's own answer for a computer it cannot reach.
    DWORD Unreached(DWORD unknown) const;
    // Network management (sim_netapi.cpp). Registers a buffer of entries handed out by a
    // call, its size that of its entries; `count` (overstated on request) goes to `read`.
    template <class B>
    void Register(std::unique_ptr<B> buffer, DWORD count, LPBYTE* out, DWORD* read);
    // Services (sim_services.cpp). The service a handle opened; null, with the error, for a
    // manager's or an unknown handle. `computer` receives the computer it is on.
    Service* ServiceAt(SC_HANDLE handle, Computer** computer = nullptr);
    // The same for a handle opened with every one of `rights`; null with ERROR_ACCESS_DENIED
    // for a handle opened without one of them (sim_services_config.cpp).
    Service* OpenedService(SC_HANDLE handle, DWORD rights, Computer** computer = nullptr);
    // True, with the error, when the service is set to refuse the request.
    bool Refuses(const Service& service, const char* request);
    // Registry and performance data (sim_registry.cpp).
    const std::vector<uint8_t>& PerfBytes(const Computer& c);
    // Batches of the network management calls (sim_internal.h). A batch holds the entries
    // at positions first to first + n - 1 of a list (positions past its end come round to
    // its start again), and the status that the call returns with it.
    struct Batch {
        size_t first = 0;
        size_t n = 0;
        NET_API_STATUS status = NERR_Success;
    };
    // The batch of a call with a resume handle (null: from the start): as BatchCount and
    // EndBatch say; claims the total.
    template <class Resume, class Size>
    Batch ResumeBatch(size_t count, DWORD prefmax, Resume* resume, DWORD* total, Size bytesOf) const;
    // The one batch of a call without a resume handle: as many entries from the start as fit
    // `prefmax` (at least one), ERROR_MORE_DATA when some are left out; claims the total.
    template <class Size>
    Batch FirstBatch(size_t count, DWORD prefmax, DWORD* total, Size bytesOf) const;
    // The batch of a member list: from the resume handle when the caller gives one, else the first.
    template <class Size>
    Batch MemberBatch(size_t count, DWORD prefmax, DWORD_PTR* resume, DWORD* total, Size bytesOf) const {
        return resume ? ResumeBatch(count, prefmax, resume, total, bytesOf) : FirstBatch(count, prefmax, total, bytesOf);
    }
    // Hands out a batch as a buffer of `Entry`, `fill(buffer, position)` making each entry
    // (its texts kept by the buffer); an empty batch hands out no buffer and succeeds.
    template <class Entry, class Fill>
    NET_API_STATUS HandOutBatch(const Batch& batch, LPBYTE* out, DWORD* read, Fill fill);
    // How many entries the next batch of a list of `count` holds from the resume position
    // `first`: as many as fit `prefmax` bytes (at least one), or `batchEntries`. Entry k of the
    // batch is entry (first + k) % count of the list: in the endless modes it comes round again.
    template <class Size>
    size_t BatchCount(size_t first, size_t count, DWORD prefmax, Size bytesOf) const;
    // After a batch of `n` entries from `first`: moves the resume handle (unless it is stuck),
    // claims the total and answers whether more follow.
    template <class Resume>
    NET_API_STATUS EndBatch(size_t first, size_t n, size_t count, Resume* resume, DWORD* total) const;
    // Processes (sim_processes.cpp).
    HANDLE NewKernelObject(std::unique_ptr<KernelObject> object);
    bool CloseKernelObject(HANDLE handle);
    void OpenProcessResources(std::vector<std::string>& open) const;
    BOOL ReadSnapshot(HANDLE snapshot, LPPROCESSENTRY32W entry, bool first);
    // Starts the command line's program on the computer; its new id.
    int32_t Start(Computer& c, const std::wstring& commandLine);
    // The sockets, address lists, memory, clipboard and files still open (sim_system.cpp).
    void OpenSystemResources(std::vector<std::string>& open) const;
    // Closes a file handle; false when the handle is no file.
    bool CloseFile(HANDLE handle);
    const PortAnswer* AnswerAt(const sockaddr* address, int length);
    // Name resolution (sim_resolution.cpp). The computer a name (no backslashes) stands for:
    // its own name or a DNS name whose first label is its name, one of its addresses as text
    // (IPv4, or IPv6 in its ipv6-literal.net form), the local computer for "localhost" and the
    // loopback addresses; null when none.
    Computer* ComputerNamed(const std::wstring& name);
    // Whether `c` takes a logon as `user` ("DOMAIN\\user", "user@domain", ".\\user") with `password`.
    bool TakesLogon(const Computer& c, LPCWSTR user, LPCWSTR password) const;
    HRESULT OpenManagement(Computer& c, LPCWSTR nameSpace, platform::ManagementService** service);
    // The computer that owns an address (4 or 16 bytes); null when none does.
    Computer* Owner(const std::vector<unsigned char>& address);
    // The addresses that resolving `name` gives: an address as text stands for itself,
    // "localhost" for the loopback addresses, a computer's name or DNS name for its addresses
    // (and `named` for the computer); none for a name nobody has.
    std::vector<std::vector<unsigned char>> AddressesOf(const std::wstring& name, Computer** named);
    // The address list GetAddrInfoW and StartResolution hand out for `name`, freed by
    // FreeAddrInfoW; null when it has no address of the family asked for. The computer it
    // names goes to `named`.
    PADDRINFOW Resolve(const std::wstring& name, const ADDRINFOW* hints, Computer** named);
    // Lets `milliseconds` pass on the clock, as time spent waiting.
    void Advance(DWORD milliseconds);
    // Accounts (sim_accounts.cpp). The names of the groups a user is in, handed out as the
    // one batch of a call without a resume handle.
    template <class Entry>
    NET_API_STATUS HandOutJoined(const std::vector<const Group*>& joined, DWORD prefmax, LPBYTE* buf, DWORD* read,
                                 DWORD* total);
    // The local security authority's policy (sim_lsa.cpp). An injected failure of an LSA
    // call, as the status the call returns.
    static NTSTATUS AsStatus(DWORD error);
    // The simulated SID of an account, made on first use; and the account of a SID ("" when unknown).
    std::vector<BYTE> SidOf(const std::wstring& account);
    std::wstring AccountOf(PSID sid) const;
    // Registers an LSA buffer that `owner` keeps alive; `data` is what the caller frees.
    template <class T>
    PVOID KeepLsa(std::shared_ptr<T> owner, PVOID data) {
        m_mapLsaBuffers[data] = std::static_pointer_cast<void>(owner);
        return data;
    }
    // The policy handles and LSA buffers still open.
    void OpenLsaResources(std::vector<std::string>& open) const;

    std::vector<std::unique_ptr<Computer>> m_vecComputers;
    std::map<std::string, std::vector<Fault>> m_mapFaults;
    std::map<const void*, std::unique_ptr<Buffer>> m_mapBuffers;
    std::map<HANDLE, std::unique_ptr<Enumeration>> m_mapEnumerations;
    std::map<SC_HANDLE, std::unique_ptr<ScHandle>> m_mapScHandles;
    std::map<HKEY, std::unique_ptr<RegKey>> m_mapKeys;
    std::map<HANDLE, DWORD> m_mapTokens;  // the token handles, with the rights they were opened with
    std::map<LSA_HANDLE, std::unique_ptr<LsaPolicy>> m_mapLsaPolicies;
    std::map<PVOID, std::shared_ptr<void>> m_mapLsaBuffers;
    std::vector<std::wstring> m_vecSidNames;  // the account of each simulated SID, by its last number
    int m_nLibraries = 0;
    int m_nSocketStarts = 0;
    int m_nPerfQueries = 0;
    std::vector<uint8_t> m_vecBuiltPerfData;  // the block built from a computer's processes
    DWORD m_nLastError = 0;
    DWORD m_nFaultField = 0;  // the parm_err of the failure Enter injected last
    std::map<HANDLE, std::unique_ptr<KernelObject>> m_mapKernelObjects;
    std::set<const Management*> m_setManagementConnections;
    std::set<const Resolution*> m_setResolutions;
    ULONGLONG m_nTicks = 7200000;  // the clock: two hours after the system started
    bool m_bInvalidName = false;   // the last target's name was one no server can have
    bool m_bRefused = false;       // the last target refuses the caller: no session carries the call
    uintptr_t m_nNextHandle = 0x1000;
    std::map<PADDRINFOW, std::unique_ptr<AddressList>> m_mapAddressLists;
    std::map<SOCKET, std::unique_ptr<Socket>> m_mapSockets;
    std::map<HGLOBAL, std::unique_ptr<Memory>> m_mapMemory;
    bool m_bClipboardOpen = false;
    std::map<HANDLE, std::string> m_mapOpenFiles;  // handle, path
    std::set<HANDLE> m_setWritableFiles;           // the open files that may be written
    DWORD m_nDialogError = 0;
};

}  // namespace sim
