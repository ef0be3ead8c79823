// The fuzzer's input: a machine's counter-name table and performance data, and the sizes the
// machine claims for them.
//   bytes 0-3   the table's length in this input
//   bytes 4-7   the table size the machine reports, 0 for the table's length
//   bytes 8-11  the performance data's size in units of 256 bytes, so that a change of one
//               byte makes it megabytes: the block, then the fill byte to this length
//               (0: the block as given)
//   bytes 12-15 the fill byte (the low byte)
//   then the table, then the block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace perf {

constexpr size_t kInputHeader = 16;

inline void PutInput32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline std::vector<uint8_t> MakeInput(const std::vector<uint8_t>& table, const std::vector<uint8_t>& block,
                                      uint32_t claimedTable = 0, uint32_t servedUnits = 0, uint8_t fill = 0) {
    std::vector<uint8_t> out;
    PutInput32(out, static_cast<uint32_t>(table.size()));
    PutInput32(out, claimedTable);
    PutInput32(out, servedUnits);
    PutInput32(out, fill);
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

}  // namespace perf
