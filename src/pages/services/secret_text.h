// A secret typed by the user (a password), read into a fixed buffer that is wiped when it goes;
// it is never copied into a string, shown or logged.
#pragma once
#include "pages/secret_field.h"
#include "platform/seam/win32.h"

#include <cstring>

class CSecretText {
public:
    static constexpr int kCapacity = secret_field::kMaxLength + 1;  // the longest password, and its end

    CSecretText() { m_szText[0] = '\0'; }
    ~CSecretText() { Wipe(); }
    CSecretText(const CSecretText&) = delete;
    CSecretText& operator=(const CSecretText&) = delete;

    // The text of an edit control.
    void Read(HWND edit) {
        Wipe();
        ::GetWindowTextA(edit, m_szText, kCapacity);
    }
    void Wipe() { ::SecureZeroMemory(m_szText, sizeof m_szText); }
    const char* c_str() const { return m_szText; }
    bool Empty() const { return m_szText[0] == '\0'; }
    bool Equals(const CSecretText& other) const { return std::strcmp(m_szText, other.m_szText) == 0; }

private:
    char m_szText[kCapacity];
};
