#include "pages/users/account_calls.h"

#include "platform/netapi.h"

#include <cstddef>
#include <cstdio>

NET_API_STATUS DeleteAccount(const std::string& machine, const CUserTarget& target) {
    WideAccountText server(machine), name(target.m_strName);
    switch (target.m_nKind) {
    case CUserTarget::kUser: return sys().NetUserDel(server.c_str(), name.c_str());
    case CUserTarget::kGlobalGroup: return sys().NetGroupDel(server.c_str(), name.c_str());
    case CUserTarget::kLocalGroup: return sys().NetLocalGroupDel(server.c_str(), name.c_str());
    default: return ERROR_INVALID_PARAMETER;
    }
}

NET_API_STATUS RenameAccount(const std::string& machine, const CUserTarget& target, const std::string& newName) {
    WideAccountText server(machine), name(target.m_strName), renamed(newName);
    DWORD parmErr = 0;
    switch (target.m_nKind) {
    case CUserTarget::kUser: {
        USER_INFO_0 info{renamed.get()};
        return sys().NetUserSetInfo(server.c_str(), name.c_str(), 0, reinterpret_cast<LPBYTE>(&info), &parmErr);
    }
    case CUserTarget::kGlobalGroup: {
        GROUP_INFO_0 info{renamed.get()};
        return sys().NetGroupSetInfo(server.c_str(), name.c_str(), 0, reinterpret_cast<LPBYTE>(&info), &parmErr);
    }
    case CUserTarget::kLocalGroup: {
        LOCALGROUP_INFO_0 info{renamed.get()};
        return sys().NetLocalGroupSetInfo(server.c_str(), name.c_str(), 0, reinterpret_cast<LPBYTE>(&info), &parmErr);
    }
    default: return ERROR_INVALID_PARAMETER;
    }
}

NET_API_STATUS AddGroupMember(const std::string& machine, CUserTarget::Kind kind, const std::string& group,
                              const std::string& account) {
    WideAccountText server(machine), groupName(group), member(account);
    if (kind == CUserTarget::kGlobalGroup) return sys().NetGroupAddUser(server.c_str(), groupName.c_str(), member.c_str());
    LOCALGROUP_MEMBERS_INFO_3 entry{member.get()};
    return sys().NetLocalGroupAddMembers(server.c_str(), groupName.c_str(), 3, reinterpret_cast<LPBYTE>(&entry), 1);
}

std::string MemberText(CUserTarget::Kind kind, const std::string& domain, const std::string& user) {
    return kind == CUserTarget::kLocalGroup ? domain + "\\" + user : user;
}

std::vector<CGroupChoice> GroupsOnPage(const CUserCtrl& page) {
    std::vector<CGroupChoice> groups;
    HTREEITEM root = page.Root();
    if (!root) return groups;
    for (HTREEITEM item = page.Child(root); item; item = page.Sibling(item)) {
        CGroupChoice group;
        group.m_strShown = page.Text(item);
        group.m_nKind = GroupNodeKind(page, item, group.m_strName);
        group.m_nImage = NodeImage(page, item);
        if (group.m_nKind != CUserTarget::kNone) groups.push_back(group);
    }
    return groups;
}

namespace {

constexpr int kNarrowText = 512;
constexpr DWORD kMemberBytes = 65536;

}  // namespace

NET_API_STATUS ReadUserTemplate(const std::string& machine, const std::string& user, CUserTemplate& out) {
    WideAccountText server(machine), name(user);
    {
        fw::NetBuffer<USER_INFO_1> info;
        NET_API_STATUS status = sys().NetUserGetInfo(server.c_str(), name.c_str(), 1, info.put());
        if (status != NERR_Success) return status;
        if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
        out.m_strDescription = netapi::Narrow(info.get()->usri1_comment, kNarrowText);
        out.m_nFlags = info.get()->usri1_flags;
    }
    if (NET_API_STATUS status = ReadUserGlobalGroups(machine, user, out.m_globalGroups)) return status;
    fw::NetBuffer<LOCALGROUP_USERS_INFO_0> groups;
    DWORD read = 0, total = 0;
    NET_API_STATUS status = sys().NetUserGetLocalGroups(server.c_str(), name.c_str(), 0, 0, groups.put(),
                                                        MAX_PREFERRED_LENGTH, &read, &total);
    if (status != NERR_Success) return status;
    DWORD count = netapi::TrustedCount(groups, read);
    for (DWORD i = 0; i < count; ++i) out.m_localGroups.push_back(netapi::Narrow(groups.get()[i].lgrui0_name, kNarrowText));
    return NERR_Success;
}

NET_API_STATUS ReadUserGlobalGroups(const std::string& machine, const std::string& user, std::vector<std::string>& out) {
    WideAccountText server(machine), name(user);
    fw::NetBuffer<GROUP_USERS_INFO_0> groups;
    DWORD read = 0, total = 0;
    NET_API_STATUS status =
        sys().NetUserGetGroups(server.c_str(), name.c_str(), 0, groups.put(), MAX_PREFERRED_LENGTH, &read, &total);
    if (status != NERR_Success) return status;
    DWORD count = netapi::TrustedCount(groups, read);
    for (DWORD i = 0; i < count; ++i) out.push_back(netapi::Narrow(groups.get()[i].grui0_name, kNarrowText));
    return NERR_Success;
}

bool IsPrimaryController(const std::string& machine) {
    netapi::WideName<> server(machine);
    fw::NetBuffer<SERVER_INFO_101> info;
    if (sys().NetServerGetInfo(server.get(), 101, info.put()) != NERR_Success) return false;
    return netapi::TrustedCount(info, 1) == 1 && (info.get()->sv101_type & SV_TYPE_DOMAIN_CTRL) != 0;
}

NET_API_STATUS ReadGroupComment(const std::string& machine, CUserTarget::Kind kind, const std::string& group,
                                std::string& comment) {
    WideAccountText server(machine), name(group);
    if (kind == CUserTarget::kGlobalGroup) {
        fw::NetBuffer<GROUP_INFO_1> info;
        NET_API_STATUS status = sys().NetGroupGetInfo(server.c_str(), name.c_str(), 1, info.put());
        if (status != NERR_Success) return status;
        if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
        comment = netapi::Narrow(info.get()->grpi1_comment, kNarrowText);
        return NERR_Success;
    }
    fw::NetBuffer<LOCALGROUP_INFO_1> info;
    NET_API_STATUS status = sys().NetLocalGroupGetInfo(server.c_str(), name.c_str(), 1, info.put());
    if (status != NERR_Success) return status;
    if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
    comment = netapi::Narrow(info.get()->lgrpi1_comment, kNarrowText);
    return NERR_Success;
}

NET_API_STATUS ReadMachineUsers(const std::string& machine, std::vector<std::string>& users) {
    netapi::WideName<> server(machine);
    NET_API_STATUS result = NERR_Success;
    netapi::EnumerateBatches<USER_INFO_0>(
        [&](fw::NetBuffer<USER_INFO_0>& buffer, DWORD& read, DWORD& total, DWORD& resume) {
            NET_API_STATUS status =
                sys().NetUserEnum(server.c_str(), 0, FILTER_NORMAL_ACCOUNT, buffer.put(), 4096, &read, &total, &resume);
            if (!netapi::Delivered(status)) result = status;
            return status;
        },
        [&](const USER_INFO_0* entries, DWORD count) {
            for (DWORD i = 0; i < count; ++i) users.push_back(netapi::Narrow(entries[i].usri0_name, kNarrowText));
        });
    return result;
}

NET_API_STATUS ReadGroupMembers(const std::string& machine, CUserTarget::Kind kind, const std::string& group,
                                const CAccountDomain& domain, std::vector<std::string>& members) {
    WideAccountText server(machine), name(group);
    // A failure, or more to follow with nothing delivered, leaves the list unread.
    NET_API_STATUS result = NERR_Success;
    auto noted = [&](NET_API_STATUS status, bool delivered) {
        if (!netapi::Delivered(status) || (status == ERROR_MORE_DATA && !delivered)) result = status;
        return status;
    };
    auto add = [&](std::string member) {
        if (!member.empty()) members.push_back(std::move(member));
    };
    if (kind == CUserTarget::kGlobalGroup) {
        netapi::EnumerateBatches<GROUP_USERS_INFO_0, DWORD_PTR>(
            [&](fw::NetBuffer<GROUP_USERS_INFO_0>& buffer, DWORD& read, DWORD& total, DWORD_PTR& resume) {
                NET_API_STATUS status =
                    sys().NetGroupGetUsers(server.c_str(), name.c_str(), 0, buffer.put(), kMemberBytes, &read, &total, &resume);
                return noted(status, buffer && read > 0);
            },
            [&](const GROUP_USERS_INFO_0* entries, DWORD count) {
                for (DWORD i = 0; i < count; ++i) add(netapi::Narrow(entries[i].grui0_name, kNarrowText));
            });
        return result;
    }
    netapi::EnumerateBatches<LOCALGROUP_MEMBERS_INFO_2, DWORD_PTR>(
        [&](fw::NetBuffer<LOCALGROUP_MEMBERS_INFO_2>& buffer, DWORD& read, DWORD& total, DWORD_PTR& resume) {
            NET_API_STATUS status = sys().NetLocalGroupGetMembers(server.c_str(), name.c_str(), 2, buffer.put(), kMemberBytes,
                                                                  &read, &total, &resume);
            return noted(status, buffer && read > 0);
        },
        [&](const LOCALGROUP_MEMBERS_INFO_2* entries, DWORD count) {
            for (DWORD i = 0; i < count; ++i) {
                SID_NAME_USE use = entries[i].lgrmi2_sidusage;
                if (use == SidTypeUnknown || use == SidTypeDeletedAccount || use == SidTypeInvalid) continue;
                std::string member = netapi::Narrow(entries[i].lgrmi2_domainandname, kNarrowText);
                std::string account = domain.OwnAccount(member);
                add(account.empty() ? member : account);
            }
        });
    return result != NERR_Success ? result : domain.Error();
}

NET_API_STATUS RemoveGroupMember(const std::string& machine, CUserTarget::Kind kind, const std::string& group,
                                 const std::string& account) {
    WideAccountText server(machine), groupName(group), member(account);
    if (kind == CUserTarget::kGlobalGroup) return sys().NetGroupDelUser(server.c_str(), groupName.c_str(), member.c_str());
    LOCALGROUP_MEMBERS_INFO_3 entry{member.get()};
    return sys().NetLocalGroupDelMembers(server.c_str(), groupName.c_str(), 3, reinterpret_cast<LPBYTE>(&entry), 1);
}

namespace {

template <class Info>
void TakeInfo(const Info& i, DWORD level, CUserInfo& out) {
    out.m_nLevel = level;
    out.m_bFullName = true;
    out.m_strFullName = netapi::Narrow(i.usri3_full_name, kNarrowText);
    out.m_strComment = netapi::Narrow(i.usri3_comment, kNarrowText);
    out.m_nFlags = i.usri3_flags;
    out.m_nLastLogon = i.usri3_last_logon;
    out.m_nPasswordAge = i.usri3_password_age;
    out.m_nAcctExpires = i.usri3_acct_expires;
}

// Level 4 as level 3: the fields the sheet shows stand at the same places.
static_assert(offsetof(USER_INFO_4, usri4_full_name) == offsetof(USER_INFO_3, usri3_full_name), "layout");
static_assert(offsetof(USER_INFO_4, usri4_acct_expires) == offsetof(USER_INFO_3, usri3_acct_expires), "layout");

}  // namespace

NET_API_STATUS ReadUserInfo(const std::string& machine, const std::string& user, CUserInfo& out) {
    WideAccountText server(machine), name(user);
    NET_API_STATUS status = ERROR_INVALID_LEVEL;
    for (DWORD level : {4u, 3u}) {
        fw::NetBuffer<USER_INFO_3> info;
        status = sys().NetUserGetInfo(server.c_str(), name.c_str(), level, info.put());
        if (status != NERR_Success) continue;
        // Level 4 entries are larger than level 3 ones: a buffer that holds one is checked as level 3.
        if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
        TakeInfo(*info.get(), level, out);
        return NERR_Success;
    }
    fw::NetBuffer<USER_INFO_1> info;
    status = sys().NetUserGetInfo(server.c_str(), name.c_str(), 1, info.put());
    if (status != NERR_Success) return status;
    if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
    out.m_nLevel = 1;
    out.m_strComment = netapi::Narrow(info.get()->usri1_comment, kNarrowText);
    out.m_nFlags = info.get()->usri1_flags;
    out.m_nPasswordAge = info.get()->usri1_password_age;
    return NERR_Success;
}

std::string AccountTimeText(DWORD seconds) {
    if (seconds == 0 || seconds == TIMEQ_FOREVER) return "Never";
    ULONGLONG ticks = (static_cast<ULONGLONG>(seconds) + 11644473600ULL) * 10000000ULL;
    FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME t{};
    ::FileTimeToSystemTime(&file, &t);
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u UTC", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return text;
}

std::string PasswordAgeText(DWORD seconds) {
    DWORD days = seconds / 86400;
    if (days == 0) return "Today";
    return days == 1 ? "1 day ago" : std::to_string(days) + " days ago";
}
