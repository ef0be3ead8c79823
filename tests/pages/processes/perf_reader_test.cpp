// The whole reader over a machine that answers from bytes: the table and block sizes it takes,
// the names it gives, and what stays when memory runs out.
#include "fuzz/perf_input.h"
#include "pages/processes/perf_reader.h"
#include "seam/sim/perf_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Allocations fail from the armed count on, while armed.
long g_allocationsLeft = -1;

// A negative count never fails, a positive one is used up, and zero stays zero: armed with 2, two
// allocations succeed and those after them fail until the count is set again.
void* Allocate(size_t size) {
    if (g_allocationsLeft == 0) return nullptr;
    if (g_allocationsLeft > 0) --g_allocationsLeft;
    // malloc(0) may return null, which the callers would take for exhausted memory.
    return std::malloc(size ? size : 1);
}

}  // namespace

// Replaces the global operator for the whole test program, so allocations made inside the reader
// and the standard library draw on the same count.
void* operator new(size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// Every replaced new takes its memory from malloc, so each delete has to give it back with free.
// Freeing does not raise the count again.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// Answers the reader from two byte vectors and records what it asked for. The claimed sizes let it
// announce gigabytes without holding them.
class FakeMachine : public perf::PerfMachine {
public:
    std::vector<uint8_t> table = perf::StandardCounterTable();
    std::vector<uint8_t> block;
    uint32_t claimedTable = 0;      // when set, the table size reported
    uint32_t claimedBlock = 0;      // when set, the size the first query reports, too small or not
    // Set on opening and cleared on closing, so a value still true after a read means that the
    // close was skipped.
    bool keyOpen = false;
    int tableReads = 0;
    std::vector<uint32_t> queries;  // the buffer size of each performance query

    bool OpenCounterTable(uint32_t& size) override {
        keyOpen = true;
        size = claimedTable ? claimedTable : static_cast<uint32_t>(table.size());
        return true;
    }
    // Copies the real table even when a larger size was claimed, and gives back the number of
    // bytes written.
    bool ReadCounterTable(uint8_t* buffer, uint32_t& size) override {
        ++tableReads;
        if (size < table.size()) return false;
        std::memcpy(buffer, table.data(), table.size());
        size = static_cast<uint32_t>(table.size());
        return true;
    }
    void CloseCounterTable() override { keyOpen = false; }
    long QueryPerformanceData(const char*, uint8_t* buffer, uint32_t& size) override {
        // Recorded before the answer is chosen, so a size of 1 below means the first query. This
        // push_back allocates too, so while armed it can throw from inside the reader's call.
        queries.push_back(size);
        if (size < block.size() || (claimedBlock && queries.size() == 1)) {
            size = claimedBlock && queries.size() == 1 ? claimedBlock : static_cast<uint32_t>(block.size());
            return perf::kMoreData;
        }
        std::memcpy(buffer, block.data(), block.size());
        size = static_cast<uint32_t>(block.size());
        return 0;
    }
};

// Joins name and id into one text such as "Idle.exe=0", so that a whole list can be compared at
// once. The digits are ASCII and widen unit by unit.
std::vector<std::u16string> Names(const std::vector<perf::ProcessEntry>& entries) {
    std::vector<std::u16string> names;
    for (const perf::ProcessEntry& e : entries) {
        std::string id = std::to_string(e.id);
        names.push_back(e.name + u"=" + std::u16string(id.begin(), id.end()));
    }
    return names;
}

// The names come as the machine wrote them, each unit kept: "café" and its look-alike stay two.
TEST(Reader, NamesWithExeUnknownAndTotalSkipped) {
    FakeMachine machine;
    std::u16string long260(260, u'a'), long259(259, u'a');
    // Eight samples give seven entries: "_total" is dropped, 260 units become "unknown" while 259
    // still fit, and "x.exe" gains a second ".exe".
    machine.block = perf::BuildProcessBlock({{u"Idle", 0}, {u"_total", 0}, {u"caf\u00e9", 4}, {u"cafe\u0301", 3},
                                             {long260, 5}, {long259, 6}, {u"x.exe", 7}, {u"\u670D\u52A1", 8}});
    std::vector<std::u16string> expected = {u"Idle.exe=0", u"caf\u00e9.exe=4", u"cafe\u0301.exe=3", u"unknown=5",
                                            long259 + u".exe=6", u"x.exe.exe=7", u"\u670D\u52A1.exe=8"};
    EXPECT_EQ(expected, Names(perf::ReadProcesses(machine)));
    EXPECT_FALSE(machine.keyOpen);
}

TEST(Reader, SizesBeyondTheLargestAreNeverAllocated) {
    struct Case {
        const char* what;
        uint32_t table, block;
        size_t tableReads, queries;
    };
    // The second buffer is the reported size plus 25600, so a report of kLargestValue - 25600 asks
    // for exactly the largest size. One byte more ends the read after the first query.
    const Case cases[] = {
        {"table of the largest size", perf::kLargestValue, 0, 1, 1},
        {"table one byte larger", perf::kLargestValue + 1, 0, 0, 0},
        {"table of 4 GiB", 0xFFFFFFFF, 0, 0, 0},
        {"block of the largest size", 0, perf::kLargestValue - 25600, 1, 2},
        {"block one byte larger", 0, perf::kLargestValue - 25600 + 1, 1, 1},
        {"block of 4 GiB", 0, 0xFFFFFFFF, 1, 1},
    };
    for (const Case& c : cases) {
        FakeMachine machine;
        machine.block = perf::BuildProcessBlock({{u"Idle", 0}});
        // The table really grows here, so a read of the full size takes place. The NULs behind its
        // own bytes do not hide the indexes, and the one process is still listed.
        if (c.table == perf::kLargestValue) machine.table.resize(c.table, 0);  // the table's own bytes, then NULs
        else machine.claimedTable = c.table;
        machine.claimedBlock = c.block;
        auto entries = perf::ReadProcesses(machine);
        // && binds before ||: no entries are expected without any query, or when a single query
        // was answered with a block size that is too large.
        EXPECT_EQ(c.queries == 0 || c.queries == 1 && c.block ? 0u : 1u, entries.size()) << c.what;
        EXPECT_EQ(c.tableReads, static_cast<size_t>(machine.tableReads)) << c.what;
        EXPECT_EQ(c.queries, machine.queries.size()) << c.what;
        // The first query offers 51200 bytes; only a block case that reaches a second query ends
        // with the largest size.
        if (!machine.queries.empty()) EXPECT_EQ(c.block && c.queries == 2 ? perf::kLargestValue : 51200u, machine.queries.back()) << c.what;
        EXPECT_FALSE(machine.keyOpen) << c.what;
    }
}

// Every allocation of the read failing in turn: the key is closed and the entries are those
// yielded before memory ran out.
TEST(Reader, WhenMemoryRunsOutTheKeyIsClosedAndTheEntriesSoFarStay) {
    // Names of 26 units exceed the small-string buffers of the common libraries, so copying each
    // one allocates and gives the loop below more places to fail.
    std::vector<perf::ProcessSample> samples;
    for (int i = 0; i < 40; ++i) samples.push_back({u"process-with-a-long-name-" + std::u16string(1, u'a' + i % 26), i});
    FakeMachine machine;
    machine.block = perf::BuildProcessBlock(samples);
    const std::vector<std::u16string> all = Names(perf::ReadProcesses(machine));
    ASSERT_EQ(40u, all.size());
    bool completed = false;
    for (long n = 0; !completed && n < 1000; ++n) {
        // The machine is filled before the count is armed, so its own set-up is not what fails.
        FakeMachine failing;
        failing.block = machine.block;
        std::vector<perf::ProcessEntry> entries;
        g_allocationsLeft = n;
        entries = perf::ReadProcesses(failing);
        // Disarmed before Names and the checks, which allocate as well.
        g_allocationsLeft = -1;
        std::vector<std::u16string> names = Names(entries);
        completed = names == all;
        // Must hold before std::equal runs, which would otherwise read past the end of all.
        ASSERT_LE(names.size(), all.size()) << n;
        EXPECT_TRUE(std::equal(names.begin(), names.end(), all.begin())) << n;
        EXPECT_FALSE(failing.keyOpen) << n;
    }
    // Fails if 1000 allocations were not enough for a full read, in which case the loop never saw
    // success.
    EXPECT_TRUE(completed);
}

}  // namespace
