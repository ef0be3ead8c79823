#include "pages/processes/process_reader.h"

#include "framework/strings.h"
#include "pages/processes/perf_data.h"

#include <cstdio>
#include <vector>

namespace {

constexpr char kPerflib[] = "software\\microsoft\\windows nt\\currentversion\\perflib";
constexpr int kEnglish = 9;
constexpr DWORD kFirstSize = 51200;
constexpr DWORD kGrowth = 25600;
constexpr int kMaxPerfRetries = 100;

std::vector<uint8_t> ReadCounterTable(HKEY localMachine) {
    char path[128];
    std::snprintf(path, sizeof path, "%s\\%03x", kPerflib, kEnglish);
    HKEY key = nullptr;
    if (sys().RegOpenKeyExA(localMachine, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    std::vector<uint8_t> table;
    DWORD size = 0;
    if (sys().RegQueryValueExA(key, "Counters", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
        table.resize(size);
        if (sys().RegQueryValueExA(key, "Counters", nullptr, nullptr, table.data(), &size) != ERROR_SUCCESS) table.clear();
        else table.resize(size);
    }
    sys().RegCloseKey(key);
    return table;
}

std::vector<uint8_t> QueryPerformanceData(HKEY performance, const std::string& objectIndex) {
    std::vector<uint8_t> buffer(kFirstSize);
    DWORD size = kFirstSize;
    for (int retry = 0;; ++retry) {
        LONG result = sys().RegQueryValueExA(performance, objectIndex.c_str(), nullptr, nullptr, buffer.data(), &size);
        if (result == ERROR_SUCCESS && size > 0 && size <= buffer.size() && perf::HasSignature(buffer.data(), size)) {
            buffer.resize(size);
            return buffer;
        }
        // Grow over the size the registry reports, within the limits.
        if (result != ERROR_MORE_DATA || retry >= kMaxPerfRetries || size > kLargestPerfBuffer - kGrowth) return {};
        size += kGrowth;
        buffer.assign(size, 0);
    }
}

}  // namespace

bool ConnectRegistry(const std::string& machine, HKEY& localMachine, HKEY& performance) {
    char name[260] = {};
    DWORD length = sizeof name;
    if (!sys().GetComputerNameA(name, &length)) name[0] = '\0';
    if (machine.empty() || (machine.size() >= 2 && fw::EqualsNoCase(machine.substr(2), name))) {
        localMachine = HKEY_LOCAL_MACHINE;
        performance = HKEY_PERFORMANCE_DATA;
        return true;
    }
    localMachine = nullptr;
    performance = nullptr;
    LONG first = sys().RegConnectRegistryA(machine.c_str(), HKEY_LOCAL_MACHINE, &localMachine);
    LONG second = sys().RegConnectRegistryA(machine.c_str(), HKEY_PERFORMANCE_DATA, &performance);
    if (first == ERROR_SUCCESS && second == ERROR_SUCCESS) return true;
    if (first == ERROR_SUCCESS) sys().RegCloseKey(localMachine);
    if (second == ERROR_SUCCESS) sys().RegCloseKey(performance);
    localMachine = nullptr;
    performance = nullptr;
    return false;
}

std::vector<ProcessEntry> ReadProcessList(HKEY localMachine, HKEY performance) {
    std::vector<uint8_t> table = ReadCounterTable(localMachine);
    if (table.empty()) return {};
    perf::CounterIndexes indexes = perf::FindIndexes(table.data(), table.size());
    table.clear();
    if (!indexes.hasProcessObject || !indexes.hasIdCounter) return {};

    std::vector<uint8_t> data = QueryPerformanceData(performance, indexes.processObject);
    std::vector<ProcessEntry> entries;
    for (const perf::RawInstance& instance : perf::WalkProcesses(data.data(), data.size(), indexes.idCounter)) {
        std::wstring wide(instance.name.begin(), instance.name.end());
        char converted[260];
        int n = ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, converted, sizeof converted, nullptr, nullptr);
        if (n > 0 && fw::EqualsNoCase(converted, "_Total")) continue;
        entries.push_back({n > 0 ? std::string(converted) + ".exe" : std::string("unknown"), instance.id});
    }
    return entries;
}

void CloseRegistry(HKEY localMachine, HKEY performance) {
    if (localMachine && localMachine != HKEY_LOCAL_MACHINE) sys().RegCloseKey(localMachine);
    if (performance && performance != HKEY_PERFORMANCE_DATA) sys().RegCloseKey(performance);
}
