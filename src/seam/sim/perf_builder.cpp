/*
 * Lays out performance-data blocks and counter-name tables byte by byte in growing vectors, so the
 * result depends neither on the host's byte order nor on its structure packing. The empty block is
 * the 88-byte header from which the process block starts, and the hostile block is a process block
 * with its name offsets patched. Offsets count from the start of the structure that holds them,
 * not from the block. Both total lengths of a process block are written last, when the end of its
 * instances is known.
 */
#include "seam/sim/perf_builder.h"

namespace perf {
namespace {

// Writes the low byte first and grows the vector with zeros, so a field nobody sets reads as 0.
// The value 784 (0x310) becomes 10 03 00 00.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    if (out.size() < at + 4) out.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The loop runs one unit past the text to write the terminating NUL, so n units take 2n + 2 bytes.
void PutUtf16(std::vector<uint8_t>& out, size_t at, const std::u16string& text) {
    for (size_t i = 0; i <= text.size(); ++i) {
        char16_t c = i < text.size() ? text[i] : 0;
        if (out.size() < at + 2 * i + 2) out.resize(at + 2 * i + 2, 0);
        out[at + 2 * i] = static_cast<uint8_t>(c & 0xFF);
        out[at + 2 * i + 1] = static_cast<uint8_t>(c >> 8);
    }
}

// Rounds up to a multiple of 8: 28 becomes 32, and 32 stays 32.
size_t Align8(size_t n) { return (n + 7) & ~size_t{7}; }

}  // namespace

std::vector<uint8_t> BuildEmptyBlock() {
    constexpr size_t kBlockHeader = 88;
    std::vector<uint8_t> out(kBlockHeader, 0);
    // This must come before the field at 8: the signature's NUL lands on bytes 8 and 9 and would
    // wipe it.
    PutUtf16(out, 0, u"PERF");
    Put32(out, 8, 1);              // LittleEndian
    Put32(out, 12, 1);             // Version
    Put32(out, 16, 1);             // Revision
    Put32(out, 20, kBlockHeader);  // TotalByteLength
    Put32(out, 24, kBlockHeader);  // HeaderLength; NumObjectTypes 0
    return out;
}

std::vector<uint8_t> BuildProcessBlock(const std::vector<ProcessSample>& processes, uint32_t idCounter,
                                       uint32_t objectIndex) {
    constexpr size_t kBlockHeader = 88, kObjectHeader = 64, kCounter = 40, kInstance = 24;
    constexpr uint32_t kCounterBlockSize = 24;  // ByteLength, processor time (8 bytes), id, padding
    std::vector<uint8_t> out = BuildEmptyBlock();
    Put32(out, 28, 1);  // NumObjectTypes
    const size_t object = kBlockHeader;
    const size_t definitions = object + kObjectHeader;
    // 88 + 64 + 2 * 40 = 232, where the first instance starts.
    const size_t firstInstance = definitions + 2 * kCounter;
    Put32(out, object + 4, static_cast<uint32_t>(firstInstance - object));  // DefinitionLength
    Put32(out, object + 8, kObjectHeader);                                  // HeaderLength
    Put32(out, object + 12, objectIndex);                                   // ObjectNameTitleIndex
    Put32(out, object + 32, 2);                                             // NumCounters
    Put32(out, object + 40, static_cast<uint32_t>(processes.size()));       // NumInstances
    Put32(out, definitions + 0, kCounter);
    Put32(out, definitions + 4, 6);    // "% Processor Time"
    // Size and offset of the value inside each instance's counter block: 8 bytes at 8 here, 4
    // bytes at 16 for the id.
    Put32(out, definitions + 32, 8);
    Put32(out, definitions + 36, 8);
    Put32(out, definitions + kCounter + 0, kCounter);
    Put32(out, definitions + kCounter + 4, idCounter);
    Put32(out, definitions + kCounter + 32, 4);
    Put32(out, definitions + kCounter + 36, 16);
    size_t at = firstInstance;
    for (const ProcessSample& p : processes) {
        size_t nameBytes = 2 * (p.name.size() + 1);
        // The name is padded so that the counter block after it stays aligned: "x" needs 24 + 4 =
        // 28 bytes and takes 32.
        uint32_t length = static_cast<uint32_t>(Align8(kInstance + nameBytes));
        Put32(out, at + 0, length);
        Put32(out, at + 16, kInstance);
        Put32(out, at + 20, static_cast<uint32_t>(nameBytes));
        PutUtf16(out, at + kInstance, p.name);
        size_t block = at + length;
        Put32(out, block, kCounterBlockSize);
        Put32(out, block + 16, static_cast<uint32_t>(p.id));
        at = block + kCounterBlockSize;
        // The id ends at byte 20 of the counter block; this adds the padding up to 24.
        out.resize(at, 0);
    }
    Put32(out, object + 0, static_cast<uint32_t>(at - object));  // TotalByteLength of the object
    Put32(out, 20, static_cast<uint32_t>(at));                   // TotalByteLength of the block
    return out;
}

std::vector<uint8_t> BuildHostileBlock(size_t size) {
    std::vector<uint8_t> block = BuildProcessBlock(std::vector<ProcessSample>(255, ProcessSample{u"x", 4}));
    const size_t name = block.size();
    const size_t firstInstance = 88 + 64 + 2 * 40, instanceStride = 32 + 24;  // the layout above, names of one unit
    // Offsets count from each instance, so they shrink by 56 a step, from 14280 for the first to
    // 56 for the last, and all reach byte 14512.
    for (size_t i = 0; i < 255; ++i) {
        size_t at = firstInstance + i * instanceStride;
        Put32(block, at + 16, static_cast<uint32_t>(name - at));  // NameOffset
    }
    if (size > block.size()) block.resize(size, 'a');  // units of 0x6161 with no NUL to the end
    return block;
}

std::vector<uint8_t> BuildCounterTable(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<uint8_t> out;
    for (const auto& [index, name] : pairs) {
        out.insert(out.end(), index.begin(), index.end());
        out.push_back(0);
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
    }
    // Closes the table; with no pairs this byte is the whole table.
    out.push_back(0);
    return out;
}

std::vector<uint8_t> StandardCounterTable() {
    return BuildCounterTable({{"1", "1847"}, {"2", "System"}, {"4", "Memory"}, {"6", "% Processor Time"},
                              {"230", "Process"}, {"232", "Thread"}, {"784", "ID Process"}, {"786", "Processor"}});
}

}  // namespace perf
