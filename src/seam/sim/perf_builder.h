// Builds performance data and counter-name tables in the published layout, for the
// simulated network, the reader's tests and the fuzzer's seeds. Platform-free.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace perf {

struct ProcessSample {
    std::u16string name;
    int32_t id;
};

// A block with one process object whose counters are "% Processor Time" and the id counter
// (title index `idCounter`), and one instance per sample.
std::vector<uint8_t> BuildProcessBlock(const std::vector<ProcessSample>& processes, uint32_t idCounter = 784,
                                       uint32_t objectIndex = 230);

// A block of no objects: what a machine whose performance counters are off answers.
std::vector<uint8_t> BuildEmptyBlock();

// A block of `size` bytes whose 255 instances all name one string that fills the rest of it:
// a machine trying to make the reader copy the whole block for every instance. With a smaller
// `size`, the block ends where the string would start.
std::vector<uint8_t> BuildHostileBlock(size_t size);

// A counter-name table: index/name pairs and the empty string that ends it.
std::vector<uint8_t> BuildCounterTable(const std::vector<std::pair<std::string, std::string>>& pairs);
// The usual English table with "Process" at 230 and "ID Process" at 784.
std::vector<uint8_t> StandardCounterTable();

}  // namespace perf
