// Writes the fuzzer's seed corpus: well-formed blocks in the published layout and tables.
#include "platform/sim/perf_builder.h"

#include <cstdio>
#include <string>

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t idCounter, bool prefixed) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (prefixed) {
        uint8_t prefix[4] = {static_cast<uint8_t>(idCounter), static_cast<uint8_t>(idCounter >> 8),
                             static_cast<uint8_t>(idCounter >> 16), static_cast<uint8_t>(idCounter >> 24)};
        std::fwrite(prefix, 1, 4, f);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    Write(dir + "/table", perf::StandardCounterTable(), 0, false);
    Write(dir + "/empty-block", perf::BuildProcessBlock({}), 784, true);
    Write(dir + "/three", perf::BuildProcessBlock({{u"Idle", 0}, {u"System", 8}, {u"_Total", 0}}), 784, true);
    std::vector<perf::ProcessSample> many;
    for (int i = 0; i < 40; ++i) many.push_back({u"process" + std::u16string(1, static_cast<char16_t>('a' + i % 26)), i * 4});
    Write(dir + "/forty", perf::BuildProcessBlock(many), 784, true);
    return 0;
}
