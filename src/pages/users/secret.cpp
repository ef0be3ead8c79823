#include "pages/users/secret.h"

#include <cwchar>

void CSecret::Read(HWND edit) {
    char narrow[kMaxLength + 1] = {};
    ::GetWindowTextA(edit, narrow, sizeof narrow);
    int n = ::MultiByteToWideChar(CP_ACP, 0, narrow, -1, m_wszText, kMaxLength + 1);
    if (n <= 0) m_wszText[0] = L'\0';
    m_wszText[kMaxLength] = L'\0';
    ::SecureZeroMemory(narrow, sizeof narrow);
}

bool CSecret::Equals(const CSecret& other) const { return std::wcscmp(m_wszText, other.m_wszText) == 0; }
