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
#include <memory>
#include <string>
#include <vector>

// The dialog's policy handle, shared with the workers that read through it: it is closed, on a
// worker, once the dialog and the last of them have let it go.
class CWorkerPolicy {
public:
    explicit CWorkerPolicy(fw::UniqueLsaHandle policy) : m_hPolicy(std::move(policy)) {}
    ~CWorkerPolicy();
    CWorkerPolicy(const CWorkerPolicy&) = delete;
    CWorkerPolicy& operator=(const CWorkerPolicy&) = delete;
    LSA_HANDLE Get() const { return m_hPolicy.get(); }

private:
    fw::UniqueLsaHandle m_hPolicy;
};

class CUserRightsDlg : public fw::WithHandlers<CUserRightsDlg, fw::Dialog> {
public:
    // An account as the list shows it.
    struct CHolder {
        std::vector<BYTE> m_sid;
        std::wstring m_strText;
    };
    // The holders of a right as read on a worker: `step` says which call failed (kEnumerated:
    // none did), with its error.
    struct CHoldersRead {
        enum Step { kEnumerated, kEnumerating, kNaming } m_nStep = kEnumerated;
        DWORD m_nError = 0;
        std::vector<CHolder> m_holders;
    };

    // `policy`: opened with the rights to look up names and to view the local policy; `rights`
    // the machine's; `first` the holders of the first of them.
    CUserRightsDlg(const std::wstring& machine, std::shared_ptr<const CWorkerPolicy> policy,
                   std::vector<CRightName> rights, CHoldersRead first);

    static fw::HandlerTable<CUserRightsDlg> Handlers();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The holders of a right: as the machine has them, and as they stand with the user's changes.
    struct CHolders {
        std::vector<CHolder> m_read;
        std::vector<CHolder> m_now;
    };

    // The chosen right's holders, read from the machine (on a worker) the first time it is
    // chosen; while the wait for them was given up, none, read again the next time.
    CHolders& Current();
    // Keeps what was read of a right, after saying what could not be read.
    CHolders& TakeHolders(size_t right, const CHoldersRead& read);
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
    std::shared_ptr<const CWorkerPolicy> m_pPolicy;
    std::vector<CRightName> m_vecRights;
    CHoldersRead m_firstRead;  // until the dialog shows it
    CHolders m_unread;  // what a right whose read was given up shows
    std::map<size_t, CHolders> m_mapHolders;  // by the right's index, once it was chosen
};

// Command 32828: opens the machine's policy and reads its rights and the first one's holders on
// a worker, modal to `owner`, then shows the dialog; or the machine's error.
void ShowUserRights(HWND owner, const std::wstring& machine);
