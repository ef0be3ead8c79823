// Reading the process list out of performance data, in its published layout. Platform-free:
// bytes in, entries out. Every read stays inside the bytes given; malformed data ends the
// walk with what was read so far.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace perf {

// The indexes of the English counter-name table that the process query needs.
struct CounterIndexes {
    std::string processObject;  // the digits before "Process", exactly as the table has them
    bool hasProcessObject = false;
    uint32_t idCounter = 0;     // the number before "ID Process"
    bool hasIdCounter = false;
};

// Walks the "Counters" multi-string (index, name, index, name, ..., empty string).
// The last occurrence of a name wins.
CounterIndexes FindIndexes(const uint8_t* table, size_t size);

// The longest instance name, in UTF-16 code units, that the page shows: the names of a
// machine's images, which its paths of at most 260 characters bound.
constexpr size_t kLongestName = 259;

// One instance of the first object: its NUL-terminated name, when it fits, and the value of
// the id counter.
struct RawInstance {
    char16_t name[kLongestName + 1] = {};
    bool nameFits = false;  // false for a longer name, which is never copied nor scanned to its end
    int32_t id = 0;
};

// At most this many instances are walked.
constexpr int kMaxInstances = 255;

// Visits, in order, the instances of the first object type in a performance-data block whose
// id counter has `idCounter` as its title index. None when the block is not valid.
void WalkProcesses(const uint8_t* data, size_t size, uint32_t idCounter,
                   const std::function<void(const RawInstance&)>& visit);

// True when the block starts with the UTF-16 signature "PERF".
bool HasSignature(const uint8_t* data, size_t size);

// Case-insensitive equality folding only A to Z.
bool EqualsAsciiNoCase(const char* a, const char* b);

}  // namespace perf
