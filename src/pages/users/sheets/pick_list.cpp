/*
 * Keeps the names shown apart from the names already written, so that pending additions and
 * removals are simply the differences between the two lists, worked out on each call. Attach comes
 * first, since it supplies the control handles and both lists. Add and Remove change the shown
 * names and refill the controls; after that only Written moves the written names.
 */
#include "pages/users/sheets/pick_list.h"

#include "framework/controls.h"
#include "pages/users/account_names.h"

#include <algorithm>

namespace {

std::vector<std::wstring> Missing(const std::vector<std::wstring>& from, const std::vector<std::wstring>& in) {
    std::vector<std::wstring> out;
    for (const std::wstring& n : from) {
        if (!HasAccountName(in, n)) out.push_back(n);
    }
    return out;
}

}  // namespace

void CPickList::Attach(HWND list, HWND choices, std::vector<std::wstring> current, std::vector<std::wstring> offered) {
    m_hList = list;
    m_hChoices = choices;
    m_written = current;
    m_current = std::move(current);
    m_offered = std::move(offered);
    Refill();
}

void CPickList::Refill() {
    fw::ListBox list(m_hList);
    list.ResetContent();
    for (size_t i = 0; i < m_current.size(); ++i) list.AddString(m_current[i], static_cast<LPARAM>(i));
    fw::ComboBox choices(m_hChoices);
    choices.ResetContent();
    // Item data are indexes into the lists as they stand now. Both controls are refilled after
    // each change because erasing one name shifts those behind it.
    m_shownChoices = Missing(m_offered, m_current);
    for (size_t i = 0; i < m_shownChoices.size(); ++i) choices.AddString(m_shownChoices[i], static_cast<LPARAM>(i));
    choices.SetCurSel(0);
}

bool CPickList::Add() {
    LPARAM data = fw::ComboBox(m_hChoices).SelectedData();
    if (data < 0 || static_cast<size_t>(data) >= m_shownChoices.size()) return false;
    m_current.push_back(m_shownChoices[static_cast<size_t>(data)]);
    Refill();
    return true;
}

bool CPickList::Remove() {
    LPARAM data = fw::ListBox(m_hList).SelectedData();
    if (data < 0 || static_cast<size_t>(data) >= m_current.size()) return false;
    m_current.erase(m_current.begin() + data);
    Refill();
    return true;
}

// With A and B written and B and C shown, Added gives C and Removed gives A.
std::vector<std::wstring> CPickList::Added() const { return Missing(m_current, m_written); }
std::vector<std::wstring> CPickList::Removed() const { return Missing(m_written, m_current); }

void CPickList::Written(const std::wstring& name, bool member) {
    if (member) m_written.push_back(name);
    else m_written.erase(std::remove(m_written.begin(), m_written.end(), name), m_written.end());
}
