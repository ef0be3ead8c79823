// The New Group dialog, also used for a copy of a group: a global group (offered only on the
// primary domain controller) or a local group, its name, description and members, picked
// from the machine's users. The group is made at level 1; each member follows, and a member
// that cannot be added is reported by name while the group stays as it was made.
#pragma once
#include "framework/dialog.h"
#include "framework/handle.h"
#include "pages/users/check_list.h"
#include "pages/users/user_target.h"

#include <string>
#include <vector>

class CNewGroupDlg : public fw::Dialog {
public:
    // `users`: the machine's user accounts; `globalAllowed`: the machine is the primary domain controller.
    CNewGroupDlg(const std::string& machine, std::vector<std::string> users, bool globalAllowed);

    // Filled in before the dialog opens.
    std::string m_strCaption = "New Group";
    CUserTarget::Kind m_nKind = CUserTarget::kLocalGroup;
    std::string m_strDescription;
    std::vector<std::string> m_members;  // checked; those that are no user of the machine are added to the list

    // After IDOK: the group made and its kind.
    std::string m_strCreated;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<std::string> AddMembers(CUserTarget::Kind kind, const std::string& group);

    std::string m_strMachine;
    std::vector<std::string> m_users;
    bool m_bGlobalAllowed;
    CCheckList m_wndMembers;
    fw::UniqueImageList m_imlMembers;
};
