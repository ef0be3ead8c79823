/*
 * Binds the three pages to the data the sheet inherits, which is built before them, and adds them
 * in order.
 */
#include "pages/users/sheets/user_sheet.h"

CUserSheet::CUserSheet(const std::wstring& machine, const std::wstring& user, HWND parent)
    : fw::PropertySheet(user + L" Properties", parent, 0), CUserSheetData{machine, user},
      m_pageGeneral(*this), m_pageMemberOf(*this), m_pageAccount(*this) {
    AddPage(m_pageGeneral);
    AddPage(m_pageMemberOf);
    AddPage(m_pageAccount);
}
