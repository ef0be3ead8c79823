// The read behind the Information page: each section of a machine's facts as plain data, made
// on any thread.
#pragma once
#include "pages/read_outcome.h"

#include <string>
#include <vector>

struct InfoRead {
    bool m_bServerInfo = false;  // the machine told its type and version
    DWORD m_dwType = 0;
    DWORD m_dwMajor = 0;
    DWORD m_dwMinor = 0;
    bool m_bAddress = false;       // its DNS name and first IPv4 address were found
    std::wstring m_strHostName;
    std::string m_strAddress;
    DWORD m_dwServerInfoError = 0;  // why the type and version could not be read; 0 when they were
    bool m_bUsersRead = false;     // the logged-on users were read, and some listed
    std::vector<std::wstring> m_vecUsers;  // "DOMAIN\user"
    DWORD m_dwUsersError = 0;      // why they could not be read
    bool m_bDrivesRead = false;
    std::vector<std::wstring> m_vecDrives;  // "C:"
    DWORD m_dwDrivesError = 0;     // why they could not be read
    ReadOutcome m_outcome;         // counts the sections read
};

// The sections of `machine` in their order: its type and version, its name and address, and
// where the machine may be Windows NT its logged-on users and drives.
InfoRead ReadInfo(const std::wstring& machine);

// The first address of a host: each of its bytes as "%d." with the last dot dropped.
std::string AddressText(const unsigned char* bytes, int length);
