/*
 * Gives the performance data parser its access to a machine's registry. ConnectRegistry yields two
 * roots, predefined ones for the local computer and connections for another; ReadProcessList wraps
 * them in a RegistryMachine, through which perf::ReadProcesses asks for the counter names and the
 * data; CloseRegistry then closes what was connected. The roots belong to the caller throughout,
 * while the counter-name key belongs to the RegistryMachine.
 */
#include "pages/processes/process_reader.h"

#include "seam/handle.h"
#include "framework/strings.h"
#include "netapi/machine_name.h"

#include <cstdio>

namespace {

constexpr char kPerflib[] = "software\\microsoft\\windows nt\\currentversion\\perflib";
constexpr int kEnglish = 9;

// The machine's registry as the reader asks it; the counter-name key is closed at the latest
// when this goes.
class RegistryMachine : public perf::PerfMachine {
public:
    RegistryMachine(HKEY localMachine, HKEY performance) : m_hLocalMachine(localMachine), m_hPerformance(performance) {}

    bool OpenCounterTable(uint32_t& size) override {
        char path[128];
        // The language is a folder of three hexadecimal digits: 9 gives "...\perflib\009".
        std::snprintf(path, sizeof path, "%s\\%03x", kPerflib, kEnglish);
        HKEY opened = nullptr;
        if (sys().RegOpenKeyExA(m_hLocalMachine, path, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
        m_hKey.reset(opened);
        DWORD reported = 0;
        // Without a buffer the call reports only the size in bytes, which the caller needs before
        // ReadCounterTable. That method uses the key kept open here.
        if (sys().RegQueryValueExA(m_hKey.get(), "Counters", nullptr, nullptr, nullptr, &reported) != ERROR_SUCCESS) return false;
        size = reported;
        return true;
    }
    bool ReadCounterTable(uint8_t* buffer, uint32_t& size) override {
        // `size` is the buffer's room on the way in and the bytes read on the way out; it is left
        // as it was on failure.
        DWORD bytes = size;
        if (sys().RegQueryValueExA(m_hKey.get(), "Counters", nullptr, nullptr, buffer, &bytes) != ERROR_SUCCESS) return false;
        size = bytes;
        return true;
    }
    void CloseCounterTable() override {
        m_hKey.reset();
    }
    long QueryPerformanceData(const char* objectIndex, uint8_t* buffer, uint32_t& size) override {
        DWORD bytes = size;
        LONG result = sys().RegQueryValueExA(m_hPerformance, objectIndex, nullptr, nullptr, buffer, &bytes);
        // The size and the code go back whatever the result, so that the caller itself can tell a
        // buffer that is too small (ERROR_MORE_DATA) from other failures.
        size = bytes;
        return result;
    }

private:
    HKEY m_hLocalMachine;
    HKEY m_hPerformance;
    fw::UniqueRegKey m_hKey;  // the counter-name key
};

// A connection to one predefined root of another computer; none, with the error, when it fails.
fw::UniqueRegKey Connect(const std::wstring& machine, HKEY root, LONG& error) {
    HKEY key = nullptr;
    error = sys().RegConnectRegistryW(machine.c_str(), root, &key);
    if (error != ERROR_SUCCESS) return fw::UniqueRegKey();
    return fw::UniqueRegKey(key);
}

}  // namespace

LONG ConnectRegistry(const std::wstring& machine, HKEY& localMachine, HKEY& performance) {
    const std::wstring name = netapi::LocalComputerName();
    if (netapi::NamesLocalComputer(machine, name)) {
        localMachine = HKEY_LOCAL_MACHINE;
        performance = HKEY_PERFORMANCE_DATA;
        return ERROR_SUCCESS;
    }
    localMachine = nullptr;
    performance = nullptr;
    LONG localError = ERROR_SUCCESS, dataError = ERROR_SUCCESS;
    fw::UniqueRegKey local = Connect(machine, HKEY_LOCAL_MACHINE, localError);
    fw::UniqueRegKey data = Connect(machine, HKEY_PERFORMANCE_DATA, dataError);
    // One root is of no use without the other: when either connection fails, the one that was made
    // is closed on return and both outputs stay null.
    if (!local || !data) {
        local.reset();  // the local-machine connection is closed first
        // When both failed, the local-machine connection's error is the one reported.
        return localError != ERROR_SUCCESS ? localError : dataError;
    }
    // Ownership passes to the caller, who gives both keys to CloseRegistry.
    localMachine = local.release();
    performance = data.release();
    return ERROR_SUCCESS;
}

std::vector<ProcessEntry> ReadProcessList(HKEY localMachine, HKEY performance) {
    RegistryMachine machine(localMachine, performance);
    return perf::ReadProcesses(machine);
}

void CloseRegistry(HKEY localMachine, HKEY performance) {
    // Predefined roots were never opened here and are left alone, as are null keys; only remote
    // connections are closed.
    if (localMachine && localMachine != HKEY_LOCAL_MACHINE) sys().RegCloseKey(localMachine);
    if (performance && performance != HKEY_PERFORMANCE_DATA) sys().RegCloseKey(performance);
}
