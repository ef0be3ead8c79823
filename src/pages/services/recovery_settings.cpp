/*
 * Turns a service's failure actions into the texts of a page and works out from the edited texts
 * what has to be written back. ChangeOf runs FieldsOf again on the same machine settings and
 * treats each text that differs as an edit. It therefore needs the very settings the page was
 * filled from; with newer ones, changes made elsewhere would pass for the user's edits.
 */
#include "pages/services/recovery_settings.h"

#include <algorithm>

namespace svcconfig {
namespace {

constexpr uint32_t kSecondsADay = 86400;
constexpr uint32_t kMillisecondsAMinute = 60000;
// The largest count whose seconds still fit in 32 bits: 49710 * 86400 is 4294944000, while one day
// more would wrap round. ChangeOf relies on this bound when it multiplies, and on the next one for
// minutes.
constexpr unsigned long kMostDays = 0xFFFFFFFFul / kSecondsADay;         // 49710
constexpr unsigned long kMostMinutes = 0xFFFFFFFFul / kMillisecondsAMinute;  // 71582
// The delay a new action takes when the machine has none that does something.
constexpr uint32_t kDefaultDelay = kMillisecondsAMinute;

// A period that is no whole number of the field's unit, in seconds: short enough for the field.
std::string Seconds(const std::string& number) { return number + " s"; }

std::string ResetText(uint32_t seconds) {
    // This test comes first because kNeverReset is no whole number of days and would otherwise
    // show as a count of seconds.
    if (seconds == kNeverReset) return "never";
    if (seconds % kSecondsADay == 0) return std::to_string(seconds / kSecondsADay);
    return Seconds(std::to_string(seconds));
}

std::string DelayText(uint32_t milliseconds) {
    if (milliseconds % kMillisecondsAMinute == 0) return std::to_string(milliseconds / kMillisecondsAMinute);
    std::string number = std::to_string(milliseconds / 1000);
    if (uint32_t rest = milliseconds % 1000) {
        // Adding 1000 keeps the leading zeros of the fraction: for 2050 ms the rest 50 becomes
        // "1050", then "050", then "05", and the field shows "2.05 s".
        std::string fraction = std::to_string(1000 + rest).substr(1);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        number += "." + fraction;
    }
    return Seconds(number);
}

uint32_t FirstDelay(const FailureActions& machine) {
    for (const RawAction& a : machine.actions) {
        if (a.type != kNoAction) return a.delay;
    }
    return kDefaultDelay;
}

// A whole number of at most `most`, or false.
bool ReadWhole(const std::string& text, unsigned long most, unsigned long& out) {
    // Ten digits are enough for any 32-bit value and keep std::stoull from overflowing. Signs,
    // blanks and unit suffixes are refused, so "never" or "30 s" passes ChangeOf just as unedited
    // text.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long long value = std::stoull(text);
    if (value > most) return false;
    out = static_cast<unsigned long>(value);
    return true;
}

bool SameActions(const std::vector<RawAction>& a, const std::vector<RawAction>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RawAction& x, const RawAction& y) { return x.type == y.type && x.delay == y.delay; });
}

}  // namespace

bool HasAction(const std::vector<RawAction>& actions, int32_t type) {
    return std::any_of(actions.begin(), actions.end(), [&](const RawAction& a) { return a.type == type; });
}

RecoveryFields FieldsOf(const FailureActions& machine) {
    RecoveryFields fields;
    const size_t n = machine.actions.size();
    // With the single action {restart}, all three slots show restart. The n > 0 test keeps n - 1
    // from wrapping when there are no actions.
    for (size_t i = 0; i < kSlots && n > 0; ++i) fields.actions[i] = machine.actions[std::min(i, n - 1)].type;
    fields.reset = ResetText(machine.resetPeriod);
    fields.delay = DelayText(FirstDelay(machine));
    SplitCommand(machine.command, fields.program, fields.parameters);
    return fields;
}

RecoveryField ChangeOf(const FailureActions& machine, const RecoveryFields& typed, RecoveryChange& out) {
    const RecoveryFields shown = FieldsOf(machine);
    out = RecoveryChange();
    uint32_t reset = machine.resetPeriod;
    unsigned long number = 0;
    if (typed.reset != shown.reset) {
        if (!ReadWhole(typed.reset, kMostDays, number)) return RecoveryField::kReset;
        reset = static_cast<uint32_t>(number) * kSecondsADay;
    }
    uint32_t delay = FirstDelay(machine);
    const bool newDelay = typed.delay != shown.delay;
    if (newDelay) {
        if (!ReadWhole(typed.delay, kMostMinutes, number)) return RecoveryField::kDelay;
        delay = static_cast<uint32_t>(number) * kMillisecondsAMinute;
    }
    bool newSlot[kSlots] = {}, anyNewSlot = false, runs = false, newlyRuns = false;
    for (size_t i = 0; i < kSlots; ++i) {
        newSlot[i] = typed.actions[i] != shown.actions[i];
        anyNewSlot = anyNewSlot || newSlot[i];
        runs = runs || typed.actions[i] == kRunCommand;
        newlyRuns = newlyRuns || (newSlot[i] && typed.actions[i] == kRunCommand);
    }
    const bool newCommand = typed.program != shown.program || typed.parameters != shown.parameters;
    // A missing program is refused when the user edited the command or newly chose to run one. A
    // machine that already runs an empty command can still have its other settings changed.
    if (runs && (newCommand || newlyRuns) && typed.program.empty()) return RecoveryField::kProgram;
    if (runs && newCommand) {
        out.commandLine = JoinCommand(typed.program, typed.parameters);
        out.command = out.commandLine != machine.command;
    }

    std::vector<RawAction> list = machine.actions;
    // The failures the page shows become actions of their own before one of them changes (the
    // manager repeats the last), and a reset period needs actions to be kept with.
    if (anyNewSlot || (list.empty() && reset != machine.resetPeriod)) {
        // With {restart} on the machine and the second slot changed to run a command, the list
        // first grows to three restarts and then becomes restart, run, restart. Without the
        // padding the loop below would never reach the second slot.
        const RawAction last = list.empty() ? RawAction{kNoAction, 0} : list.back();
        while (list.size() < kSlots) list.push_back(last);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const size_t slot = std::min(i, kSlots - 1);
        const int32_t wanted = typed.actions[slot];
        // An entry that already has the wanted type keeps its own delay unless the delay was
        // edited too. In a list of five, an edit of the third slot reaches the last three entries.
        if (newSlot[slot] && list[i].type != wanted) {
            list[i].type = wanted;
            list[i].delay = wanted == kNoAction ? 0 : delay;
        } else if (newDelay && list[i].type != kNoAction) {
            list[i].delay = delay;
        }
    }
    // The results are compared, not the edit marks: "02" typed over "2" counts as an edit but
    // gives the same period, so it causes no write.
    out.actions = reset != machine.resetPeriod || !SameActions(list, machine.actions);
    out.resetPeriod = reset;
    out.list = std::move(list);
    return RecoveryField::kNone;
}

}  // namespace svcconfig
