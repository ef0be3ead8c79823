// The read behind the Services page: the machine's Win32 services as plain data, made on any
// thread.
#pragma once
#include "pages/read_outcome.h"

#include <string>
#include <vector>

// A service as the manager gave it: its key name exactly, its display name and its state.
struct ServiceRow {
    std::wstring m_strName;
    std::wstring m_strDisplayName;
    DWORD m_dwState = 0;
};

struct ServiceRead {
    std::vector<ServiceRow> m_vecRows;
    bool m_bManagerOpened = false;  // the service control manager let itself be opened
    ReadOutcome m_outcome;
};

// Every Win32 service of `machine`, in batches of `batchBytes`.
ServiceRead ReadServices(const std::wstring& machine, DWORD batchBytes);
