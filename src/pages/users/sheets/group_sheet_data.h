// What the page of a group's sheet works on: the group, its description and members, the
// users to add, and whether anything reached the machine.
#pragma once
#include "pages/users/user_target.h"

#include <string>
#include <vector>

struct CGroupSheetData {
    std::wstring m_strMachine;
    CUserTarget m_group;
    std::wstring m_strComment;              // as the machine has it
    std::vector<std::wstring> m_members;    // as the page shows them
    std::vector<std::wstring> m_users;      // the machine's users, to add
    bool m_bChanged = false;
};
