// The user rights and privileges of Windows, as a machine names them.
#pragma once
#include "seam/win32.h"

#include <string>
#include <vector>

// A right or privilege the machine has.
struct CRightName {
    std::wstring m_strName;    // as the system knows it ("SeBackupPrivilege")
    std::wstring m_strDisplay;  // what the user reads ("Back up files and directories")
};

// Every logon right and privilege of current Windows that the machine has. The privileges'
// display names are the machine's own (LookupPrivilegeDisplayNameW) where it answers; a
// privilege it does not know is left out. The logon rights, which have no display name, and
// every right of a machine that does not answer take the names of our own table.
std::vector<CRightName> MachineRights(const std::wstring& machine);
