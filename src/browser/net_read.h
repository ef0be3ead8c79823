// The read behind a level of the network tree: the providers, domains and workgroups, or
// computers under one resource, as plain data made on any thread.
#pragma once
#include "seam/win32.h"

#include <map>
#include <string>
#include <vector>

// An entry as the enumeration returned it.
struct NetEntry {
    std::wstring m_strRemoteName;
    DWORD m_dwDisplayType = 0;
};

struct NetRead {
    std::vector<NetEntry> m_vecEntries;
    DWORD m_nTotal = 0;  // entries the enumeration returned, those not shown included
    DWORD m_dwError = NO_ERROR;  // why the enumeration ended early; the entries before are kept
};

// What a resource to enumerate is: the remote name exactly as the tree keeps it and how it is shown.
struct NetParent {
    std::wstring m_strRemoteName;
    DWORD m_dwDisplayType = 0;
};

// The top level of the network (for no parent), or the level under `parent`.
NetRead ReadNetLevel(const NetParent* parent);

// What the tree shows of a remote name: its last part ("\\SERVER1" shows "SERVER1").
std::wstring NetText(const std::wstring& remoteName);

// The levels under the items to open again, by the remote name of the item they are under.
using NetLevels = std::map<std::wstring, NetRead>;

// Reads, under the top level's entries `top`, the level of each item on one of `paths` (the
// items to open, each by the texts of its path from the top), parents before children.
NetLevels ReadNetLevels(const std::vector<NetEntry>& top, const std::vector<std::vector<std::wstring>>& paths);
