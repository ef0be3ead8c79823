// The machine name in its two forms: "\\NAME" as the calls take it, NAME as the user reads it.
#pragma once
#include "framework/strings.h"
#include "platform/seam/platform.h"

#include <string>

namespace netapi {

// NAME of "\\NAME"; the empty text for the empty name, which stands for the local computer.
inline std::string ComputerName(const std::string& machine) {
    return machine.size() > 2 ? machine.substr(2) : std::string();
}

// The local computer's name; the empty text when it cannot be read.
inline std::string LocalComputerName() {
    char name[260] = {};
    DWORD size = sizeof name;
    return sys().GetComputerNameA(name, &size) ? std::string(name) : std::string();
}

// The computer as messages and titles name it: NAME, or the local computer's name for the
// empty name.
inline std::string ShownComputerName(const std::string& machine) {
    std::string name = ComputerName(machine);
    return name.empty() ? LocalComputerName() : name;
}

// Whether `machine` ("\\NAME", or empty) is the local computer called `localName`.
inline bool NamesLocalComputer(const std::string& machine, const std::string& localName) {
    return machine.empty() || (machine.size() >= 2 && fw::EqualsNoCase(machine.substr(2), localName));
}

}  // namespace netapi
