// What the Recovery page shows of a service's failure actions, and what it writes back: the
// machine's settings with the user's edits, and everything the user did not edit exactly as the
// machine has it (the reset period, every delay, the command, and the actions beyond the third).
// Platform-free.
#pragma once
#include "pages/services/service_config.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace svcconfig {

// SC_ACTION_TYPE.
constexpr int32_t kNoAction = 0, kRestart = 1, kReboot = 2, kRunCommand = 3;
// The reset period of a fail count that is never reset (INFINITE).
constexpr uint32_t kNeverReset = 0xFFFFFFFFu;
// The page's three actions: the first failure, the second, and every later one.
constexpr size_t kSlots = 3;

// What the page's fields hold.
struct RecoveryFields {
    int32_t actions[kSlots] = {kNoAction, kNoAction, kNoAction};
    std::string reset;  // days
    std::string delay;  // minutes
    Text program, parameters;
};

// The fields for what the machine has. A failure beyond the machine's actions shows its last
// one, which the manager repeats. The reset period shows in whole days, as "never", or in
// seconds ("3600 s") when it is not a whole number of days; the delay (that of the first action
// that does something) in whole minutes, or in seconds ("30 s", "1.5 s") when it is not a whole
// number of minutes.
RecoveryFields FieldsOf(const FailureActions& machine);

// What to write. `actions`: the reset period and the actions are written (a null action array
// would leave both as they are); `command`: the command line is.
struct RecoveryChange {
    bool actions = false;
    uint32_t resetPeriod = 0;
    std::vector<RawAction> list;
    bool command = false;
    Text commandLine;
};

// A field the user left wrong: a reset period or a delay that is no whole number in range,
// or a program to run that is empty.
enum class RecoveryField { kNone, kReset, kDelay, kProgram };

// The change that turns what the machine has into what the page holds; kNone, or the field
// that is wrong. A field whose text is as FieldsOf shows it is not edited. An edited action
// changes the actions it stands for (the third all of the machine's later ones) and takes the
// delay; an edited delay goes to every action that does something.
RecoveryField ChangeOf(const FailureActions& machine, const RecoveryFields& typed, RecoveryChange& out);

bool HasAction(const std::vector<RawAction>& actions, int32_t type);

}  // namespace svcconfig
