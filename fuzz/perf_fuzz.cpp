// Fuzzes the whole reader of a machine's processes: the counter-name table, the growing
// performance query and the data-block walk, over a machine that answers from the input
// (fuzz/perf_input.h). A broken invariant aborts, for libFuzzer to report.
#include "fuzz/perf_input.h"
#include "pages/processes/perf_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Takes the condition that has to hold, not the failure, so callers state the rule itself.
void Check(bool holds, const char* invariant) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

// Little-endian on every host. The top byte is widened before its shift, because 0x80 << 24 would
// overflow an int.
uint32_t Read32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Keeps pointers into the fuzzer's bytes and copies nothing, so the input must outlive it. Besides
// answering, it checks the reader's call order and buffer sizes.
class InputMachine : public perf::PerfMachine {
public:
    // Needs at least kInputHeader bytes, or the subtraction wraps. A stated length of 500 with 100
    // bytes left gives a table of 100 and an empty block.
    InputMachine(const uint8_t* data, size_t size) {
        size_t tableLength = std::min<size_t>(Read32(data), size - perf::kInputHeader);
        m_nClaimedTable = Read32(data + 4);
        // Multiplied in 64 bits: 0x01000000 units would wrap to 0 in 32 bits, but here become
        // UINT32_MAX.
        m_nServed = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{Read32(data + 8)} * 256, UINT32_MAX));
        m_nFill = data[12];
        m_pTable = data + perf::kInputHeader;
        m_nTableLength = tableLength;
        m_pBlock = m_pTable + tableLength;
        m_nBlockLength = size - perf::kInputHeader - tableLength;
        if (m_nServed == 0) m_nServed = static_cast<uint32_t>(m_nBlockLength);
    }
    ~InputMachine() override { Check(!m_bKeyOpen, "the counter-name key is closed"); }

    bool OpenCounterTable(uint32_t& size) override {
        m_bKeyOpen = true;
        size = m_nClaimedTable ? m_nClaimedTable : static_cast<uint32_t>(m_nTableLength);
        return true;
    }
    bool ReadCounterTable(uint8_t* buffer, uint32_t& size) override {
        Check(size <= perf::kLargestValue, "the table buffer is capped");
        // The claimed size can differ from the real one: a buffer of 1000 for a table of 600 gets
        // 600 bytes, and size says so.
        size = static_cast<uint32_t>(std::min<size_t>(size, m_nTableLength));
        std::memcpy(buffer, m_pTable, size);
        return true;
    }
    void CloseCounterTable() override { m_bKeyOpen = false; }
    long QueryPerformanceData(const char* objectIndex, uint8_t* buffer, uint32_t& size) override {
        Check(!m_bKeyOpen, "the counter-name key is closed before the query");
        Check(std::strlen(objectIndex) > 0, "the query names an object");
        Check(size <= perf::kLargestValue, "the performance buffer is capped");
        // Counted over the machine's whole life: 101 queries pass, the 102nd aborts.
        Check(++m_nQueries <= 101, "the retries end");
        if (size < m_nServed) {
            size = m_nServed;
            return perf::kMoreData;
        }
        // Never more than m_nServed, so the fill length cannot wrap. A block of 1000 bytes served
        // as 1024 gets 24 fill bytes; served as 256, it is cut.
        size_t copied = std::min<size_t>(m_nBlockLength, m_nServed);
        std::memcpy(buffer, m_pBlock, copied);
        std::memset(buffer + copied, m_nFill, m_nServed - copied);
        size = m_nServed;
        return 0;
    }

private:
    const uint8_t* m_pTable;
    size_t m_nTableLength;
    uint32_t m_nClaimedTable;
    const uint8_t* m_pBlock;
    size_t m_nBlockLength;
    uint32_t m_nServed;
    uint8_t m_nFill;
    bool m_bKeyOpen = false;
    int m_nQueries = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < perf::kInputHeader) return 0;
    std::vector<perf::ProcessEntry> entries;
    {
        // Destroyed at the end of this scope, so the closed-key check runs before the entries are
        // examined.
        InputMachine machine(data, size);
        entries = perf::ReadProcesses(machine);
    }
    Check(entries.size() <= static_cast<size_t>(perf::kMaxInstances), "at most 255 entries");
    for (const perf::ProcessEntry& e : entries) {
        // This name carries no suffix, so the checks below do not apply to it.
        if (e.name == u"unknown") continue;
        // The length is tested first, since size() - 4 would wrap on a shorter name.
        Check(e.name.size() >= 4 && e.name.compare(e.name.size() - 4, 4, u".exe") == 0, "a name ends in .exe");
        std::u16string base = e.name.substr(0, e.name.size() - 4);
        Check(base.size() <= perf::kLongestName, "a name is no longer than the longest the page shows");
        std::string ascii;
        for (char16_t c : base) ascii += c < 0x80 ? static_cast<char>(c) : '?';
        Check(!perf::EqualsAsciiNoCase(ascii.c_str(), "_Total"), "_Total yields no entry");
    }
    return 0;
}
