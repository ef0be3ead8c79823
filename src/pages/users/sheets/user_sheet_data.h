// What the pages of a user's sheet share: the user, what the machine has of it, and whether
// anything reached the machine.
#pragma once
#include "pages/users/account_calls.h"

#include <string>
#include <vector>

struct CUserSheetData {
    std::wstring m_strMachine;
    std::wstring m_strUser;  // as the machine named it
    CUserInfo m_info;                      // as the machine has it, after what was written
    std::vector<CGroupChoice> m_groups;    // the machine's groups, as the page shows them
    std::vector<std::wstring> m_memberOf;  // shown names of the groups the user is in
    bool m_bChanged = false;               // something reached the machine

    const CGroupChoice* GroupShownAs(const std::wstring& shown) const;
};
