// The performance-data reader on well-formed and malformed bytes.
#include "pages/processes/perf_data.h"
#include "platform/sim/perf_builder.h"

#include <gtest/gtest.h>

#include <cstring>

using perf::BuildCounterTable;
using perf::BuildProcessBlock;
using perf::FindIndexes;
using perf::WalkProcesses;

namespace {

std::vector<uint8_t> Table(const std::vector<std::pair<std::string, std::string>>& pairs) { return BuildCounterTable(pairs); }

// Writes v low byte first over four bytes that must already exist: the vector is neither checked
// nor grown. 0x7FFFFFF0 at offset 24 becomes F0 FF FF 7F in bytes 24 to 27.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kObject = 88;                     // where the builder puts the object
// Comes to 232: a 64-byte object header and two counter definitions of 40 bytes each. The damage
// cases reach the second definition as kObject + 64 + 40, so these sums must change together if
// the builder's layout does.
constexpr size_t kFirstInstance = 88 + 64 + 80;    // after two counter definitions

TEST(CounterTable, FindsTheIndexesAsWrittenAndTheLastOccurrenceWins) {
    // "ID Process" stands under both 784 and 1784, so the expected 1784 shows that a later pair
    // replaces an earlier one.
    auto table = Table({{"2", "System"}, {"230", "Process"}, {"784", "ID Process"}, {"1784", "ID Process"}});
    perf::CounterIndexes found = FindIndexes(table.data(), table.size());
    ASSERT_TRUE(found.hasProcessObject);
    EXPECT_EQ("230", found.processObject);
    ASSERT_TRUE(found.hasIdCounter);
    EXPECT_EQ(1784u, found.idCounter);

    // The object's index is kept as text, so its leading zero must survive, and the lower-case
    // names must match as well.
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
    auto noDigits = Table({{"230", "Process"}, {"x", "ID Process"}});
    // A name with no index string before it, so there is nothing to pair it with.
    std::vector<uint8_t> first = {'P', 'r', 'o', 'c', 'e', 's', 's', 0, 0};
    // Damage in the second pair must not cost the first, hence true for the process and false for
    // the id. In the empty case data() may be null, so the reader has to accept that with size
    // zero.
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
    // Ids are signed: -5 must not come back as a large positive number.
    EXPECT_EQ(-5, instances[2].id);
}

TEST(ProcessBlock, WalksAtMost255Instances) {
    std::vector<perf::ProcessSample> many;
    // The block really holds 300 instances, so it is the walk's own limit, not the end of the
    // data, that gives 255.
    for (int i = 0; i < 300; ++i) many.push_back({u"p", i});
    auto block = BuildProcessBlock(many);
    EXPECT_EQ(255u, WalkProcesses(block.data(), block.size(), 784).size());
}

TEST(ProcessBlock, WithoutTheIdCounterOrSignatureThereAreNoEntries) {
    auto block = BuildProcessBlock({{u"Idle", 0}});
    EXPECT_TRUE(WalkProcesses(block.data(), block.size(), 999).empty());
    // Breaks the signature at the very start. The block is changed in place, so the check with the
    // unknown counter 999 has to come first.
    block[0] = 'X';
    EXPECT_TRUE(WalkProcesses(block.data(), block.size(), 784).empty());
}

TEST(ProcessBlock, MalformedBlocksEndTheWalkInsideTheBytes) {
    auto good = BuildProcessBlock({{u"Idle", 0}, {u"System", 8}, {u"smss", 20}});
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        // How many instances are read before the damage ends the walk; those already read are
        // kept, so "cut short" still gives two of three.
        size_t expected;
    };
    // Each case spoils one field of the good block. "counters claimed" also changes the second
    // definition's index, because the search would otherwise stop at 784 before the false count
    // mattered.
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
        // A fresh copy for each case, so that one case's damage does not carry into the next.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // A copy of exactly the bytes, so that the sanitizer sees any read past them.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        EXPECT_EQ(c.expected, WalkProcesses(exact.get(), bytes.size(), 784).size()) << c.what;
    }
}

TEST(ProcessBlock, NameWithoutTerminatorEndsTheWalk) {
    auto block = BuildProcessBlock({{u"Idle", 0}});
    // Cuts at 232 + 24 + 4 = 260, after the 24-byte instance definition and two UTF-16 units. The
    // name starts inside the bytes but never ends, so the entry is dropped rather than shown as
    // "Id".
    block.resize(kFirstInstance + 24 + 4);  // the name's first two characters, no NUL
    EXPECT_TRUE(WalkProcesses(block.data(), block.size(), 784).empty());
}

}  // namespace
