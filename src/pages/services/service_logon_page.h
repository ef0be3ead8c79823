// The Log On page: the Local System account (interacting with the desktop or not) or an
// account with its password, typed twice and never read back.
#pragma once
#include "pages/secret_text.h"
#include "pages/services/service_page.h"

#include <string>

class CServiceLogOnPage : public CServicePage {
public:
    explicit CServiceLogOnPage(CServiceSheetHost& owner);
    void Fill() override;

protected:
    bool Save() override;
    void OnControl(int id, int code) override;
    void OnDestroyPage() override;
};

// The account fields that the Log On page and the Install Service dialog share.
namespace account_fields {
bool IsLocalSystem(const std::wstring& account);
// Checks one of the two choices and enables the fields that go with it.
void Choose(HWND dialog, bool localSystem);
void EnableFor(HWND dialog);
// What the user chose; false after saying what is wrong (the focus on that field): an
// account without a name, or a password and confirmation that differ.
struct Choice {
    bool m_bLocalSystem = true;
    std::wstring m_strAccount;
    CSecretText m_password;
};
bool Read(HWND dialog, Choice& choice);
// Limits both password fields to the longest password the manager takes.
void LimitPasswords(HWND dialog);
// A password field that was given more than it takes (EN_MAXTEXT) says so; true for such a notice.
bool NoticeCutPassword(int id, int code);
// Empties both password fields, overwriting them first.
void WipePasswords(HWND dialog);
}  // namespace account_fields
