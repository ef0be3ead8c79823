// A password as the machine takes it: read from its edit control, wide, into a fixed buffer,
// never copied into a string, and wiped from memory when it goes.
#pragma once
#include "seam/win32.h"

class CSecret {
public:
    static constexpr int kMaxLength = PWLEN;

    CSecret() = default;
    ~CSecret() { Wipe(); }
    CSecret(const CSecret&) = delete;
    CSecret& operator=(const CSecret&) = delete;

    // Reads the control's text, at most kMaxLength characters (a longer one is refused before,
    // with FieldFits).
    void Read(HWND edit);
    LPWSTR get() { return m_wszText; }
    bool Empty() const { return m_wszText[0] == L'\0'; }
    bool Equals(const CSecret& other) const;
    void Wipe() { ::SecureZeroMemory(m_wszText, sizeof m_wszText); }

private:
    wchar_t m_wszText[kMaxLength + 1] = {};
};
