// The User Rights Policies dialog: the machine's rights and privileges by their display names
// and names; for the chosen one the accounts that hold it (LsaEnumerateAccountsWithUserRight,
// LsaLookupSids). Add grants it to an account name resolved with LsaLookupNames2, Remove takes
// it from the selected account; as in the system's policy editor, the changes are written on
// OK or Apply (LsaAddAccountRights, LsaRemoveAccountRights, through a policy handle opened with
// the rights they need) and Cancel forgets them.
#pragma once
#include "framework/dialog.h"
#include "pages/users/lsa_policy.h"
#include "pages/users/policies/right_names.h"

#include <map>
#include <string>
#include <vector>

class CUserRightsDlg : public fw::WithHandlers<CUserRightsDlg, fw::Dialog> {
public:
    // `policy`: opened with the rights to look up names and to view the local policy.
    CUserRightsDlg(const std::wstring& machine, fw::UniqueLsaHandle policy);

    static fw::HandlerTable<CUserRightsDlg> Handlers();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // An account as the list shows it.
    struct CHolder {
        std::vector<BYTE> m_sid;
        std::wstring m_strText;
    };
    // The holders of a right: as the machine has them, and as they stand with the user's changes.
    struct CHolders {
        std::vector<CHolder> m_read;
        std::vector<CHolder> m_now;
    };

    // The chosen right's holders, read from the machine the first time it is chosen.
    CHolders& Current();
    std::vector<CHolder> ReadHolders(const std::wstring& right);
    // The text of an account's SID as the machine names it ("DOMAIN\name").
    std::wstring AccountText(PSID sid);
    void ShowHolders();
    void OnAdd();
    void OnRemove();
    void OnApply();
    // Add is the default button while an account is typed, OK otherwise.
    void OnAccountEdit();
    // Writes every change; false after naming those that failed, which stay to be written.
    bool Write();
    // Whether there are changes to write; only grants when `grantsOnly`.
    bool HasChanges(bool grantsOnly) const;
    // Apply is on while there is something to write.
    void UpdateApply();
    // The index into m_vecRights of the chosen right.
    size_t CurrentRight() const;

    std::wstring m_strMachine;
    fw::UniqueLsaHandle m_hPolicy;
    std::vector<CRightName> m_vecRights;
    std::map<size_t, CHolders> m_mapHolders;  // by the right's index, once it was chosen
};

// Command 32828: opens the machine's policy and shows the dialog, or the machine's error.
void ShowUserRights(HWND owner, const std::wstring& machine);
