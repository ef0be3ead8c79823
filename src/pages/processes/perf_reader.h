// The reader of a machine's processes, from its counter-name table and its performance data.
// Platform-free: the machine is reached through `PerfMachine`, its registry on Windows.
#pragma once
#include "pages/processes/perf_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace perf {

struct ProcessEntry {
    std::u16string name;  // the instance name as the machine gave it and ".exe", or "unknown"
    int id = 0;
};

// The largest counter-name table and performance-data buffer taken: a machine that claims
// more yields no entries.
constexpr uint32_t kLargestValue = 16 * 1024 * 1024;
// The answer of a performance query whose buffer is too small.
constexpr long kMoreData = 234;

// What the reader asks of a machine.
class PerfMachine {
public:
    virtual ~PerfMachine() = default;
    // Opens the English counter-name key and reports the size of its "Counters" value; false
    // when either fails (the key is then closed by CloseCounterTable all the same).
    virtual bool OpenCounterTable(uint32_t& size) = 0;
    // Reads the value into `buffer` of `size` bytes; `size` becomes the count read.
    virtual bool ReadCounterTable(uint8_t* buffer, uint32_t& size) = 0;
    virtual void CloseCounterTable() = 0;
    // Queries the performance data of the object; 0 on success, with `size` in and out.
    virtual long QueryPerformanceData(const char* objectIndex, uint8_t* buffer, uint32_t& size) = 0;
};

// The processes in the order of the instances; none, or those read so far, on any failure.
std::vector<ProcessEntry> ReadProcesses(PerfMachine& machine);

}  // namespace perf
