// What the Recovery page shows of the failure actions, and what it writes back after an edit.
#include "pages/services/recovery_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace svcconfig;

namespace {

// Checks the translation between a service's raw failure actions and the texts of the Recovery
// page, without a dialog or network. Machine builds the raw settings, FieldsOf turns them into
// what the page shows, a test edits those fields as a user would, and ChangeOf compares them with
// the settings to give either the field to refuse or the change to write. Machine has to stay
// above the function Text, whose name hides the type Text for the code after it.
FailureActions Machine(uint32_t reset, std::vector<RawAction> actions, Text command = Text()) {
    FailureActions machine;
    machine.resetPeriod = reset;
    machine.actions = std::move(actions);
    machine.command = std::move(command);
    return machine;
}

// Writes the actions as type/delay pairs in order, the delay in milliseconds: a restart after a
// minute and a reboot after 9 ms give "1/60000 2/9". An empty list gives an empty text.
std::string Text(const std::vector<RawAction>& actions) {
    std::string text;
    for (const RawAction& a : actions) text += (text.empty() ? "" : " ") + std::to_string(a.type) + "/" + std::to_string(a.delay);
    return text;
}

TEST(RecoverySettings, ShowsPeriodsAndDelaysExactly) {
    // Resets are stored in seconds and shown in days, delays in milliseconds and shown in minutes;
    // what does not divide evenly is shown in seconds. So 86400 is "1" but 90000 is "90000 s".
    // 49710 days and 71582 minutes are the largest whole numbers that fit in 32 bits.
    const struct {
        uint32_t reset, delay;
        const char *resetText, *delayText;
    } cases[] = {
        {0, 0, "0", "0"},
        {86400, 60000, "1", "1"},
        {kNeverReset, 120000, "never", "2"},
        {1, 1000, "1 s", "1 s"},
        {90000, 1250, "90000 s", "1.25 s"},
        {4294944000u, 4294920000u, "49710", "71582"},
        {4294967294u, 4294967295u, "4294967294 s", "4294967.295 s"},
    };
    for (const auto& c : cases) {
        RecoveryFields fields = FieldsOf(Machine(c.reset, {{kRestart, c.delay}}));
        EXPECT_EQ(c.resetText, fields.reset) << c.reset;
        EXPECT_EQ(c.delayText, fields.delay) << c.delay;
    }
    // No action that does something: a new one would wait a minute.
    EXPECT_EQ("1", FieldsOf(Machine(0, {{kNoAction, 0}})).delay);
}

TEST(RecoverySettings, AnEditChangesWhatItStandsForAndNothingElse) {
    struct Case {
        const char* what;
        FailureActions machine;
        int slot;  // -1: no slot edited
        int32_t type;
        const char* reset;  // nullptr: as shown
        const char* delay;
        bool written;
        const char* actions;
        uint32_t resetPeriod;
    };
    // An edited slot first spreads the list over the three slots, the last action repeating: one
    // restart becomes 1 1 1, and a reboot in the second gives 1 2 1. A typed delay of 3 minutes
    // becomes 180000 and reaches even the fourth action, which has no slot, while the one that
    // does nothing keeps 0.
    const Case cases[] = {
        {"the second of one repeated action", Machine(0, {{kRestart, 60000}}), 1, kReboot, nullptr, nullptr, true,
         "1/60000 2/60000 1/60000", 0},
        {"nothing", Machine(kNeverReset, {{kRestart, 5000}}), -1, 0, nullptr, nullptr, false, "1/5000", kNeverReset},
        {"a reset without actions keeps three that do nothing", Machine(0, {}), -1, 0, "2", nullptr, true,
         "0/0 0/0 0/0", 172800},
        {"a delay reaches every action that does something",
         Machine(0, {{kRestart, 1}, {kNoAction, 0}, {kReboot, 2}, {kRestart, 3}}), -1, 0, nullptr, "3", true,
         "1/180000 0/0 2/180000 1/180000", 0},
        {"an action set to none waits for nothing", Machine(7, {{kRestart, 60000}, {kReboot, 9}}), 0, kNoAction,
         nullptr, nullptr, true, "0/0 2/9 2/9", 7},
        {"a new action takes the delay shown", Machine(7, {{kNoAction, 0}, {kReboot, 90500}}), 0, kRestart, nullptr,
         nullptr, true, "1/90500 2/90500 2/90500", 7},
    };
    for (const Case& c : cases) {
        // Starts from the fields as shown, so that what a case leaves alone counts as unedited.
        // That is how a reset period of 7 seconds comes back as 7.
        RecoveryFields typed = FieldsOf(c.machine);
        if (c.slot >= 0) typed.actions[c.slot] = c.type;
        if (c.reset) typed.reset = c.reset;
        if (c.delay) typed.delay = c.delay;
        RecoveryChange change;
        ASSERT_EQ(RecoveryField::kNone, ChangeOf(c.machine, typed, change)) << c.what;
        EXPECT_EQ(c.written, change.actions) << c.what;
        EXPECT_EQ(c.actions, Text(change.list)) << c.what;
        EXPECT_EQ(c.resetPeriod, change.resetPeriod) << c.what;
        EXPECT_FALSE(change.command) << c.what;
    }
}

TEST(RecoverySettings, RefusesWhatIsNoWholeNumberOrNoProgram) {
    const FailureActions machine = Machine(86400, {{kRunCommand, 60000}}, u"\"C:\\Program Files\\a.exe\"  -x");
    auto check = [&](void (*edit)(RecoveryFields&)) {
        RecoveryFields typed = FieldsOf(machine);
        edit(typed);
        RecoveryChange change;
        return ChangeOf(machine, typed, change);
    };
    EXPECT_EQ(RecoveryField::kReset, check([](RecoveryFields& f) { f.reset = ""; }));
    // One day past the limit: 49711 * 86400 is 4295030400, more than 32 bits hold. The delay of
    // 71583 minutes below fails the same way, at 4294980000 ms.
    EXPECT_EQ(RecoveryField::kReset, check([](RecoveryFields& f) { f.reset = "49711"; }));
    EXPECT_EQ(RecoveryField::kReset, check([](RecoveryFields& f) { f.reset = "99999999999"; }));
    EXPECT_EQ(RecoveryField::kDelay, check([](RecoveryFields& f) { f.delay = "71583"; }));
    EXPECT_EQ(RecoveryField::kProgram, check([](RecoveryFields& f) { f.program = u""; }));
    EXPECT_EQ(RecoveryField::kNone, check([](RecoveryFields& f) { f.reset = "49710"; }));

    // The command is written when the program or its parameters were edited, joined again.
    RecoveryFields typed = FieldsOf(machine);
    typed.parameters = u"-y";
    RecoveryChange change;
    ASSERT_EQ(RecoveryField::kNone, ChangeOf(machine, typed, change));
    EXPECT_TRUE(change.command);
    EXPECT_EQ(u"\"C:\\Program Files\\a.exe\" -y", change.commandLine);
    // Editing the parameters alone leaves the failure actions out of the change.
    EXPECT_FALSE(change.actions);

    // Running a program the machine has none for needs one; left as it is, an empty one is kept.
    const FailureActions none = Machine(0, {{kRunCommand, 0}});
    typed = FieldsOf(none);
    EXPECT_EQ(RecoveryField::kNone, ChangeOf(none, typed, change));
    const FailureActions restarts = Machine(0, {{kRestart, 0}});
    typed = FieldsOf(restarts);
    // The third slot only repeated the restart until now. Choosing to run a program there makes
    // the empty program field an error, though the reset and delay are fine.
    typed.actions[2] = kRunCommand;
    EXPECT_EQ(RecoveryField::kProgram, ChangeOf(restarts, typed, change));
}

}  // namespace
