// The read behind the Processes page: the machine's processes as plain data, made on any thread.
#pragma once
#include "pages/processes/process_reader.h"
#include "pages/read_outcome.h"

#include <string>
#include <vector>

struct ProcessRead {
    std::vector<ProcessEntry> m_vecEntries;
    bool m_bComplete = true;  // false when memory ran out: the entries read so far, unsorted
    ReadOutcome m_outcome;
    std::wstring m_strSource;  // where the processes came from, or why neither source gave them
};

// The processes of `machine` from the source that gives them (its performance data, the
// local computer's snapshot, or its management service).
ProcessRead ReadProcesses(const std::wstring& machine);
