// The User Rights Policies dialog: the rights and privileges by their display names and
// names; for the chosen one the accounts that hold it (LsaEnumerateAccountsWithUserRight,
// LsaLookupSids); Add grants it to an account name resolved with LsaLookupNames2, Remove
// takes it from the selected account. Each change is written at once, with a policy handle
// opened for it with the rights it needs.
#pragma once
#include "framework/dialog.h"
#include "pages/users/lsa_policy.h"

#include <string>
#include <vector>

class CUserRightsDlg : public fw::WithHandlers<CUserRightsDlg, fw::Dialog> {
public:
    // `policy`: opened with the rights to look up names and to view the local policy.
    CUserRightsDlg(const std::wstring& machine, UniqueLsaPolicy policy);

    static fw::HandlerTable<CUserRightsDlg> Handlers();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}

private:
    // Reads the holders of the chosen right into the list.
    void ShowHolders();
    void OnAdd();
    void OnRemove();
    // The chosen right's name as the system knows it ("SeBackupPrivilege").
    std::wstring CurrentRight() const;

    std::wstring m_strMachine;
    UniqueLsaPolicy m_hPolicy;
    std::vector<std::vector<BYTE>> m_holders;  // the SIDs of the listed accounts, by item data
};

// Command 32828: opens the machine's policy and shows the dialog, or the machine's error.
void ShowUserRights(HWND owner, const std::wstring& machine);
