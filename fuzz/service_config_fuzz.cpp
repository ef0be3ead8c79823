// Fuzzes the reader of what a service manager returns: the configuration, the description,
// the failure actions (and what the Recovery page shows of them) and the dependents, over the
// same bytes. The buffer's pointers count from address 0, so that the fuzzer can aim them
// inside it.
#include "pages/services/recovery_settings.h"
#include "pages/services/service_config.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    svcconfig::Bytes bytes(data, size, 0);
    svcconfig::Config config;
    svcconfig::ReadConfig(bytes, config);
    svcconfig::Text description;
    svcconfig::ReadDescription(bytes, description);
    svcconfig::FailureActions actions;
    svcconfig::ReadFailureActions(bytes, actions);
    svcconfig::FieldsOf(actions);
    std::vector<svcconfig::Entry> entries = svcconfig::ReadEntries(bytes, size > 0 ? data[0] : 0);
    svcconfig::Text program, parameters;
    svcconfig::SplitCommand(config.path, program, parameters);
    return actions.actions.size() > svcconfig::kMostActions || entries.size() > 255 ? 1 : 0;
}
