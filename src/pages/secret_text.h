// A secret typed by the user (a password): read from its edit control, wide, into a fixed
// buffer, never copied into a string, shown or logged, and wiped from memory when it goes.
#pragma once
#include "pages/secret_field.h"
#include "seam/win32.h"

class CSecretText {
public:
    static constexpr int kCapacity = secret_field::kMaxLength + 1;  // the longest password, and its end

    CSecretText() = default;
    ~CSecretText() { Wipe(); }
    CSecretText(const CSecretText&) = delete;
    CSecretText& operator=(const CSecretText&) = delete;

    // Reads the control's text, at most kCapacity - 1 characters (a longer one is refused
    // before, with secret_field::Fits).
    void Read(HWND edit);
    // A copy of `text`, at most kCapacity - 1 characters.
    void Assign(const wchar_t* text);
    // SecureZeroMemory: a write the compiler keeps though the buffer is not read again.
    void Wipe() { ::SecureZeroMemory(m_wszText, sizeof m_wszText); }
    const wchar_t* c_str() const { return m_wszText; }
    // For the records of the calls, which take the text as LPWSTR.
    LPWSTR get() { return m_wszText; }
    bool Empty() const { return m_wszText[0] == L'\0'; }
    bool Equals(const CSecretText& other) const;

private:
    wchar_t m_wszText[kCapacity] = {};
};
