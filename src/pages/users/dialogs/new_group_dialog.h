// The New Group dialog, also used for a copy of a group: a global group (offered only on the
// primary domain controller) or a local group, its name, description and members, picked
// from the machine's users. The group is made at level 1; each member follows, and a member
// that cannot be added is reported by name while the group stays as it was made.
#pragma once
#include "framework/dialog.h"
#include "seam/handle.h"
#include "pages/users/dialogs/check_list.h"
#include "pages/users/user_target.h"

#include <string>
#include <vector>

class CNewGroupDlg : public fw::Dialog {
public:
    // `users`: the machine's user accounts; `globalAllowed`: the machine is the primary domain controller.
    CNewGroupDlg(const std::wstring& machine, std::vector<std::wstring> users, bool globalAllowed);

    // Filled in before the dialog opens.
    std::wstring m_strCaption = L"New Group";
    CUserTarget::Kind m_nKind = CUserTarget::kLocalGroup;
    std::wstring m_strDescription;
    std::vector<std::wstring> m_members;  // checked; those that are no user of the machine are added to the list

    // After IDOK: the group made and its kind.
    std::wstring m_strCreated;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<std::wstring> AddMembers(CUserTarget::Kind kind, const std::wstring& group);

    std::wstring m_strMachine;
    // The names the member list offers, as the machine gave them: each row's data is its place here.
    std::vector<std::wstring> m_users;
    bool m_bGlobalAllowed;
    CCheckList m_wndMembers;
    fw::UniqueImageList m_imlMembers;
};
