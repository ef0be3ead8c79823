// The New User dialog, also used for a copy of a user: the account's names, description,
// password and flags, and the groups it joins. The account is created at level 1; its full
// name and group memberships follow, and a later step that fails is reported by name while
// the account stays as it was made. Both password fields are overwritten before the dialog goes.
#pragma once
#include "framework/dialog.h"
#include "seam/handle.h"
#include "framework/handler_table.h"
#include "pages/users/account_calls.h"
#include "pages/users/dialogs/check_list.h"

#include <string>
#include <vector>

class CNewUserDlg : public fw::WithHandlers<CNewUserDlg, fw::Dialog> {
public:
    CNewUserDlg(const std::wstring& machine, std::vector<CGroupChoice> groups);

    static fw::HandlerTable<CNewUserDlg> Handlers();

    // Filled in before the dialog opens.
    std::wstring m_strCaption = L"New User";
    std::wstring m_strDescription;
    DWORD m_nFlags = 0;            // UF_PASSWORD_EXPIRED, UF_PASSWD_CANT_CHANGE, UF_DONT_EXPIRE_PASSWD, UF_ACCOUNTDISABLE
    std::vector<bool> m_bChecked;  // by group, in the order given

    // After IDOK: the account made, and the first group it joined (none: empty).
    std::wstring m_strCreated;
    CGroupChoice m_joined;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // A password field was given more than it takes.
    void OnPasswordCut();
    void OnConfirmationCut();
    // Creates the account (NetUserAdd, level 1); on a refusal says why and puts the focus on
    // the field refused.
    bool CreateAccount(const std::wstring& name);
    // Overwrites and empties both password fields.
    void WipePasswords();
    void FillGroups();
    // The flags chosen, or false after saying which two cannot go together.
    bool ChosenFlags(DWORD& flags);
    // The steps after the account exists; the failures, each named.
    std::vector<std::wstring> CompleteAccount(const std::wstring& name, const std::wstring& fullName);
    // The global groups the new account is in already: the machine puts every new account in a
    // group of its own (RID 513, "None" or "Domain Users"), which is not asked for again. Read
    // only when a global group is checked; a failure to read them joins `failures`.
    std::vector<std::wstring> JoinedAlready(const std::wstring& name, std::vector<std::wstring>& failures);

    std::wstring m_strMachine;
    std::vector<CGroupChoice> m_groups;
    CCheckList m_wndGroups;
    fw::UniqueImageList m_imlGroups;
};
