/*
 * Fills a password buffer from its edit control and compares two such buffers.
 */
#include "pages/users/secret.h"

#include <cwchar>

void CSecret::Read(HWND edit) {
    Wipe();
    ::GetWindowTextW(edit, m_wszText, kMaxLength + 1);
    m_wszText[kMaxLength] = L'\0';
}

bool CSecret::Equals(const CSecret& other) const { return std::wcscmp(m_wszText, other.m_wszText) == 0; }
