/*
 * Fills and compares the fixed buffer of a secret; both ways of filling wipe it first, so that no
 * tail of a longer earlier secret remains.
 */
#include "pages/secret_text.h"

#include <cwchar>

void CSecretText::Read(HWND edit) {
    Wipe();
    ::GetWindowTextW(edit, m_wszText, kCapacity);
    m_wszText[kCapacity - 1] = L'\0';
}

void CSecretText::Assign(const wchar_t* text) {
    Wipe();
    // wcsncpy adds no terminator when it cuts a text short; the last element, zeroed by Wipe and
    // out of the copy's reach, serves as one.
    std::wcsncpy(m_wszText, text, kCapacity - 1);
}

bool CSecretText::Equals(const CSecretText& other) const { return std::wcscmp(m_wszText, other.m_wszText) == 0; }
