// Ending and starting a process on a machine: on the local computer through the process
// calls, on another computer through its management service (WMI's Win32_Process).
#pragma once
#include "netapi/machine.h"
#include "seam/platform.h"

#include <string>

struct ProcessOutcome {
    // kEnded: the process had ended before it could be ended (the list is out of date).
    enum Kind { kDone, kFailed, kOtherProcess, kEnded } kind = kDone;
    DWORD error = 0;        // kFailed: the system's code (a Win32 code or an HRESULT)
    std::wstring otherName;  // kOtherProcess: the name that the id now belongs to
};

// Ends process `id` on the machine, unless the id now names a process other than
// `expectedName` (the list it was picked from is out of date).
ProcessOutcome EndProcess(const netapi::Machine& machine, int id, const std::wstring& expectedName);
// Starts `commandLine` on the machine in `folder` (empty: the machine's default); on success
// `id` is the new process's id.
ProcessOutcome StartProcess(const netapi::Machine& machine, const std::wstring& commandLine, const std::wstring& folder,
                            DWORD& id);
