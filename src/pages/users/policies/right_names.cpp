/*
 * Builds the list of rights a machine offers by walking a fixed table in its order and asking the
 * machine about the privileges in it. MachineRights starts each entry with the table's display
 * name and replaces it only when the machine gives a non-empty one of its own. A privilege the
 * machine reports as unknown drops out, while another kind of failure ends the asking but not the
 * list. The lookups are calls to the machine, so ShowUserRights runs them on a worker.
 */
#include "pages/users/policies/right_names.h"

#include "framework/strings.h"
#include "seam/platform.h"

#include <cwchar>

namespace {

// The name is wide because it goes to the system as it is; the display text is narrow and is
// widened when an entry is built.
struct Right {
    const wchar_t* name;
    const char* display;
};
// The logon rights (Se...Right) and privileges (Se...Privilege) of current Windows, as the
// system's policy editor names them.
constexpr Right kRights[] = {
    {L"SeTrustedCredManAccessPrivilege", "Access Credential Manager as a trusted caller"},
    {L"SeNetworkLogonRight", "Access this computer from the network"},
    {L"SeTcbPrivilege", "Act as part of the operating system"},
    {L"SeMachineAccountPrivilege", "Add workstations to domain"},
    {L"SeIncreaseQuotaPrivilege", "Adjust memory quotas for a process"},
    {L"SeInteractiveLogonRight", "Allow log on locally"},
    {L"SeRemoteInteractiveLogonRight", "Allow log on through Remote Desktop Services"},
    {L"SeBackupPrivilege", "Back up files and directories"},
    {L"SeChangeNotifyPrivilege", "Bypass traverse checking"},
    {L"SeSystemtimePrivilege", "Change the system time"},
    {L"SeTimeZonePrivilege", "Change the time zone"},
    {L"SeCreatePagefilePrivilege", "Create a pagefile"},
    {L"SeCreateTokenPrivilege", "Create a token object"},
    {L"SeCreateGlobalPrivilege", "Create global objects"},
    {L"SeCreatePermanentPrivilege", "Create permanent shared objects"},
    {L"SeCreateSymbolicLinkPrivilege", "Create symbolic links"},
    {L"SeDebugPrivilege", "Debug programs"},
    {L"SeDenyNetworkLogonRight", "Deny access to this computer from the network"},
    {L"SeDenyBatchLogonRight", "Deny log on as a batch job"},
    {L"SeDenyServiceLogonRight", "Deny log on as a service"},
    {L"SeDenyInteractiveLogonRight", "Deny log on locally"},
    {L"SeDenyRemoteInteractiveLogonRight", "Deny log on through Remote Desktop Services"},
    {L"SeEnableDelegationPrivilege", "Enable computer and user accounts to be trusted for delegation"},
    {L"SeRemoteShutdownPrivilege", "Force shutdown from a remote system"},
    {L"SeAuditPrivilege", "Generate security audits"},
    {L"SeImpersonatePrivilege", "Impersonate a client after authentication"},
    {L"SeIncreaseWorkingSetPrivilege", "Increase a process working set"},
    {L"SeIncreaseBasePriorityPrivilege", "Increase scheduling priority"},
    {L"SeLoadDriverPrivilege", "Load and unload device drivers"},
    {L"SeLockMemoryPrivilege", "Lock pages in memory"},
    {L"SeBatchLogonRight", "Log on as a batch job"},
    {L"SeServiceLogonRight", "Log on as a service"},
    {L"SeSecurityPrivilege", "Manage auditing and security log"},
    {L"SeRelabelPrivilege", "Modify an object label"},
    {L"SeSystemEnvironmentPrivilege", "Modify firmware environment values"},
    {L"SeDelegateSessionUserImpersonatePrivilege", "Obtain an impersonation token for another user in the same session"},
    {L"SeManageVolumePrivilege", "Perform volume maintenance tasks"},
    {L"SeProfileSingleProcessPrivilege", "Profile single process"},
    {L"SeSystemProfilePrivilege", "Profile system performance"},
    {L"SeUndockPrivilege", "Remove computer from docking station"},
    {L"SeAssignPrimaryTokenPrivilege", "Replace a process level token"},
    {L"SeRestorePrivilege", "Restore files and directories"},
    {L"SeShutdownPrivilege", "Shut down the system"},
    {L"SeSyncAgentPrivilege", "Synchronize directory service data"},
    {L"SeTakeOwnershipPrivilege", "Take ownership of files or other objects"},
};

// In characters, the terminating null included.
constexpr DWORD kDisplayLength = 256;

// Tells the privileges, which can be looked up, from the logon rights by the ending of the name.
// "SeTcbPrivilege" has 14 characters, so the comparison starts at offset 5 and matches.
bool IsPrivilege(const wchar_t* name) {
    size_t n = std::wcslen(name);
    // The length is tested first, so that n - 9 cannot wrap below zero on a short name.
    return n > 9 && std::wcscmp(name + n - 9, L"Privilege") == 0;
}

}  // namespace

std::vector<CRightName> MachineRights(const std::wstring& machine) {
    std::vector<CRightName> rights;
    bool answers = true;  // the machine tells the display names of its privileges
    for (const Right& right : kRights) {
        CRightName entry{right.name, fw::Widen(right.display)};
        if (answers && IsPrivilege(right.name)) {
            wchar_t display[kDisplayLength] = {};
            // The call overwrites the length it is given, so the buffer's size is set anew for
            // each privilege.
            DWORD length = kDisplayLength, language = 0;
            // A null system name stands for the local computer.
            if (sys().LookupPrivilegeDisplayNameW(machine.empty() ? nullptr : machine.c_str(), right.name, display,
                                                  &length, &language)) {
                display[kDisplayLength - 1] = L'\0';
                // An empty answer leaves the table's name in place, so the user does not see a
                // blank entry.
                if (display[0]) entry.m_strDisplay = display;
            } else if (sys().GetLastError() == ERROR_NO_SUCH_PRIVILEGE) {
                continue;  // the machine has no such privilege
            } else {
                // One such failure stops the lookups for the rest of the table, so a machine that
                // cannot be reached costs one failed call, not one for each privilege. Names
                // already received stay.
                answers = false;
            }
        }
        rights.push_back(entry);
    }
    return rights;
}
