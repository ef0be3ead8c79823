// The machine name in its two forms: "\\NAME" as the calls take it, NAME as the user reads it.
// Both are wide, exactly as the network or the user gave them.
#pragma once
#include "framework/strings.h"
#include "seam/platform.h"

#include <string>

namespace netapi {

// NAME of "\\NAME"; the empty text for the empty name, which stands for the local computer.
inline std::wstring ComputerName(const std::wstring& machine) {
    return machine.size() > 2 ? machine.substr(2) : std::wstring();
}

// The local computer's name; the empty text when it cannot be read.
inline std::wstring LocalComputerName() {
    wchar_t name[260] = {};
    DWORD size = sizeof name / sizeof name[0];
    return sys().GetComputerNameW(name, &size) ? std::wstring(name) : std::wstring();
}

// The computer as messages and titles name it: NAME, or the local computer's name for the
// empty name.
inline std::wstring ShownComputerName(const std::wstring& machine) {
    std::wstring name = ComputerName(machine);
    return name.empty() ? LocalComputerName() : name;
}

// Whether `machine` ("\\NAME", or empty) is the local computer called `localName`.
inline bool NamesLocalComputer(const std::wstring& machine, const std::wstring& localName) {
    return machine.empty() || (machine.size() >= 2 && fw::EqualsNoCase(machine.substr(2), localName));
}

}  // namespace netapi
