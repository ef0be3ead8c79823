// The Account Policies dialog: the machine's password policy (user modals level 0) and its
// lockout policy (level 3), in days, characters and minutes, checked against the ranges the
// system allows before anything is written; only a level that changed is written.
#pragma once
#include "framework/dialog.h"

#include <string>

class CAccountPolicyDlg : public fw::Dialog {
public:
    explicit CAccountPolicyDlg(const std::wstring& machine);

    // Filled in before the dialog opens; after a write, as the machine has them.
    USER_MODALS_INFO_0 m_passwords{};
    USER_MODALS_INFO_3 m_lockout{};
    bool m_bLockoutRead = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The field's number if it is within its range; else says so, focuses it and answers false.
    bool ReadField(int id, DWORD& value);

    std::wstring m_strMachine;
};

// Command 32827: reads both levels and shows the dialog; a machine that cannot tell its
// password policy shows its error instead.
void ShowAccountPolicies(HWND owner, const std::wstring& machine);
