#include "pages/users/pick_list.h"

#include "pages/users/account_names.h"

#include <algorithm>

namespace {

std::vector<std::string> Missing(const std::vector<std::string>& from, const std::vector<std::string>& in) {
    std::vector<std::string> out;
    for (const std::string& n : from) {
        if (!HasAccountName(in, n)) out.push_back(n);
    }
    return out;
}

std::string SelectedText(HWND control, UINT getSel, UINT getLen, UINT getText) {
    LRESULT index = ::SendMessageA(control, getSel, 0, 0);
    if (index < 0) return std::string();
    LRESULT length = ::SendMessageA(control, getLen, index, 0);
    if (length < 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessageA(control, getText, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

void CPickList::Attach(HWND list, HWND choices, std::vector<std::string> current, std::vector<std::string> offered) {
    m_hList = list;
    m_hChoices = choices;
    m_written = current;
    m_current = std::move(current);
    m_offered = std::move(offered);
    Refill();
}

void CPickList::Refill() {
    ::SendMessageA(m_hList, LB_RESETCONTENT, 0, 0);
    for (const std::string& n : m_current) ::SendMessageA(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
    ::SendMessageA(m_hChoices, CB_RESETCONTENT, 0, 0);
    for (const std::string& n : Missing(m_offered, m_current)) {
        ::SendMessageA(m_hChoices, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
    }
    ::SendMessageA(m_hChoices, CB_SETCURSEL, 0, 0);
}

bool CPickList::Add() {
    std::string name = SelectedText(m_hChoices, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    if (name.empty()) return false;
    m_current.push_back(name);
    Refill();
    return true;
}

bool CPickList::Remove() {
    std::string name = SelectedText(m_hList, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT);
    if (name.empty()) return false;
    m_current.erase(std::remove(m_current.begin(), m_current.end(), name), m_current.end());
    Refill();
    return true;
}

std::vector<std::string> CPickList::Added() const { return Missing(m_current, m_written); }
std::vector<std::string> CPickList::Removed() const { return Missing(m_written, m_current); }

void CPickList::Written(const std::string& name, bool member) {
    if (member) m_written.push_back(name);
    else m_written.erase(std::remove(m_written.begin(), m_written.end(), name), m_written.end());
}
