/*
 * Runs the account commands and reads against a machine through the network management calls,
 * choosing the call by the kind of account. The functions share no state: each gets the machine's
 * name and, apart from the yes-or-no and text helpers, hands back the call's status. Readers copy
 * texts out of the returned buffer into strings before it is released. Lists are appended to and
 * never cleared, so a caller passes an empty one and discards it on failure, when it may be partly
 * filled.
 */
#include "pages/users/account_calls.h"

#include "netapi/netapi.h"

#include <cstddef>
#include <cstdio>

NET_API_STATUS DeleteAccount(const std::wstring& machine, const CUserTarget& target) {
    const wchar_t* server = machine.c_str();
    const wchar_t* name = target.m_strName.c_str();
    // A kind other than these three, kNone included, is refused without calling the machine.
    switch (target.m_nKind) {
    case CUserTarget::kUser: return sys().NetUserDel(server, name);
    case CUserTarget::kGlobalGroup: return sys().NetGroupDel(server, name);
    case CUserTarget::kLocalGroup: return sys().NetLocalGroupDel(server, name);
    default: return ERROR_INVALID_PARAMETER;
    }
}

NET_API_STATUS RenameAccount(const std::wstring& machine, const CUserTarget& target, const std::wstring& newName) {
    const wchar_t* server = machine.c_str();
    const wchar_t* name = target.m_strName.c_str();
    // The info structures want a non-const pointer, hence Arg. Level 0 carries the name alone, so
    // the account's other properties stay as they are. parmErr is filled by the call but not
    // passed on.
    LPWSTR renamed = netapi::Arg(newName);
    DWORD parmErr = 0;
    switch (target.m_nKind) {
    case CUserTarget::kUser: {
        USER_INFO_0 info{renamed};
        return sys().NetUserSetInfo(server, name, 0, reinterpret_cast<LPBYTE>(&info), &parmErr);
    }
    case CUserTarget::kGlobalGroup: {
        GROUP_INFO_0 info{renamed};
        return sys().NetGroupSetInfo(server, name, 0, reinterpret_cast<LPBYTE>(&info), &parmErr);
    }
    case CUserTarget::kLocalGroup: {
        LOCALGROUP_INFO_0 info{renamed};
        return sys().NetLocalGroupSetInfo(server, name, 0, reinterpret_cast<LPBYTE>(&info), &parmErr);
    }
    default: return ERROR_INVALID_PARAMETER;
    }
}

NET_API_STATUS AddGroupMember(const std::wstring& machine, CUserTarget::Kind kind, const std::wstring& group,
                              const std::wstring& account) {
    // The global call takes a bare account name. Every other kind goes on to the local group call,
    // whose level 3 entry names the member by text instead of by SID; the final 1 is the number of
    // entries.
    if (kind == CUserTarget::kGlobalGroup) return sys().NetGroupAddUser(machine.c_str(), group.c_str(), account.c_str());
    LOCALGROUP_MEMBERS_INFO_3 entry{netapi::Arg(account)};
    return sys().NetLocalGroupAddMembers(machine.c_str(), group.c_str(), 3, reinterpret_cast<LPBYTE>(&entry), 1);
}

std::wstring MemberText(CUserTarget::Kind kind, const std::wstring& domain, const std::wstring& user) {
    // With domain CORP and user ann, a local group gives "CORP\ann" and a global group gives
    // "ann".
    return kind == CUserTarget::kLocalGroup ? domain + L"\\" + user : user;
}

std::vector<CGroupChoice> GroupsOnPage(const CUserCtrl& page) {
    std::vector<CGroupChoice> groups;
    HTREEITEM root = page.Root();
    if (!root) return groups;
    // Visits only the root's direct children, so members listed under a group are not taken for
    // groups. GroupNodeKind also fills in the machine's name, which is kept apart from the shown
    // text; nodes it answers kNone for are dropped.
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

// The preferred reply size for one member call, in bytes. A larger group arrives in several
// batches, linked by the resume handle.
constexpr DWORD kMemberBytes = 65536;

}  // namespace

NET_API_STATUS ReadUserTemplate(const std::wstring& machine, const std::wstring& user, CUserTemplate& out) {
    const wchar_t* server = machine.c_str();
    const wchar_t* name = user.c_str();
    {
        // The inner block ends this buffer's life before the group calls begin.
        fw::NetBuffer<USER_INFO_1> info;
        NET_API_STATUS status = sys().NetUserGetInfo(server, name, 1, info.put());
        if (status != NERR_Success) return status;
        if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
        out.m_strDescription = netapi::Text(info.get()->usri1_comment);
        out.m_nFlags = info.get()->usri1_flags;
    }
    // Group reads start only once the account itself was read; a failure here leaves the
    // description and flags already set in out.
    if (NET_API_STATUS status = ReadUserGlobalGroups(machine, user, out.m_globalGroups)) return status;
    fw::NetBuffer<LOCALGROUP_USERS_INFO_0> groups;
    DWORD read = 0, total = 0;
    // The second 0 is the flags argument: without LG_INCLUDE_INDIRECT, only direct memberships are
    // listed, not those gained through a global group.
    NET_API_STATUS status =
        sys().NetUserGetLocalGroups(server, name, 0, 0, groups.put(), MAX_PREFERRED_LENGTH, &read, &total);
    if (status != NERR_Success) return status;
    DWORD count = netapi::TrustedCount(groups, read);
    for (DWORD i = 0; i < count; ++i) out.m_localGroups.push_back(netapi::Text(groups.get()[i].lgrui0_name));
    return NERR_Success;
}

NET_API_STATUS ReadUserGlobalGroups(const std::wstring& machine, const std::wstring& user, std::vector<std::wstring>& out) {
    fw::NetBuffer<GROUP_USERS_INFO_0> groups;
    DWORD read = 0, total = 0;
    // MAX_PREFERRED_LENGTH asks for the whole list in one reply, as this call has no resume handle
    // to continue with.
    NET_API_STATUS status =
        sys().NetUserGetGroups(machine.c_str(), user.c_str(), 0, groups.put(), MAX_PREFERRED_LENGTH, &read, &total);
    if (status != NERR_Success) return status;
    DWORD count = netapi::TrustedCount(groups, read);
    for (DWORD i = 0; i < count; ++i) out.push_back(netapi::Text(groups.get()[i].grui0_name));
    return NERR_Success;
}

bool IsPrimaryController(const std::wstring& machine) {
    fw::NetBuffer<SERVER_INFO_101> info;
    // A failed call and a reply without a whole entry both answer false, so false can also mean
    // that the role is unknown. Backup controllers carry a different type bit and answer false
    // too.
    if (sys().NetServerGetInfo(netapi::Arg(machine), 101, info.put()) != NERR_Success) return false;
    return netapi::TrustedCount(info, 1) == 1 && (info.get()->sv101_type & SV_TYPE_DOMAIN_CTRL) != 0;
}

NET_API_STATUS ReadGroupComment(const std::wstring& machine, CUserTarget::Kind kind, const std::wstring& group,
                                std::wstring& comment) {
    if (kind == CUserTarget::kGlobalGroup) {
        fw::NetBuffer<GROUP_INFO_1> info;
        NET_API_STATUS status = sys().NetGroupGetInfo(machine.c_str(), group.c_str(), 1, info.put());
        if (status != NERR_Success) return status;
        // The call can succeed and still yield no usable entry; that becomes an error of its own,
        // and comment keeps its old value.
        if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
        comment = netapi::Text(info.get()->grpi1_comment);
        return NERR_Success;
    }
    fw::NetBuffer<LOCALGROUP_INFO_1> info;
    NET_API_STATUS status = sys().NetLocalGroupGetInfo(machine.c_str(), group.c_str(), 1, info.put());
    if (status != NERR_Success) return status;
    if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
    comment = netapi::Text(info.get()->lgrpi1_comment);
    return NERR_Success;
}

NET_API_STATUS ReadMachineUsers(const std::wstring& machine, std::vector<std::wstring>& users) {
    NET_API_STATUS result = NERR_Success;
    netapi::EnumerateBatches<USER_INFO_0>(
        [&](fw::NetBuffer<USER_INFO_0>& buffer, DWORD& read, DWORD& total, DWORD& resume) {
            // Asks for about 4096 bytes a time, resume marking where the next batch starts. The
            // filter leaves out machine and trust accounts.
            NET_API_STATUS status =
                sys().NetUserEnum(machine.c_str(), 0, FILTER_NORMAL_ACCOUNT, buffer.put(), 4096, &read, &total, &resume);
            // The batch loop's own result is not used here, so a failed status is kept aside for
            // the return; names from earlier batches stay in users.
            if (!netapi::Delivered(status)) result = status;
            return status;
        },
        [&](const USER_INFO_0* entries, DWORD count) {
            for (DWORD i = 0; i < count; ++i) users.push_back(netapi::Text(entries[i].usri0_name));
        });
    return result;
}

NET_API_STATUS ReadGroupMembers(const std::wstring& machine, CUserTarget::Kind kind, const std::wstring& group,
                                const CAccountDomain& domain, std::vector<std::wstring>& members) {
    const wchar_t* server = machine.c_str();
    const wchar_t* name = group.c_str();
    // A failure, or more to follow with nothing delivered, leaves the list unread.
    NET_API_STATUS result = NERR_Success;
    auto noted = [&](NET_API_STATUS status, bool delivered) {
        // ERROR_MORE_DATA normally just means another batch follows. With no entries delivered the
        // list cannot advance, so it counts as a failure instead of passing for a complete list.
        if (!netapi::Delivered(status) || (status == ERROR_MORE_DATA && !delivered)) result = status;
        return status;
    };
    auto add = [&](std::wstring member) {
        if (!member.empty()) members.push_back(std::move(member));
    };
    if (kind == CUserTarget::kGlobalGroup) {
        netapi::EnumerateBatches<GROUP_USERS_INFO_0, DWORD_PTR>(
            [&](fw::NetBuffer<GROUP_USERS_INFO_0>& buffer, DWORD& read, DWORD& total, DWORD_PTR& resume) {
                NET_API_STATUS status =
                    sys().NetGroupGetUsers(server, name, 0, buffer.put(), kMemberBytes, &read, &total, &resume);
                return noted(status, buffer && read > 0);
            },
            [&](const GROUP_USERS_INFO_0* entries, DWORD count) {
                for (DWORD i = 0; i < count; ++i) add(netapi::Text(entries[i].grui0_name));
            });
        return result;
    }
    netapi::EnumerateBatches<LOCALGROUP_MEMBERS_INFO_2, DWORD_PTR>(
        [&](fw::NetBuffer<LOCALGROUP_MEMBERS_INFO_2>& buffer, DWORD& read, DWORD& total, DWORD_PTR& resume) {
            NET_API_STATUS status =
                sys().NetLocalGroupGetMembers(server, name, 2, buffer.put(), kMemberBytes, &read, &total, &resume);
            return noted(status, buffer && read > 0);
        },
        [&](const LOCALGROUP_MEMBERS_INFO_2* entries, DWORD count) {
            for (DWORD i = 0; i < count; ++i) {
                SID_NAME_USE use = entries[i].lgrmi2_sidusage;
                // These entries have no account behind them that could be named in a later call.
                if (use == SidTypeUnknown || use == SidTypeDeletedAccount || use == SidTypeInvalid) continue;
                std::wstring member = netapi::Text(entries[i].lgrmi2_domainandname);
                // OwnAccount answers an empty string for a foreign domain, and the qualified name
                // is then kept. If the machine's account domain is BOX, "BOX\ann" is listed as
                // "ann" while "CORP\bob" stays whole.
                std::wstring account = domain.OwnAccount(member);
                add(account.empty() ? member : account);
            }
        });
    // Own and foreign accounts cannot be told apart reliably if the account domain was not read,
    // so that error is reported too; an enumeration failure takes precedence.
    return result != NERR_Success ? result : domain.Error();
}

NET_API_STATUS RemoveGroupMember(const std::wstring& machine, CUserTarget::Kind kind, const std::wstring& group,
                                 const std::wstring& account) {
    // Mirrors AddGroupMember: a bare name for a global group, a level 3 entry for any other kind.
    if (kind == CUserTarget::kGlobalGroup) return sys().NetGroupDelUser(machine.c_str(), group.c_str(), account.c_str());
    LOCALGROUP_MEMBERS_INFO_3 entry{netapi::Arg(account)};
    return sys().NetLocalGroupDelMembers(machine.c_str(), group.c_str(), 3, reinterpret_cast<LPBYTE>(&entry), 1);
}

namespace {

// Reads through level 3 field names whichever of the two levels was asked for; level only records
// which one answered. Setting m_bFullName marks the full name and the times as really read.
template <class Info>
void TakeInfo(const Info& i, DWORD level, CUserInfo& out) {
    out.m_nLevel = level;
    out.m_bFullName = true;
    out.m_strFullName = netapi::Text(i.usri3_full_name);
    out.m_strComment = netapi::Text(i.usri3_comment);
    out.m_nFlags = i.usri3_flags;
    out.m_nLastLogon = i.usri3_last_logon;
    out.m_nPasswordAge = i.usri3_password_age;
    out.m_nAcctExpires = i.usri3_acct_expires;
}

// Level 4 as level 3: the fields the sheet shows stand at the same places.
static_assert(offsetof(USER_INFO_4, usri4_full_name) == offsetof(USER_INFO_3, usri3_full_name), "layout");
// ReadUserInfo receives level 4 replies in a USER_INFO_3 buffer as well, so a shift of either
// field must stop the build.
static_assert(offsetof(USER_INFO_4, usri4_acct_expires) == offsetof(USER_INFO_3, usri3_acct_expires), "layout");

}  // namespace

NET_API_STATUS ReadUserInfo(const std::wstring& machine, const std::wstring& user, CUserInfo& out) {
    NET_API_STATUS status = ERROR_INVALID_LEVEL;
    for (DWORD level : {4u, 3u}) {
        fw::NetBuffer<USER_INFO_3> info;
        status = sys().NetUserGetInfo(machine.c_str(), user.c_str(), level, info.put());
        // Any failure, not just an unsupported level, moves on to the next lower level. The status
        // finally returned is therefore that of the level 1 call.
        if (status != NERR_Success) continue;
        // Level 4 entries are larger than level 3 ones: a buffer that holds one is checked as level 3.
        if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
        TakeInfo(*info.get(), level, out);
        return NERR_Success;
    }
    fw::NetBuffer<USER_INFO_1> info;
    status = sys().NetUserGetInfo(machine.c_str(), user.c_str(), 1, info.put());
    if (status != NERR_Success) return status;
    if (netapi::TrustedCount(info, 1) == 0) return ERROR_INVALID_DATA;
    // Level 1 has no full name, last logon or expiry: m_bFullName and those fields keep the values
    // out came with.
    out.m_nLevel = 1;
    out.m_strComment = netapi::Text(info.get()->usri1_comment);
    out.m_nFlags = info.get()->usri1_flags;
    out.m_nPasswordAge = info.get()->usri1_password_age;
    return NERR_Success;
}

std::string AccountTimeText(DWORD seconds) {
    // Zero stands for no logon and TIMEQ_FOREVER for no expiry, so one text serves both fields.
    if (seconds == 0 || seconds == TIMEQ_FOREVER) return "Never";
    // FILETIME counts 100-nanosecond ticks from 1601, which lies 11644473600 seconds before 1970.
    // For 86400 the sum is 11644560000 seconds, shown as "1970-01-02 00:00 UTC". Widening first
    // keeps the sum and product from overflowing 32 bits.
    ULONGLONG ticks = (static_cast<ULONGLONG>(seconds) + 11644473600ULL) * 10000000ULL;
    FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME t{};
    ::FileTimeToSystemTime(&file, &t);
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u UTC", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return text;
}

std::string PasswordAgeText(DWORD seconds) {
    // Whole days, rounded down: 86399 seconds is "Today", 90000 is "1 day ago" and 172800 is "2
    // days ago".
    DWORD days = seconds / 86400;
    if (days == 0) return "Today";
    return days == 1 ? "1 day ago" : std::to_string(days) + " days ago";
}
