// A secret typed by the user (a password), read into a fixed buffer that is wiped when it goes;
// it is never copied into a string, shown or logged.
#pragma once
#include "pages/secret_field.h"
#include "seam/win32.h"

#include <cwchar>

class CSecretText {
public:
    static constexpr int kCapacity = secret_field::kMaxLength + 1;  // the longest password, and its end

    CSecretText() { m_szText[0] = L'\0'; }
    ~CSecretText() { Wipe(); }
    CSecretText(const CSecretText&) = delete;
    CSecretText& operator=(const CSecretText&) = delete;

    // The text of an edit control, wide, at most kCapacity - 1 characters.
    void Read(HWND edit) {
        Wipe();
        ::GetWindowTextW(edit, m_szText, kCapacity);
    }
    // A copy of `text`, at most kCapacity - 1 characters.
    void Assign(const wchar_t* text) {
        Wipe();
        std::wcsncpy(m_szText, text, kCapacity - 1);
    }
    void Wipe() { ::SecureZeroMemory(m_szText, sizeof m_szText); }
    const wchar_t* c_str() const { return m_szText; }
    bool Empty() const { return m_szText[0] == L'\0'; }
    bool Equals(const CSecretText& other) const { return std::wcscmp(m_szText, other.m_szText) == 0; }

    // Empties an edit control that held a secret, overwriting its text first so that the
    // control's own buffer keeps no copy.
    static void WipeEdit(HWND edit) {
        int length = ::GetWindowTextLengthW(edit);
        if (length <= 0) return;
        wchar_t filler[kCapacity];
        int n = length < kCapacity - 1 ? length : kCapacity - 1;
        std::wmemset(filler, L'*', static_cast<size_t>(n));
        filler[n] = L'\0';
        ::SetWindowTextW(edit, filler);
        ::SetWindowTextW(edit, L"");
    }

private:
    wchar_t m_szText[kCapacity];
};
