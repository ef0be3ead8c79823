// The machine calls of the account commands, one per kind of account.
#pragma once
#include "pages/users/user_target.h"
#include "netapi/netapi.h"

#include <string>
#include <vector>


// NetUserDel, NetGroupDel or NetLocalGroupDel.
NET_API_STATUS DeleteAccount(const std::wstring& machine, const CUserTarget& target);
// NetUserSetInfo, NetGroupSetInfo or NetLocalGroupSetInfo at level 0.
NET_API_STATUS RenameAccount(const std::wstring& machine, const CUserTarget& target, const std::wstring& newName);
// NetGroupAddUser for a global group, NetLocalGroupAddMembers (level 3) for a local one.
NET_API_STATUS AddGroupMember(const std::wstring& machine, CUserTarget::Kind kind, const std::wstring& group,
                              const std::wstring& account);
// The node text of a user under a group of `kind`: a local group's members are qualified by
// their domain.
std::wstring MemberText(CUserTarget::Kind kind, const std::wstring& domain, const std::wstring& user);

// A group of the machine, as a dialog offers it.
struct CGroupChoice {
    CUserTarget::Kind m_nKind = CUserTarget::kNone;
    std::wstring m_strName;  // the machine's name
    std::wstring m_strShown;  // the page's text for it
    int m_nImage = kUserLocalGroupImage;  // the page's image for it
};
// The groups the Users page shows, in its order.
std::vector<CGroupChoice> GroupsOnPage(const CUserCtrl& page);

// What a copy of a user takes from it: its description, flags and group memberships.
struct CUserTemplate {
    std::wstring m_strDescription;
    DWORD m_nFlags = 0;
    std::vector<std::wstring> m_globalGroups;
    std::vector<std::wstring> m_localGroups;
};
// NetUserGetInfo (level 1), NetUserGetGroups and NetUserGetLocalGroups (level 0); the first
// failure is returned.
NET_API_STATUS ReadUserTemplate(const std::wstring& machine, const std::wstring& user, CUserTemplate& out);
// The global groups a user is in (NetUserGetGroups, level 0).
NET_API_STATUS ReadUserGlobalGroups(const std::wstring& machine, const std::wstring& user, std::vector<std::wstring>& out);

// Whether the machine is the primary domain controller of its domain (NetServerGetInfo, level
// 101): only there can global groups be made.
bool IsPrimaryController(const std::wstring& machine);
// The description of a group (NetGroupGetInfo or NetLocalGroupGetInfo, level 1).
NET_API_STATUS ReadGroupComment(const std::wstring& machine, CUserTarget::Kind kind, const std::wstring& group,
                                std::wstring& comment);
// The machine's user accounts (NetUserEnum, level 0, normal accounts), in the order it gives them.
NET_API_STATUS ReadMachineUsers(const std::wstring& machine, std::vector<std::wstring>& users);
// The members of a group as names the machine takes, read through the batch loop: a global
// group's (NetGroupGetUsers, level 0) by their account names; a local group's
// (NetLocalGroupGetMembers, level 2) own accounts by their account names, others
// domain-qualified, deleted and unknown accounts left out. A failure of any call is returned,
// or that of reading the machine's account domain.
NET_API_STATUS ReadGroupMembers(const std::wstring& machine, CUserTarget::Kind kind, const std::wstring& group,
                                const CAccountDomain& domain, std::vector<std::wstring>& members);

// NetGroupDelUser for a global group, NetLocalGroupDelMembers (level 3) for a local one.
NET_API_STATUS RemoveGroupMember(const std::wstring& machine, CUserTarget::Kind kind, const std::wstring& group,
                                 const std::wstring& account);

// A user's properties as far as the machine could tell them: at level 4, else 3, else 1.
struct CUserInfo {
    DWORD m_nLevel = 0;
    bool m_bFullName = false;  // levels 3 and 4: the full name and the times were read
    std::wstring m_strFullName;
    std::wstring m_strComment;
    DWORD m_nFlags = 0;
    DWORD m_nLastLogon = 0;    // seconds since 1970, 0 never
    DWORD m_nPasswordAge = 0;  // seconds
    DWORD m_nAcctExpires = TIMEQ_FOREVER;
};
NET_API_STATUS ReadUserInfo(const std::wstring& machine, const std::wstring& user, CUserInfo& out);
// The account page's texts: "Never" or the time in UTC; the password's age in days.
std::string AccountTimeText(DWORD secondsSince1970);
std::string PasswordAgeText(DWORD seconds);
