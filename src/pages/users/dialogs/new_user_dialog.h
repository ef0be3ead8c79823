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
#include "pages/secret_text.h"

#include <memory>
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
    // The new account as typed, for the worker that makes it.
    struct NewAccount {
        std::wstring name;
        std::wstring fullName;
        std::wstring description;
        DWORD flags = 0;
        std::shared_ptr<CSecretText> password;
        std::vector<CGroupChoice> groups;  // the groups checked
    };
    // What the machine answered: the creation's status and refused field, the steps after it
    // that failed, each named, and the first group the account joined.
    struct Made {
        NET_API_STATUS status = NERR_Success;
        DWORD parmErr = 0;
        std::vector<std::wstring> failures;
        CGroupChoice joined;
    };
    // The password, checked against its confirmation, and the flags chosen; false after
    // saying what is wrong, the focus on that field.
    bool ReadAccount(CSecretText& password, DWORD& flags);
    // Overwrites and empties both password fields.
    void WipePasswords();
    void FillGroups();
    // The flags chosen, or false after saying which two cannot go together.
    bool ChosenFlags(DWORD& flags);
    // The machine's part, on a worker: the account (NetUserAdd, level 1), then the steps after it.
    static Made MakeAccount(const std::wstring& machine, const NewAccount& account);
    // The steps after the account exists: its full name and its groups.
    static void CompleteAccount(const std::wstring& machine, const NewAccount& account, Made& made);
    // The global groups the new account is in already: the machine puts every new account in a
    // group of its own (RID 513, "None" or "Domain Users"), which is not asked for again. Read
    // only when a global group is checked; a failure to read them joins `failures`.
    static std::vector<std::wstring> JoinedAlready(const std::wstring& machine, const NewAccount& account,
                                                   std::vector<std::wstring>& failures);

    std::wstring m_strMachine;
    std::vector<CGroupChoice> m_groups;
    CCheckList m_wndGroups;
    fw::UniqueImageList m_imlGroups;
};
