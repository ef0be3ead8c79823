// What a command of the Users page acts on: the selected group, or the selected member when
// it is a user account of the machine, named as the machine named them; and the node to
// select again after the page reloads.
#pragma once
#include "pages/users/account_domain.h"
#include "pages/users/user_ctrl.h"

#include <string>
#include <vector>

// The Users page's images of the application's image list.
enum CUserImage { kUserMemberImage = 6, kUserLocalGroupImage = 7, kUserGlobalGroupImage = 8, kUserUnknownImage = 10 };

struct CUserTarget {
    enum Kind { kNone, kUser, kGlobalGroup, kLocalGroup };
    Kind m_nKind = kNone;
    std::wstring m_strName;   // the account's name as the machine knows it
    std::wstring m_strGroup;  // the group node's text: the group itself, or the member's group
    Kind m_nGroupKind = kNone;
    std::wstring m_strGroupName;  // the machine's name of that group

    bool IsGroup() const { return m_nKind == kGlobalGroup || m_nKind == kLocalGroup; }
};

// The group of the selection, the selected group itself or a member's: the group fields of
// the target, and the group as the target when a group is selected.
CUserTarget SelectedGroup(const CUserCtrl& page);
// The account the selected node stands for. A member of a local group is a user of this
// machine only when its domain is the machine's own; deleted and unknown accounts are none.
CUserTarget SelectedTarget(const CUserCtrl& page, const CAccountDomain& domain);

// The kind of a group node under the root and, in `name`, the machine's name of the group.
CUserTarget::Kind GroupNodeKind(const CUserCtrl& page, HTREEITEM item, std::wstring& name);

// The image a node shows.
int NodeImage(const CUserCtrl& page, HTREEITEM item);

// After a reload: selects the group node with the text `group` and, when `member` is given,
// its member with that text; the root for no group. What no longer exists is left unselected.
void SelectNode(const CUserCtrl& page, const std::wstring& group, const std::wstring& member = std::wstring());

// The machine's name without backslashes; the local computer's for the empty name.
std::wstring ComputerOf(const std::wstring& machine);
