// A list of names with a drop-down of names to add and Add and Remove buttons, which knows
// what was added and removed since it was filled or since the changes were written.
#pragma once
#include "platform/seam/win32.h"

#include <string>
#include <vector>

class CPickList {
public:
    // Binds the dialog's list box and drop-down list; `current` is shown, `choices` offered
    // (those already shown left out).
    void Attach(HWND list, HWND choices, std::vector<std::string> current, std::vector<std::string> offered);
    // The Add and Remove buttons; false when there was nothing to add or remove.
    bool Add();
    bool Remove();

    std::vector<std::string> Added() const;
    std::vector<std::string> Removed() const;
    // A change that reached the machine: the name now counts as written.
    void Written(const std::string& name, bool member);

private:
    void Refill();

    HWND m_hList = nullptr;
    HWND m_hChoices = nullptr;
    std::vector<std::string> m_written;  // as the machine has it
    std::vector<std::string> m_current;  // as the user left it
    std::vector<std::string> m_offered;
};
