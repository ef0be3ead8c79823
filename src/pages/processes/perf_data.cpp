#include "pages/processes/perf_data.h"

#include <cstring>

namespace perf {
namespace {

// Offsets of the fields used, in bytes from the start of each structure.
constexpr size_t kBlockHeaderLength = 24;        // PERF_DATA_BLOCK.HeaderLength
constexpr size_t kObjectDefinitionLength = 4;    // PERF_OBJECT_TYPE.DefinitionLength
constexpr size_t kObjectHeaderLength = 8;        // PERF_OBJECT_TYPE.HeaderLength
constexpr size_t kObjectNumCounters = 32;        // PERF_OBJECT_TYPE.NumCounters
constexpr size_t kObjectNumInstances = 40;       // PERF_OBJECT_TYPE.NumInstances
constexpr size_t kCounterTitleIndex = 4;         // PERF_COUNTER_DEFINITION.CounterNameTitleIndex
constexpr size_t kCounterOffset = 36;            // PERF_COUNTER_DEFINITION.CounterOffset
constexpr size_t kCounterDefinitionSize = 40;
constexpr size_t kInstanceByteLength = 0;        // PERF_INSTANCE_DEFINITION.ByteLength
constexpr size_t kInstanceNameOffset = 16;       // PERF_INSTANCE_DEFINITION.NameOffset
constexpr size_t kInstanceHeaderSize = 24;
constexpr size_t kCounterBlockByteLength = 0;    // PERF_COUNTER_BLOCK.ByteLength
constexpr int32_t kNoInstances = -1;             // PERF_NO_INSTANCES

// Bounds-checked little-endian reads from one buffer.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}
    bool Has(size_t offset, size_t length) const { return offset <= m_nSize && length <= m_nSize - offset; }
    bool U32(size_t offset, uint32_t& out) const {
        if (!Has(offset, 4)) return false;
        out = static_cast<uint32_t>(m_pData[offset]) | static_cast<uint32_t>(m_pData[offset + 1]) << 8 |
              static_cast<uint32_t>(m_pData[offset + 2]) << 16 | static_cast<uint32_t>(m_pData[offset + 3]) << 24;
        return true;
    }
    // A NUL-terminated UTF-16 string at `offset`; false when it does not end inside.
    bool Utf16(size_t offset, std::u16string& out) const {
        out.clear();
        for (size_t at = offset; Has(at, 2); at += 2) {
            char16_t c = static_cast<char16_t>(m_pData[at] | m_pData[at + 1] << 8);
            if (c == 0) return true;
            out.push_back(c);
        }
        return false;
    }
    size_t Size() const { return m_nSize; }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
};

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The run of decimal digits that ends the string before the name; empty when there is none.
std::string DigitsBefore(const std::string& previous) {
    size_t start = previous.size();
    while (start > 0 && previous[start - 1] >= '0' && previous[start - 1] <= '9') --start;
    return previous.substr(start);
}

}  // namespace

bool EqualsAsciiNoCase(const char* a, const char* b) {
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    for (;; ++a, ++b) {
        if (fold(static_cast<unsigned char>(*a)) != fold(static_cast<unsigned char>(*b))) return false;
        if (*a == '\0') return true;
    }
}

CounterIndexes FindIndexes(const uint8_t* table, size_t size) {
    CounterIndexes found;
    std::string previous;
    bool first = true;
    size_t at = 0;
    while (at < size) {
        const void* nul = std::memchr(table + at, '\0', size - at);
        if (!nul) break;  // a string without its terminator ends the table
        size_t end = static_cast<size_t>(static_cast<const uint8_t*>(nul) - table);
        std::string current(reinterpret_cast<const char*>(table + at), end - at);
        if (current.empty()) break;  // the empty string that ends the table
        bool isProcess = EqualsAsciiNoCase(current.c_str(), "Process");
        bool isId = EqualsAsciiNoCase(current.c_str(), "ID Process");
        if (isProcess || isId) {
            std::string digits = first ? std::string() : DigitsBefore(previous);
            if (!AllDigits(digits) || digits.size() > 9) break;  // no index before the name
            if (isProcess) {
                found.processObject = digits;
                found.hasProcessObject = true;
            } else {
                found.idCounter = static_cast<uint32_t>(std::stoul(digits));
                found.hasIdCounter = true;
            }
        }
        previous = std::move(current);
        first = false;
        at = end + 1;
    }
    return found;
}

bool HasSignature(const uint8_t* data, size_t size) {
    static const uint8_t kPerf[8] = {'P', 0, 'E', 0, 'R', 0, 'F', 0};
    return size >= sizeof kPerf && std::memcmp(data, kPerf, sizeof kPerf) == 0;
}

std::vector<RawInstance> WalkProcesses(const uint8_t* data, size_t size, uint32_t idCounter) {
    std::vector<RawInstance> out;
    Bytes bytes(data, size);
    uint32_t headerLength = 0;
    if (!HasSignature(data, size) || !bytes.U32(kBlockHeaderLength, headerLength)) return out;

    // The first object type is taken to be the process object.
    const size_t object = headerLength;
    uint32_t definitionLength = 0, objectHeader = 0, numCounters = 0, numInstances = 0;
    if (!bytes.U32(object + kObjectDefinitionLength, definitionLength) ||
        !bytes.U32(object + kObjectHeaderLength, objectHeader) || !bytes.U32(object + kObjectNumCounters, numCounters) ||
        !bytes.U32(object + kObjectNumInstances, numInstances)) {
        return out;
    }
    if (static_cast<int32_t>(numInstances) == kNoInstances || static_cast<int32_t>(numInstances) <= 0) return out;

    // The id counter's offset in each counter block.
    bool haveOffset = false;
    uint32_t counterOffset = 0;
    for (uint32_t i = 0; i < numCounters; ++i) {
        size_t definition = object + objectHeader + static_cast<size_t>(i) * kCounterDefinitionSize;
        uint32_t title = 0, offset = 0;
        if (!bytes.U32(definition + kCounterTitleIndex, title) || !bytes.U32(definition + kCounterOffset, offset)) break;
        if (title == idCounter) {
            counterOffset = offset;
            haveOffset = true;
            break;
        }
    }
    if (!haveOffset) return out;

    int count = numInstances > static_cast<uint32_t>(kMaxInstances) ? kMaxInstances : static_cast<int>(numInstances);
    size_t instance = object + definitionLength;
    for (int i = 0; i < count; ++i) {
        uint32_t instanceLength = 0, nameOffset = 0, blockLength = 0, id = 0;
        if (!bytes.U32(instance + kInstanceByteLength, instanceLength) ||
            !bytes.U32(instance + kInstanceNameOffset, nameOffset) || instanceLength < kInstanceHeaderSize) {
            break;
        }
        size_t block = instance + instanceLength;
        if (!bytes.U32(block + kCounterBlockByteLength, blockLength) || blockLength < 4 ||
            !bytes.U32(block + counterOffset, id)) {
            break;
        }
        RawInstance entry;
        if (!bytes.Utf16(instance + nameOffset, entry.name)) break;
        entry.id = static_cast<int32_t>(id);
        out.push_back(std::move(entry));
        instance = block + blockLength;
        if (instance > bytes.Size()) break;
    }
    return out;
}

}  // namespace perf
