#include "pages/users/sheets/pick_list.h"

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

// The item data of the control's selected entry; -1 for none.
LRESULT SelectedData(HWND control, UINT getSel, UINT getData) {
    LRESULT index = ::SendMessageW(control, getSel, 0, 0);
    return index < 0 ? -1 : ::SendMessageW(control, getData, static_cast<WPARAM>(index), 0);
}

void AddEntry(HWND control, UINT add, UINT setData, const std::wstring& name, size_t data) {
    LRESULT index = ::SendMessageW(control, add, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (index >= 0) ::SendMessageW(control, setData, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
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
    ::SendMessageW(m_hList, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < m_current.size(); ++i) AddEntry(m_hList, LB_ADDSTRING, LB_SETITEMDATA, m_current[i], i);
    ::SendMessageW(m_hChoices, CB_RESETCONTENT, 0, 0);
    m_shownChoices = Missing(m_offered, m_current);
    for (size_t i = 0; i < m_shownChoices.size(); ++i) {
        AddEntry(m_hChoices, CB_ADDSTRING, CB_SETITEMDATA, m_shownChoices[i], i);
    }
    ::SendMessageW(m_hChoices, CB_SETCURSEL, 0, 0);
}

bool CPickList::Add() {
    LRESULT data = SelectedData(m_hChoices, CB_GETCURSEL, CB_GETITEMDATA);
    if (data < 0 || static_cast<size_t>(data) >= m_shownChoices.size()) return false;
    m_current.push_back(m_shownChoices[static_cast<size_t>(data)]);
    Refill();
    return true;
}

bool CPickList::Remove() {
    LRESULT data = SelectedData(m_hList, LB_GETCURSEL, LB_GETITEMDATA);
    if (data < 0 || static_cast<size_t>(data) >= m_current.size()) return false;
    m_current.erase(m_current.begin() + data);
    Refill();
    return true;
}

std::vector<std::wstring> CPickList::Added() const { return Missing(m_current, m_written); }
std::vector<std::wstring> CPickList::Removed() const { return Missing(m_written, m_current); }

void CPickList::Written(const std::wstring& name, bool member) {
    if (member) m_written.push_back(name);
    else m_written.erase(std::remove(m_written.begin(), m_written.end(), name), m_written.end());
}
