// Reads the processes of a machine from its performance data, through its registry.
#pragma once
#include "platform/platform.h"

#include <string>
#include <vector>

struct ProcessEntry {
    std::string name;  // the instance name and ".exe", or "unknown"
    int id = 0;
};

// Growth of the performance buffer ends here (or after 100 retries): a block that needs
// more yields no entries.
constexpr DWORD kLargestPerfBuffer = 16 * 1024 * 1024;

// The local-machine and performance roots of the machine; true when both are usable.
bool ConnectRegistry(const std::string& machine, HKEY& localMachine, HKEY& performance);
std::vector<ProcessEntry> ReadProcessList(HKEY localMachine, HKEY performance);
void CloseRegistry(HKEY localMachine, HKEY performance);
