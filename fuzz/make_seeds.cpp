// Writes the fuzzer's seed corpus: well-formed tables and blocks in the published layout.
#include "fuzz/perf_input.h"
#include "pages/processes/perf_reader.h"
#include "seam/sim/perf_builder.h"

#include <cstdio>
#include <string>

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    const std::vector<uint8_t> table = perf::StandardCounterTable();
    Write(dir + "/empty-block", perf::MakeInput(table, perf::BuildProcessBlock({})));
    Write(dir + "/three", perf::MakeInput(table, perf::BuildProcessBlock({{u"Idle", 0}, {u"System", 8}, {u"_Total", 0}})));
    std::vector<perf::ProcessSample> many;
    for (int i = 0; i < 40; ++i) many.push_back({u"process" + std::u16string(1, static_cast<char16_t>('a' + i % 26)), i * 4});
    Write(dir + "/forty", perf::MakeInput(table, perf::BuildProcessBlock(many)));
    // Served larger than the first buffer, so that the query grows it.
    Write(dir + "/grown", perf::MakeInput(table, perf::BuildProcessBlock(many), 0, 240));
    // Every instance naming one string that runs on into the fill, served at the largest size
    // the reader takes: the layout a machine would use to make the reader copy the block once
    // per instance, which the fuzz run's memory limits must catch.
    Write(dir + "/shared-name",
          perf::MakeInput(table, perf::BuildHostileBlock(0), 0, (perf::kLargestValue - 25600) / 256, 'a'));
    return 0;
}
