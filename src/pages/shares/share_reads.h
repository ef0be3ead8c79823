// What the share sheet reads from a machine, as plain data: the reads run on a worker (they
// touch no window), and the sheet's pages are filled from their results on the window's thread.
#pragma once
#include "netapi/machine.h"
#include "seam/win32.h"

#include <string>
#include <vector>

// One share's information: its details (level 502) where this account may read them, else
// the summary every account may read (level 1).
struct CShareDetails {
    bool m_bDetails = false;  // the details were read
    bool m_bSummary = false;  // only the summary was read
    std::wstring m_strRemark;
    std::wstring m_strPath;  // as the machine gave it; empty with the summary
    DWORD m_nMaxUses = 0;
    DWORD m_nCurrentUses = 0;
};

// NetShareGetInfo at level 502, then at level 1 when the details are refused. Answers 0, or the
// machine's error (ERROR_INVALID_DATA for an answer without a buffer).
NET_API_STATUS ReadShareDetails(const netapi::Machine& machine, const std::wstring& share, CShareDetails& out);

// A file a connected user has open in the share.
struct COpenFileRead {
    std::wstring m_strPath;
    DWORD m_nId = 0;
    DWORD m_nPermissions = 0;
};

// A connection to the share, as the machine reported it, with its user's open files.
struct CConnectionRead {
    std::wstring m_strUser;
    std::wstring m_strNetName;
    std::vector<COpenFileRead> m_vecFiles;
    NET_API_STATUS m_nFilesStatus = 0;  // of reading the files
};

// The connections page's read: the connections, each user's open files under the share's
// path (`details`, as the sheet holds them now), then the share's information again.
struct CConnectionsRead {
    std::vector<CConnectionRead> m_vecConnections;
    NET_API_STATUS m_nListStatus = 0;   // of listing the connections
    NET_API_STATUS m_nShareStatus = 0;  // of reading the share again
    CShareDetails m_details;
};
CConnectionsRead ReadConnections(const netapi::Machine& machine, const std::wstring& share, const CShareDetails& details);
