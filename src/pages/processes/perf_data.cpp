/*
 * Decodes two byte buffers whose inner lengths and offsets may be wrong. FindIndexes goes through
 * the counter-name table and picks the index that stands before each of two names. One of them, as
 * text, names the object to query; the other, as a number, tells WalkProcesses which counter holds
 * a process id. WalkProcesses then follows the block from its header to the first object, its
 * counter definitions and its instances, handing each decoded instance to the visitor. Its field
 * reads go through Bytes, so a structure that runs past the buffer ends the walk and the instances
 * already visited stand.
 */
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
    // Subtracts rather than adding offset and length, because that sum could wrap; the first test
    // keeps the subtraction itself from wrapping. With 10 bytes, offset 8 and length 4, 4 <= 2
    // fails.
    bool Has(size_t offset, size_t length) const { return offset <= m_nSize && length <= m_nSize - offset; }
    // Builds the value byte by byte, so the offset needs no alignment. On failure `out` keeps what
    // it had.
    bool U32(size_t offset, uint32_t& out) const {
        if (!Has(offset, 4)) return false;
        out = static_cast<uint32_t>(m_pData[offset]) | static_cast<uint32_t>(m_pData[offset + 1]) << 8 |
              static_cast<uint32_t>(m_pData[offset + 2]) << 16 | static_cast<uint32_t>(m_pData[offset + 3]) << 24;
        return true;
    }
    // A NUL-terminated UTF-16 name at `offset`, read no further than kLongestName units and
    // its NUL: kLonger when the name goes on, kCut when the bytes end first.
    enum Name { kFits, kLonger, kCut };
    Name Utf16(size_t offset, char16_t (&out)[kLongestName + 1]) const {
        // The loop covers kLongestName + 1 = 260 units: a name of 259 still fits, its NUL being
        // read at i = 259, while 260 units without a NUL give kLonger and an emptied `out`. After
        // kCut, `out` may hold part of a name.
        for (size_t i = 0; i <= kLongestName; ++i) {
            size_t at = offset + 2 * i;
            // `at < offset` catches an offset so large that adding 2 * i wrapped round.
            if (at < offset || !Has(at, 2)) return kCut;
            out[i] = static_cast<char16_t>(m_pData[at] | m_pData[at + 1] << 8);
            if (out[i] == 0) return kFits;
        }
        out[0] = 0;
        return kLonger;
    }
    size_t Size() const { return m_nSize; }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
};

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

bool EqualsAsciiNoCase(const char* a, const char* b) {
    // Works on unsigned char, so bytes above 127 do not turn negative; they compare unchanged.
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    for (;; ++a, ++b) {
        if (fold(static_cast<unsigned char>(*a)) != fold(static_cast<unsigned char>(*b))) return false;
        // Reached only when both characters match, so a NUL here ends both strings. A shorter
        // string already differed at its NUL, and neither is read beyond its end.
        if (*a == '\0') return true;
    }
}

CounterIndexes FindIndexes(const uint8_t* table, size_t size) {
    CounterIndexes found;
    size_t previous = 0;  // where the string before the current one starts
    bool first = true;
    size_t at = 0;
    while (at < size) {
        const void* nul = std::memchr(table + at, '\0', size - at);
        if (!nul) break;  // a string without its terminator ends the table
        size_t end = static_cast<size_t>(static_cast<const uint8_t*>(nul) - table);
        if (end == at) break;  // the empty string that ends the table
        const char* current = reinterpret_cast<const char*>(table + at);
        bool isProcess = EqualsAsciiNoCase(current, "Process");
        bool isId = EqualsAsciiNoCase(current, "ID Process");
        if (isProcess || isId) {
            if (first) break;  // no index before the name
            // The run of digits that ends the string before the name.
            size_t digits = at - 1;
            while (digits > previous && IsDigit(table[digits - 1])) --digits;
            // `at - 1` is the NUL of the string before the name, and the scan goes back from
            // there, no further than that string's start. For "12", NUL, "Process", the name
            // starts at 3, `digits` falls from 2 to 0 and the length is 3 - 1 - 0 = 2.
            size_t length = at - 1 - digits;
            // Nine digits are at most 999999999, which fits 32 bits, so std::stoul below cannot
            // throw. A name without a usable index ends the search, keeping what was found
            // earlier.
            if (length == 0 || length > 9) break;
            std::string index(reinterpret_cast<const char*>(table + digits), length);
            if (isProcess) {
                found.processObject = index;
                found.hasProcessObject = true;
            } else {
                found.idCounter = static_cast<uint32_t>(std::stoul(index));
                found.hasIdCounter = true;
            }
        }
        previous = at;
        first = false;
        at = end + 1;
    }
    return found;
}

bool HasSignature(const uint8_t* data, size_t size) {
    static const uint8_t kPerf[8] = {'P', 0, 'E', 0, 'R', 0, 'F', 0};
    return size >= sizeof kPerf && std::memcmp(data, kPerf, sizeof kPerf) == 0;
}

void WalkProcesses(const uint8_t* data, size_t size, uint32_t idCounter,
                   const std::function<void(const RawInstance&)>& visit) {
    Bytes bytes(data, size);
    uint32_t headerLength = 0;
    if (!HasSignature(data, size) || !bytes.U32(kBlockHeaderLength, headerLength)) return;

    // The first object type is taken to be the process object.
    const size_t object = headerLength;
    uint32_t definitionLength = 0, objectHeader = 0, numCounters = 0, numInstances = 0;
    if (!bytes.U32(object + kObjectDefinitionLength, definitionLength) ||
        !bytes.U32(object + kObjectHeaderLength, objectHeader) || !bytes.U32(object + kObjectNumCounters, numCounters) ||
        !bytes.U32(object + kObjectNumInstances, numInstances)) {
        return;
    }
    // The count is judged as a signed number: -1 marks an object that has no instances, and a
    // count of 2^31 or more turns negative and is refused as well.
    if (static_cast<int32_t>(numInstances) == kNoInstances || static_cast<int32_t>(numInstances) <= 0) return;

    // The id counter's offset in each counter block.
    bool haveOffset = false;
    uint32_t counterOffset = 0;
    for (uint32_t i = 0; i < numCounters; ++i) {
        // Definitions follow the object's header at a fixed stride of 40 bytes: the third, i = 2,
        // starts 80 bytes after the header. An exaggerated numCounters does no harm to the loop,
        // which stops at the first definition outside the buffer.
        size_t definition = object + objectHeader + static_cast<size_t>(i) * kCounterDefinitionSize;
        uint32_t title = 0, offset = 0;
        if (!bytes.U32(definition + kCounterTitleIndex, title) || !bytes.U32(definition + kCounterOffset, offset)) break;
        if (title == idCounter) {
            counterOffset = offset;
            haveOffset = true;
            break;
        }
    }
    if (!haveOffset) return;

    // Compared as unsigned before the cast, so the limit applies first and the loop bound is
    // between 1 and kMaxInstances.
    int count = numInstances > static_cast<uint32_t>(kMaxInstances) ? kMaxInstances : static_cast<int>(numInstances);
    // DefinitionLength spans the object's header and its counter definitions, so the first
    // instance starts right after it.
    size_t instance = object + definitionLength;
    for (int i = 0; i < count; ++i) {
        uint32_t instanceLength = 0, nameOffset = 0, blockLength = 0, id = 0;
        if (!bytes.U32(instance + kInstanceByteLength, instanceLength) ||
            !bytes.U32(instance + kInstanceNameOffset, nameOffset) || instanceLength < kInstanceHeaderSize) {
            break;
        }
        // The counter block follows the instance, whose length includes its name. The minimum
        // lengths of 24 and 4 make each step advance by at least 28 bytes. An instance at 1000 of
        // length 64 has its block at 1064; a block of 48 bytes puts the next instance at 1112.
        size_t block = instance + instanceLength;
        if (!bytes.U32(block + kCounterBlockByteLength, blockLength) || blockLength < 4 ||
            !bytes.U32(block + counterOffset, id)) {
            break;
        }
        RawInstance entry;
        Bytes::Name name = bytes.Utf16(instance + nameOffset, entry.name);
        // Only a name cut off by the buffer's end stops the walk. One that is too long is still
        // visited, with an empty name and nameFits false, so its process keeps its id in the list.
        if (name == Bytes::kCut) break;
        entry.nameFits = name == Bytes::kFits;
        entry.id = static_cast<int32_t>(id);
        visit(entry);
        instance = block + blockLength;
        if (instance > bytes.Size()) break;
    }
}

}  // namespace perf
