// Fuzzes the two readers of bytes from another machine: the counter-name table and the
// performance-data walk. Input: 4 bytes of id counter index, then the bytes themselves.
#include "pages/processes/perf_data.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    perf::FindIndexes(data, size);
    if (size < 4) return 0;
    uint32_t idCounter = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    std::vector<perf::RawInstance> instances = perf::WalkProcesses(data + 4, size - 4, idCounter);
    return instances.size() > static_cast<size_t>(perf::kMaxInstances) ? 1 : 0;
}
