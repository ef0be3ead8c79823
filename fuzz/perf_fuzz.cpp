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

void Check(bool holds, const char* invariant) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

uint32_t Read32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

class InputMachine : public perf::PerfMachine {
public:
    InputMachine(const uint8_t* data, size_t size) {
        size_t tableLength = std::min<size_t>(Read32(data), size - perf::kInputHeader);
        claimedTable_ = Read32(data + 4);
        served_ = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{Read32(data + 8)} * 256, UINT32_MAX));
        fill_ = data[12];
        table_ = data + perf::kInputHeader;
        tableLength_ = tableLength;
        block_ = table_ + tableLength;
        blockLength_ = size - perf::kInputHeader - tableLength;
        if (served_ == 0) served_ = static_cast<uint32_t>(blockLength_);
    }
    ~InputMachine() override { Check(!keyOpen_, "the counter-name key is closed"); }

    bool OpenCounterTable(uint32_t& size) override {
        keyOpen_ = true;
        size = claimedTable_ ? claimedTable_ : static_cast<uint32_t>(tableLength_);
        return true;
    }
    bool ReadCounterTable(uint8_t* buffer, uint32_t& size) override {
        Check(size <= perf::kLargestValue, "the table buffer is capped");
        size = static_cast<uint32_t>(std::min<size_t>(size, tableLength_));
        std::memcpy(buffer, table_, size);
        return true;
    }
    void CloseCounterTable() override { keyOpen_ = false; }
    long QueryPerformanceData(const char* objectIndex, uint8_t* buffer, uint32_t& size) override {
        Check(!keyOpen_, "the counter-name key is closed before the query");
        Check(std::strlen(objectIndex) > 0, "the query names an object");
        Check(size <= perf::kLargestValue, "the performance buffer is capped");
        Check(++queries_ <= 101, "the retries end");
        if (size < served_) {
            size = served_;
            return perf::kMoreData;
        }
        size_t copied = std::min<size_t>(blockLength_, served_);
        std::memcpy(buffer, block_, copied);
        std::memset(buffer + copied, fill_, served_ - copied);
        size = served_;
        return 0;
    }
    int ConvertName(const char16_t* name, char* out) override {
        return perf::ConvertAsciiName(name, out, perf::kNameBuffer);
    }

private:
    const uint8_t* table_;
    size_t tableLength_;
    uint32_t claimedTable_;
    const uint8_t* block_;
    size_t blockLength_;
    uint32_t served_;
    uint8_t fill_;
    bool keyOpen_ = false;
    int queries_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < perf::kInputHeader) return 0;
    std::vector<perf::ProcessEntry> entries;
    {
        InputMachine machine(data, size);
        entries = perf::ReadProcesses(machine);
    }
    Check(entries.size() <= static_cast<size_t>(perf::kMaxInstances), "at most 255 entries");
    for (const perf::ProcessEntry& e : entries) {
        if (e.name == "unknown") continue;
        Check(e.name.size() >= 4 && e.name.compare(e.name.size() - 4, 4, ".exe") == 0, "a name ends in .exe");
        std::string base = e.name.substr(0, e.name.size() - 4);
        Check(base.size() <= 259, "a name fits the conversion buffer");
        Check(!perf::EqualsAsciiNoCase(base.c_str(), "_Total"), "_Total yields no entry");
    }
    return 0;
}
