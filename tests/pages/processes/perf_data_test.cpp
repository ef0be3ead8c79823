// The performance-data reader on well-formed and malformed bytes.
#include "pages/processes/perf_data.h"
#include "seam/sim/perf_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using perf::BuildCounterTable;
using perf::BuildProcessBlock;
using perf::FindIndexes;

namespace {

// Owned copies of what the reader passes to its callback, so the entries can be examined after the
// walk has returned.
struct Walked {
    std::u16string name;
    bool fits;
    int32_t id;
};

// Collects one entry per callback, in walk order, so the size of the result is the number of
// instances the reader yielded before it stopped.
std::vector<Walked> WalkProcesses(const uint8_t* data, size_t size, uint32_t idCounter) {
    std::vector<Walked> out;
    perf::WalkProcesses(data, size, idCounter,
                        [&](const perf::RawInstance& i) { out.push_back({i.name, i.nameFits, i.id}); });
    return out;
}

std::vector<uint8_t> Table(const std::vector<std::pair<std::string, std::string>>& pairs) { return BuildCounterTable(pairs); }

// Overwrites four bytes, lowest first: 0x7FFFFFF0 is stored as F0 FF FF 7F. Nothing checks the
// range, so at + 4 must not exceed the size of b.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kObject = 88;                     // where the builder puts the object
// This is 232: the object at 88, its 64-byte header, then two definitions of 40 bytes each. A
// builder that wrote another number of definitions would shift the instances and make the damage
// below land elsewhere.
constexpr size_t kFirstInstance = 88 + 64 + 80;    // after two counter definitions

TEST(CounterTable, FindsTheIndexesAsWrittenAndTheLastOccurrenceWins) {
    auto table = Table({{"2", "System"}, {"230", "Process"}, {"784", "ID Process"}, {"1784", "ID Process"}});
    perf::CounterIndexes found = FindIndexes(table.data(), table.size());
    ASSERT_TRUE(found.hasProcessObject);
    EXPECT_EQ("230", found.processObject);
    ASSERT_TRUE(found.hasIdCounter);
    EXPECT_EQ(1784u, found.idCounter);

    // Names match whatever their case, and the object index is kept as text, so the leading zero
    // of "0230" survives.
    auto padded = Table({{"0230", "process"}, {"784", "id process"}});
    EXPECT_EQ("0230", FindIndexes(padded.data(), padded.size()).processObject);
}

TEST(CounterTable, MalformedTablesEndTheWalkWithWhatWasRead) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool process, id;
    };
    auto noTerminator = Table({{"230", "Process"}, {"784", "ID Process"}});
    noTerminator.resize(noTerminator.size() - 3);  // the last name loses its NUL and the end
    // The name matches but its index "x" is not a number, so the id counter goes unreported while
    // the complete Process pair before it still counts.
    auto noDigits = Table({{"230", "Process"}, {"x", "ID Process"}});
    std::vector<uint8_t> first = {'P', 'r', 'o', 'c', 'e', 's', 's', 0, 0};
    // "name first" holds a name where an index is expected, and "empty" passes size 0 with a data
    // pointer that may be null.
    for (const Case& c : {Case{"missing terminator", noTerminator, true, false}, Case{"no digits", noDigits, true, false},
                          Case{"name first", first, false, false}, Case{"empty", {}, false, false},
                          Case{"no names", Table({{"1", "1847"}}), false, false}}) {
        perf::CounterIndexes found = FindIndexes(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.process, found.hasProcessObject) << c.what;
        EXPECT_EQ(c.id, found.hasIdCounter) << c.what;
    }
}

TEST(ProcessBlock, WalksInstancesWithTheirIds) {
    auto block = BuildProcessBlock({{u"Idle", 0}, {u"System", 8}, {u"explorer", -5}});
    auto instances = WalkProcesses(block.data(), block.size(), 784);
    ASSERT_EQ(3u, instances.size());
    EXPECT_EQ(u"Idle", instances[0].name);
    EXPECT_EQ(0, instances[0].id);
    EXPECT_EQ(u"System", instances[1].name);
    EXPECT_EQ(8, instances[1].id);
    EXPECT_EQ(-5, instances[2].id);
}

TEST(ProcessBlock, WalksAtMost255Instances) {
    std::vector<perf::ProcessSample> many;
    // Of these 300 samples the last 45 yield nothing.
    for (int i = 0; i < 300; ++i) many.push_back({u"p", i});
    auto block = BuildProcessBlock(many);
    EXPECT_EQ(255u, WalkProcesses(block.data(), block.size(), 784).size());
}

TEST(ProcessBlock, WithoutTheIdCounterOrSignatureThereAreNoEntries) {
    auto block = BuildProcessBlock({{u"Idle", 0}});
    EXPECT_TRUE(WalkProcesses(block.data(), block.size(), 999).empty());
    // One wrong signature byte is enough to reject the whole block, even when asked for 784, the
    // id counter that the block does hold.
    block[0] = 'X';
    EXPECT_TRUE(WalkProcesses(block.data(), block.size(), 784).empty());
}

TEST(ProcessBlock, MalformedBlocksEndTheWalkInsideTheBytes) {
    auto good = BuildProcessBlock({{u"Idle", 0}, {u"System", 8}, {u"smss", 20}});
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        // Entries yielded before the damage is met: a claim of 200 instances still gives the 3
        // real ones, and cutting 30 bytes loses just the last of the three.
        size_t expected;
    };
    // 0x7FFFFFF0 is positive even as a signed number, so a check for negative offsets alone would
    // let it through. "counters claimed" also renames the second definition from 784 to 1, so the
    // search does not find the id there and has to face the false count of 100000.
    const Case cases[] = {
        {"no instances", [](auto& b) { Put32(b, kObject + 40, 0xFFFFFFFF); }, 0},
        {"header outside", [](auto& b) { Put32(b, 24, 0x7FFFFFF0); }, 0},
        {"definitions outside", [](auto& b) { Put32(b, kObject + 8, 0x7FFFFFF0); }, 0},
        {"counters claimed", [](auto& b) { Put32(b, kObject + 32, 100000); Put32(b, kObject + 64 + 40 + 4, 1); }, 0},
        {"instances outside", [](auto& b) { Put32(b, kObject + 4, 0x7FFFFFF0); }, 0},
        {"zero-length instance", [](auto& b) { Put32(b, kFirstInstance, 0); }, 0},
        {"zero-length counter block", [](auto& b) { Put32(b, kFirstInstance + 40, 0); }, 0},  // "Idle" takes 40 bytes
        {"name outside", [](auto& b) { Put32(b, kFirstInstance + 16, 0x7FFFFFF0); }, 0},
        {"id outside", [](auto& b) { Put32(b, kObject + 64 + 40 + 36, 0x7FFFFFF0); }, 0},
        {"more instances than data", [](auto& b) { Put32(b, kObject + 40, 200); }, 3},
        {"cut short", [](auto& b) { b.resize(b.size() - 30); }, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // The damage may shrink the vector as well as change bytes, so the exact copy is sized
        // after it.
        c.damage(bytes);
        // A copy of exactly the bytes, so that the sanitizer sees any read past them.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        // A vector keeps its capacity when resized down, so reading 30 bytes past the end of the
        // shortened one could still stay inside its allocation.
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        EXPECT_EQ(c.expected, WalkProcesses(exact.get(), bytes.size(), 784).size()) << c.what;
    }
}

TEST(ProcessBlock, NameWithoutTerminatorEndsTheWalk) {
    auto block = BuildProcessBlock({{u"Idle", 0}});
    // The instance header takes 24 bytes and the name follows it, so the block ends at 232 + 24 +
    // 4 = 260.
    block.resize(kFirstInstance + 24 + 4);  // the name's first two characters, no NUL
    EXPECT_TRUE(WalkProcesses(block.data(), block.size(), 784).empty());
}

}  // namespace

namespace {

// One instance whose name offset points at `units` non-NUL units, ended by a NUL unless the
// bytes end first.
std::vector<uint8_t> BlockWithNameOf(size_t units, bool terminated) {
    auto block = BuildProcessBlock({{u"x", 8}});
    // The name is appended behind everything the builder wrote, and the instance's offset, which
    // counts from the instance itself, is turned to it. The built name "x" stays in place unused.
    const size_t name = block.size();
    Put32(block, kFirstInstance + 16, static_cast<uint32_t>(name - kFirstInstance));
    for (size_t i = 0; i < units; ++i) block.insert(block.end(), {'a', 0});
    if (terminated) block.insert(block.end(), {0, 0});
    return block;
}

// A name that is too long costs only the name: the entry stays, with its id, an empty name and the
// flag cleared. With 260 units the limit is passed before the missing NUL matters, with 258 it is
// not.
TEST(ProcessBlock, NamesLongerThan259UnitsAreNeitherCopiedNorScannedToTheirEnd) {
    struct Case {
        size_t units;
        bool terminated;
        size_t entries;
        bool fits;
    };
    const Case cases[] = {
        {259, true, 1, true},    // the longest name that fits
        {260, true, 1, false},   // one unit more
        {260, false, 1, false},  // its end is not looked for
        {100000, true, 1, false},
        {258, false, 0, false},  // the bytes end inside a name that might fit: the walk ends
    };
    for (const Case& c : cases) {
        auto block = BlockWithNameOf(c.units, c.terminated);
        auto instances = WalkProcesses(block.data(), block.size(), 784);
        ASSERT_EQ(c.entries, instances.size()) << c.units;
        // No entry was yielded, so there is no instances[0] to examine.
        if (!c.entries) continue;
        EXPECT_EQ(c.fits, instances[0].fits) << c.units;
        EXPECT_EQ(c.fits ? c.units : 0, instances[0].name.size()) << c.units;
        EXPECT_EQ(8, instances[0].id) << c.units;
    }
}

}  // namespace
