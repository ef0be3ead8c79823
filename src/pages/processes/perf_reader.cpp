#include "pages/processes/perf_reader.h"

#include <memory>
#include <new>

namespace perf {
namespace {

constexpr uint32_t kFirstSize = 51200;
constexpr uint32_t kGrowth = 25600;
constexpr int kMaxPerfRetries = 100;

// Whether a wide name is the ASCII `text`, ignoring the case of A to Z.
bool EqualsAsciiNoCase(const char16_t* name, const char* text) {
    auto fold = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    for (; *name && *text; ++name, ++text) {
        if (fold(*name) != fold(static_cast<unsigned char>(*text))) return false;
    }
    return *name == 0 && *text == 0;
}

// Closes the counter-name key when the table has been read, whichever way that ends.
class CounterTableKey {
public:
    explicit CounterTableKey(PerfMachine& machine) : m_rMachine(machine) {}
    CounterTableKey(const CounterTableKey&) = delete;
    CounterTableKey& operator=(const CounterTableKey&) = delete;
    ~CounterTableKey() { m_rMachine.CloseCounterTable(); }

private:
    PerfMachine& m_rMachine;
};

bool ReadIndexes(PerfMachine& machine, CounterIndexes& indexes) {
    CounterTableKey key(machine);
    uint32_t size = 0;
    if (!machine.OpenCounterTable(size) || size == 0 || size > kLargestValue) return false;
    std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[size]);
    const uint32_t capacity = size;
    if (!table || !machine.ReadCounterTable(table.get(), size) || size > capacity) return false;
    indexes = FindIndexes(table.get(), size);
    return indexes.hasProcessObject && indexes.hasIdCounter;
}

// The performance data of the object, grown over the size the machine reports; null when the
// query fails, the data lacks the signature, or it needs more than the largest buffer.
std::unique_ptr<uint8_t[]> QueryPerformanceData(PerfMachine& machine, const std::string& objectIndex,
                                                uint32_t& size) {
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t capacity = kFirstSize;
    for (int retry = 0;; ++retry) {
        buffer.reset();  // the old contents are not kept: one buffer at a time
        buffer.reset(new (std::nothrow) uint8_t[capacity]);
        if (!buffer) return nullptr;
        size = capacity;
        long result = machine.QueryPerformanceData(objectIndex.c_str(), buffer.get(), size);
        if (result == 0 && size > 0 && size <= capacity && HasSignature(buffer.get(), size)) return buffer;
        if (result != kMoreData || retry >= kMaxPerfRetries || size > kLargestValue - kGrowth) return nullptr;
        capacity = size + kGrowth;
    }
}

}  // namespace

std::vector<ProcessEntry> ReadProcesses(PerfMachine& machine) {
    std::vector<ProcessEntry> entries;
    try {
        CounterIndexes indexes;
        if (!ReadIndexes(machine, indexes)) return entries;
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> data = QueryPerformanceData(machine, indexes.processObject, size);
        if (!data) return entries;
        WalkProcesses(data.get(), size, indexes.idCounter, [&](const RawInstance& instance) {
            if (instance.nameFits && EqualsAsciiNoCase(instance.name, "_Total")) return;
            entries.push_back(
                {instance.nameFits ? std::u16string(instance.name) + u".exe" : std::u16string(u"unknown"), instance.id});
        });
    } catch (const std::bad_alloc&) {
        // Memory ran out: the entries yielded so far stay.
    }
    return entries;
}

}  // namespace perf
