// The Rename dialog: a new name for the selected user or group, written with level 0 of the
// account's set-information call. A refusal keeps the dialog open with the name typed.
#pragma once
#include "framework/dialog.h"
#include "pages/users/user_target.h"

#include <string>

class CRenameDlg : public fw::Dialog {
public:
    CRenameDlg(const std::wstring& machine, const CUserTarget& target);

    std::wstring m_strNewName;  // after IDOK: the name the account now has

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring m_strMachine;
    CUserTarget m_target;
};
