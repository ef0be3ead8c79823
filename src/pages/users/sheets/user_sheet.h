// A user's property sheet on the Users page: General (full name, description, the flags, a
// lockout shown and clearable), Member Of (add, remove) and Account (last logon, password last
// set, account expires). Apply and OK write only what changed; a refusal is reported by name
// and the sheet stays open.
#pragma once
#include "framework/dialog.h"
#include "pages/users/sheets/user_account_page.h"
#include "pages/users/sheets/user_general_page.h"
#include "pages/users/sheets/user_member_of_page.h"
#include "pages/users/sheets/user_sheet_data.h"

#include <string>

class CUserSheet : public fw::PropertySheet, public CUserSheetData {
public:
    CUserSheet(const std::wstring& machine, const std::wstring& user, HWND parent);

    CUserGeneralPage m_pageGeneral;
    CUserMemberOfPage m_pageMemberOf;
    CUserAccountPage m_pageAccount;
};
