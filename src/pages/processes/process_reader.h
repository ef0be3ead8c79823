// Reads the processes of a machine from its performance data, through its registry.
#pragma once
#include "pages/processes/perf_reader.h"
#include "platform/seam/platform.h"

#include <string>
#include <vector>

using ProcessEntry = perf::ProcessEntry;

// The local-machine and performance roots of the machine; true when both are usable.
bool ConnectRegistry(const std::string& machine, HKEY& localMachine, HKEY& performance);
std::vector<ProcessEntry> ReadProcessList(HKEY localMachine, HKEY performance);
void CloseRegistry(HKEY localMachine, HKEY performance);

// The two roots of one read: connected when made, closed when it goes.
class RegistryRoots {
public:
    explicit RegistryRoots(const std::string& machine) : open_(ConnectRegistry(machine, local_, performance_)) {}
    RegistryRoots(const RegistryRoots&) = delete;
    RegistryRoots& operator=(const RegistryRoots&) = delete;
    ~RegistryRoots() {
        if (open_) CloseRegistry(local_, performance_);
    }
    bool IsOpen() const { return open_; }
    // The local computer's own registry, not a remote connection.
    bool IsLocal() const { return local_ == HKEY_LOCAL_MACHINE; }
    std::vector<ProcessEntry> ReadProcessList() const { return ::ReadProcessList(local_, performance_); }

private:
    HKEY local_ = nullptr;
    HKEY performance_ = nullptr;
    bool open_;
};
