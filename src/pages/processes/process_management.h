// A machine's process list from the source that gives it: its performance data, the local
// computer's snapshot, or the management service (WMI's Win32_Process) of another computer
// whose performance data cannot be read (its registry refused, its counters off).
#pragma once
#include "pages/processes/process_reader.h"

#include <string>
#include <vector>

// The Win32 code behind a management service failure, where the service's own code has no
// text of the system's.
DWORD ManagementError(HRESULT hr);

// The processes of the machine ("\\NAME") in the order the service lists them; S_OK or the
// service's failure, with the processes read before it.
HRESULT ReadManagedProcesses(const std::wstring& machine, std::vector<ProcessEntry>& entries);

// A machine's processes, and where they were read from.
struct ProcessList {
    std::vector<ProcessEntry> entries;
    // The status bar's line: the source the processes were read from ("Processes of SERVER1:
    // from its performance data."), or why neither source gave them.
    std::wstring source;
    // Why no source gave them: the performance data's refusal where it had one, else the
    // management service's failure; 0 when they were read.
    DWORD error = 0;
};

// The processes of the machine from its performance data; the local computer's from its
// snapshot where its performance data holds none (Wine's); another computer's through its
// management service where its performance data cannot be read (Remote Registry stopped,
// the counters off). Bytes that fail to parse leave fewer entries, never an error.
ProcessList ReadMachineProcesses(const std::wstring& machine);
