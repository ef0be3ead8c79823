/*
 * Finds a group by its exact shown name; the pointer lasts only while m_groups is unchanged.
 */
#include "pages/users/sheets/user_sheet_data.h"

const CGroupChoice* CUserSheetData::GroupShownAs(const std::wstring& shown) const {
    for (const CGroupChoice& g : m_groups) {
        if (g.m_strShown == shown) return &g;
    }
    return nullptr;
}
