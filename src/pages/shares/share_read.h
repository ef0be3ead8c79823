// The read behind the Shares page: the machine's shares as plain data, made on any thread.
#pragma once
#include "pages/read_outcome.h"

#include <string>
#include <vector>

// A share as the machine gave it.
struct ShareRow {
    std::wstring m_strName;
    std::wstring m_strRemark;
    DWORD m_dwType = 0;
};

struct ShareRead {
    std::vector<ShareRow> m_vecRows;
    ReadOutcome m_outcome;
};

// A hidden share's name ends in "$".
bool IsHiddenShare(const std::wstring& name);

// Every share of `machine` in the batches of `batchBytes`, hidden ones only when `showHidden`.
ShareRead ReadShares(const std::wstring& machine, bool showHidden, DWORD batchBytes);
