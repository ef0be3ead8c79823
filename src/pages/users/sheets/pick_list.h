// A list of names with a drop-down of names to add and Add and Remove buttons, which knows
// what was added and removed since it was filled or since the changes were written. The names
// stay as they were given: each entry of the two controls points to its name by its item data.
#pragma once
#include "seam/win32.h"

#include <string>
#include <vector>

class CPickList {
public:
    // Binds the dialog's list box and drop-down list; `current` is shown, `choices` offered
    // (those already shown left out).
    void Attach(HWND list, HWND choices, std::vector<std::wstring> current, std::vector<std::wstring> offered);
    // The Add and Remove buttons; false when there was nothing to add or remove.
    bool Add();
    bool Remove();

    std::vector<std::wstring> Added() const;
    std::vector<std::wstring> Removed() const;
    // A change that reached the machine: the name now counts as written.
    void Written(const std::wstring& name, bool member);

private:
    void Refill();

    HWND m_hList = nullptr;
    HWND m_hChoices = nullptr;
    std::vector<std::wstring> m_written;  // as the machine has it
    std::vector<std::wstring> m_current;  // as the user left it
    std::vector<std::wstring> m_offered;
    std::vector<std::wstring> m_shownChoices;  // the drop-down's entries, by their item data
};
