// The read behind the Users page: the machine's global and local groups with their members, as
// plain data made on any thread.
#pragma once
#include "pages/read_outcome.h"

#include <string>
#include <vector>

// A member as the machine named it: a global group's member by its account name, a local
// group's by "DOMAIN\name" and what kind of account it is.
struct UserMemberRow {
    std::wstring m_strName;
    DWORD m_dwSidUsage = SidTypeUser;
};

struct UserGroupRow {
    std::wstring m_strName;  // exactly as the machine gave it
    bool m_bLocal = false;
    std::vector<UserMemberRow> m_vecMembers;
};

struct UserRead {
    std::vector<UserGroupRow> m_vecGroups;  // the global groups, then the local ones
    int m_nGroups = 0;                      // the groups the machine counted, at most kMaxGroups a kind
    ReadOutcome m_outcome;                  // counts the groups read
};

// The groups of `machine`, at most `maxGroups` of each kind, each followed by the read of its
// members.
UserRead ReadUsers(const std::wstring& machine, int maxGroups);
