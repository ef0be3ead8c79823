// The local computer's processes from a process snapshot (toolhelp), named the way the
// performance data names them, for a machine whose performance data lists no processes.
#pragma once
#include "pages/processes/process_reader.h"

#include <string>
#include <vector>

// The performance data's name for a snapshot's image: the file name without its extension,
// and ".exe"; the idle process (id 0) is "Idle.exe", an empty name "unknown".
std::wstring SnapshotProcessName(const std::wstring& exeFile, DWORD id);

// The processes of a snapshot of the local computer, in the snapshot's order; false with
// the system's error code when no snapshot could be taken or walked to its end.
bool TakeProcessSnapshot(std::vector<ProcessEntry>& entries, DWORD& error);

// The snapshot's processes as far as it could be read; none when none could be taken.
std::vector<ProcessEntry> ReadProcessSnapshot();
