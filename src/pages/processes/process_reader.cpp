#include "pages/processes/process_reader.h"

#include "framework/strings.h"

#include <cstdio>
#include <utility>

namespace {

constexpr char kPerflib[] = "software\\microsoft\\windows nt\\currentversion\\perflib";
constexpr int kEnglish = 9;

// The machine's registry as the reader asks it; the counter-name key is closed at the latest
// when this goes.
class RegistryMachine : public perf::PerfMachine {
public:
    RegistryMachine(HKEY localMachine, HKEY performance) : localMachine_(localMachine), performance_(performance) {}
    RegistryMachine(const RegistryMachine&) = delete;
    RegistryMachine& operator=(const RegistryMachine&) = delete;
    ~RegistryMachine() override { CloseCounterTable(); }

    bool OpenCounterTable(uint32_t& size) override {
        char path[128];
        std::snprintf(path, sizeof path, "%s\\%03x", kPerflib, kEnglish);
        if (sys().RegOpenKeyExA(localMachine_, path, 0, KEY_READ, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
            return false;
        }
        DWORD reported = 0;
        if (sys().RegQueryValueExA(key_, "Counters", nullptr, nullptr, nullptr, &reported) != ERROR_SUCCESS) return false;
        size = reported;
        return true;
    }
    bool ReadCounterTable(uint8_t* buffer, uint32_t& size) override {
        DWORD bytes = size;
        if (sys().RegQueryValueExA(key_, "Counters", nullptr, nullptr, buffer, &bytes) != ERROR_SUCCESS) return false;
        size = bytes;
        return true;
    }
    void CloseCounterTable() override {
        if (key_) sys().RegCloseKey(std::exchange(key_, nullptr));
    }
    long QueryPerformanceData(const char* objectIndex, uint8_t* buffer, uint32_t& size) override {
        DWORD bytes = size;
        LONG result = sys().RegQueryValueExA(performance_, objectIndex, nullptr, nullptr, buffer, &bytes);
        size = bytes;
        return result;
    }
    int ConvertName(const char16_t* name, char* out) override {
        return ::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(name), -1, out, perf::kNameBuffer,
                                     nullptr, nullptr);
    }

private:
    HKEY localMachine_;
    HKEY performance_;
    HKEY key_ = nullptr;
};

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
    RegistryMachine machine(localMachine, performance);
    return perf::ReadProcesses(machine);
}

void CloseRegistry(HKEY localMachine, HKEY performance) {
    if (localMachine && localMachine != HKEY_LOCAL_MACHINE) sys().RegCloseKey(localMachine);
    if (performance && performance != HKEY_PERFORMANCE_DATA) sys().RegCloseKey(performance);
}
