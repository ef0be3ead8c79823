/*
 * Binds the one page to the data the sheet inherits, which is built before it.
 */
#include "pages/users/sheets/group_sheet.h"

CGroupSheet::CGroupSheet(const std::wstring& machine, const CUserTarget& group, HWND parent)
    : fw::PropertySheet(group.m_strGroup + L" Properties", parent, 0), CGroupSheetData{machine, group},
      m_pageGeneral(*this) {
    AddPage(m_pageGeneral);
}
