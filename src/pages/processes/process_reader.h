// Reads the processes of a machine from its performance data, through its registry.
#pragma once
#include "pages/processes/perf_reader.h"
#include "seam/platform.h"

#include <string>
#include <vector>

using ProcessEntry = perf::ProcessEntry;

// A process's name as the page keeps it: the machine's UTF-16 units as they came.
inline std::wstring NameOf(const ProcessEntry& entry) { return std::wstring(entry.name.begin(), entry.name.end()); }

// The local-machine and performance roots of the machine; ERROR_SUCCESS when both are usable,
// else the error of the connection that failed.
LONG ConnectRegistry(const std::wstring& machine, HKEY& localMachine, HKEY& performance);
std::vector<ProcessEntry> ReadProcessList(HKEY localMachine, HKEY performance);
void CloseRegistry(HKEY localMachine, HKEY performance);

// The two roots of one read: connected when made, closed when it goes.
class RegistryRoots {
public:
    explicit RegistryRoots(const std::wstring& machine) : m_nError(ConnectRegistry(machine, m_hLocal, m_hPerformance)) {}
    RegistryRoots(const RegistryRoots&) = delete;
    RegistryRoots& operator=(const RegistryRoots&) = delete;
    ~RegistryRoots() {
        if (IsOpen()) CloseRegistry(m_hLocal, m_hPerformance);
    }
    bool IsOpen() const { return m_nError == ERROR_SUCCESS; }
    // Why the registry could not be connected.
    LONG Error() const { return m_nError; }
    // The local computer's own registry, not a remote connection.
    bool IsLocal() const { return m_hLocal == HKEY_LOCAL_MACHINE; }
    std::vector<ProcessEntry> ReadProcessList() const { return ::ReadProcessList(m_hLocal, m_hPerformance); }

private:
    HKEY m_hLocal = nullptr;
    HKEY m_hPerformance = nullptr;
    LONG m_nError;
};
