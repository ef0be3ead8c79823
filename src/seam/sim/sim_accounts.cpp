// The simulated network's user and group accounts: users with their flags and texts, global
// and local groups with their members, refused where a real machine refuses. Passwords are
// checked against the machine's policy and forgotten: neither the accounts nor the call log
// keep them.
#include "seam/sim/sim_internal.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

// A null pointer becomes an empty string, because building a std::wstring from null is undefined.
std::wstring Text(const wchar_t* s) { return s ? s : L""; }

// The account name of a domain-qualified name: what follows the backslash.
std::wstring AccountPart(const std::wstring& name) {
    // The last backslash counts, as in DomainPart, so the two functions cut a name at the same
    // place. A name without one is returned whole.
    size_t slash = name.rfind(L'\\');
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

// The pointer leads into c.users and is good only until that vector grows or shrinks. Callers that
// need the name after a change must copy it first.
User* FindUser(Computer& c, const wchar_t* name) {
    for (User& u : c.users) {
        if (SameNoCase(u.name, name)) return &u;
    }
    return nullptr;
}

// Serves both group lists; the caller's choice of vector decides whether a global or a local group
// is meant. The pointer is lost when that vector changes, as with FindUser.
Group* FindGroup(std::vector<Group>& groups, const wchar_t* name) {
    for (Group& g : groups) {
        if (SameNoCase(g.name, name)) return &g;
    }
    return nullptr;
}

// The longest names: a user's, and a global or local group's.
constexpr size_t kUserNameLength = LM20_UNLEN;
constexpr size_t kGroupNameLength = GNLEN;

// The name a machine accepts for an account: 1 to `maxLength` characters, none of those it
// forbids, and not only dots and spaces.
bool ValidAccountName(const wchar_t* name, size_t maxLength) {
    // The null and empty tests come first because wcslen needs a real string. A name of exactly
    // `maxLength` characters still passes.
    if (!name || !*name || std::wcslen(name) > maxLength) return false;
    if (std::wcspbrk(name, L"\"/\\[]:;|=,+*?<>@") != nullptr) return false;
    // wcsspn counts the dots and spaces at the front. For "..." that is 3 of 3 characters, so the
    // name is refused; for ". a" it is 2 of 3, so it passes.
    return std::wcsspn(name, L". ") < std::wcslen(name);
}

// A null text is not too long: an optional field that was left out passes, and is stored as empty
// through Text.
bool TooLong(const wchar_t* text, size_t most) { return text && std::wcslen(text) > most; }

// A refused field of an information structure: ERROR_INVALID_PARAMETER, and its number in `parmErr`.
NET_API_STATUS RefuseField(LPDWORD parmErr, DWORD field) {
    // Callers may pass null when they don't want the field's number.
    if (parmErr) *parmErr = field;
    return ERROR_INVALID_PARAMETER;
}

// Why a new account name cannot be used, or 0.
DWORD NameInUse(Computer& c, const wchar_t* name) {
    // Users, global groups and local groups share one set of names. A clash with a local group
    // also answers NERR_GroupExists, which the local group calls turn into ERROR_ALIAS_EXISTS.
    // When renaming, skip this test if only the case changes, or the account would clash with
    // itself.
    if (FindUser(c, name)) return NERR_UserExists;
    if (FindGroup(c.globalGroups, name) || FindGroup(c.localGroups, name)) return NERR_GroupExists;
    return 0;
}

// A backup controller carries SV_TYPE_DOMAIN_BAKCTRL instead and does not count. Creating,
// deleting and editing a global group depend on this test.
bool IsPrimaryController(const Computer& c) { return (c.type & SV_TYPE_DOMAIN_CTRL) != 0; }

// The group every new account joins: RID 513, "Domain Users" on a domain controller, "None" elsewhere.
Group* PrimaryGroup(Computer& c) {
    // Here backup controllers count too, unlike in IsPrimaryController. The result is null when
    // the computer has no group of that name, so callers must test it.
    bool controller = (c.type & (SV_TYPE_DOMAIN_CTRL | SV_TYPE_DOMAIN_BAKCTRL)) != 0;
    return FindGroup(c.globalGroups, controller ? L"Domain Users" : L"None");
}

// The domain part of a domain-qualified name; empty when it has none.
std::wstring DomainPart(const std::wstring& name) {
    // "DOM\ann" gives "DOM". Both "ann" and "\ann" give an empty string.
    size_t slash = name.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : name.substr(0, slash);
}

// Whether a name with this domain part stands for one of the computer's own accounts.
bool OwnDomain(const std::wstring& domain, const Computer& c) {
    // A name without a domain is taken as local to the computer, so "ann" and "DOM\ann" mean the
    // same account where the account domain is "DOM".
    return domain.empty() || SameNoCase(domain, AccountDomainOf(c).c_str());
}

// Whether a local group's member is the computer's own account `account`.
bool OwnMemberIs(const GroupMember& m, const std::wstring& account, const Computer& c) {
    // The test for an empty domain is needed because OwnDomain accepts one. With the account
    // domain "DOM", the member "DOM\ann" is the account "ann", but a member stored as plain "ann"
    // is not.
    return !DomainPart(m.name).empty() && OwnDomain(DomainPart(m.name), c) &&
           SameNoCase(AccountPart(m.name), account.c_str());
}

// Whether a local group's member is the one a caller named: an own account by its name alone or
// with the account domain, another domain's by its whole name.
bool MemberNamed(const GroupMember& m, const std::wstring& given, const Computer& c) {
    // With the account domain "DOM", both "ann" and "DOM\ann" find the member "DOM\ann".
    // "OTHER\ann" finds only a member stored under that whole name.
    if (OwnDomain(DomainPart(given), c)) return OwnMemberIs(m, AccountPart(given), c);
    return SameNoCase(m.name, given.c_str());
}

}  // namespace

// Users.

NET_API_STATUS Network::NetUserAdd(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) {
    const auto* info = reinterpret_cast<const USER_INFO_1*>(buf);
    // Cleared before any check, so that a refusal that concerns no single field, such as a wrong
    // level, doesn't leave an old field number behind.
    if (parmErr) *parmErr = 0;
    // Everything but the password goes into the log.
    if (DWORD e = Enter("NetUserAdd", Utf8(server) + " " + std::to_string(level) + " " + Utf8(info->usri1_name) +
                                          " " + std::to_string(info->usri1_priv) + " " +
                                          std::to_string(info->usri1_flags) + " " + Utf8(info->usri1_comment)))
        return FailedWithField(e, parmErr);
    // The entry points share this order: Enter with the call's details, then the computer, then
    // the arguments. Nothing may use `c` before the null test.
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    if (level != 1) return ERROR_INVALID_LEVEL;
    // The order of the checks decides which error a caller sees when several fields are wrong: the
    // name, then the password's length, the privilege, the comment and the flags, then a name
    // clash, and the password policy last.
    if (!ValidAccountName(info->usri1_name, kUserNameLength)) return NERR_BadUsername;
    if (TooLong(info->usri1_password, PWLEN)) return RefuseField(parmErr, USER_PASSWORD_PARMNUM);
    if (info->usri1_priv != USER_PRIV_USER) return RefuseField(parmErr, USER_PRIV_PARMNUM);
    if (TooLong(info->usri1_comment, MAXCOMMENTSZ)) return RefuseField(parmErr, USER_COMMENT_PARMNUM);
    if (!(info->usri1_flags & UF_NORMAL_ACCOUNT)) return RefuseField(parmErr, USER_FLAGS_PARMNUM);
    if (DWORD inUse = NameInUse(*c, info->usri1_name)) return inUse;
    // A null password has length 0, so it is accepted only where the policy's minimum is 0. The
    // account then has hasPassword false.
    size_t length = info->usri1_password ? std::wcslen(info->usri1_password) : 0;
    // A password that is too short for the policy has its own error and sets no field number,
    // unlike one that is too long.
    if (length < c->policy.minLength) return NERR_PasswordTooShort;
    User u;
    u.name = info->usri1_name;
    u.comment = Text(info->usri1_comment);
    u.flags = info->usri1_flags;
    // Only whether there is a password is kept, not its text or length.
    u.hasPassword = length > 0;
    // Adding to the vector may move the users, so pointers from FindUser don't outlive this line.
    // The membership below therefore takes its name from the local `u`.
    c->users.push_back(u);
    // Every new account is a member of the group with RID 513 at once.
    if (Group* primary = PrimaryGroup(*c)) primary->members.push_back({u.name, SidTypeUser});
    return NERR_Success;
}

// Removes the account and then its membership in every group of the computer, so that a later
// account of the same name doesn't inherit them.
NET_API_STATUS Network::NetUserDel(LPCWSTR server, LPCWSTR user) {
    if (DWORD e = Enter("NetUserDel", Utf8(server) + " " + Utf8(user))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    User* u = FindUser(*c, user);
    if (!u) return NERR_UserNotFound;
    // Built-in accounts are refused before anything has changed.
    if (u->builtin) return ERROR_SPECIAL_ACCOUNT;
    // The name must be copied before the erase: afterwards `u` points at the next user or past the
    // end, and the group lists are still to be searched.
    const std::wstring name = u->name;
    // The pointer's distance from the start of the data is the index: for the third user it is 2.
    c->users.erase(c->users.begin() + (u - c->users.data()));
    // Global groups hold their members by account name alone, local groups with the domain in
    // front. That is why the two loops compare differently.
    for (Group& g : c->globalGroups) {
        g.members.erase(std::remove_if(g.members.begin(), g.members.end(),
                                       [&](const GroupMember& m) { return SameNoCase(m.name, name.c_str()); }),
                        g.members.end());
    }
    for (Group& g : c->localGroups) {
        g.members.erase(std::remove_if(g.members.begin(), g.members.end(),
                                       [&](const GroupMember& m) { return OwnMemberIs(m, name, *c); }),
                        g.members.end());
    }
    return NERR_Success;
}

// Finds the user before judging the level, so an unknown user with an unknown level answers
// NERR_UserNotFound.
NET_API_STATUS Network::NetUserGetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buf) {
    *buf = nullptr;
    if (DWORD e = Enter("NetUserGetInfo", Utf8(server) + " " + Utf8(user) + " " + std::to_string(level))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    User* u = FindUser(*c, user);
    if (!u) return NERR_UserNotFound;
    // Level 4 came with Windows 2000.
    if (level == 4 && c->major < 5) return ERROR_INVALID_LEVEL;
    // Fills the fields of level 3 for both levels 3 and 4. The lambda is generic because the
    // buffer's type differs between them. The texts are made through the buffer `b`, so it must be
    // the one that is handed out with them.
    auto fill = [&](auto& b, auto& i) {
        i.usri3_name = b->Str(u->name);
        // The password can't be given back: the accounts don't keep it.
        i.usri3_password = nullptr;
        i.usri3_password_age = u->passwordAge;
        i.usri3_priv = USER_PRIV_USER;
        i.usri3_home_dir = b->Str(L"");
        i.usri3_comment = b->Str(u->comment);
        i.usri3_flags = u->flags;
        i.usri3_script_path = b->Str(L"");
        i.usri3_full_name = b->Str(u->fullName);
        i.usri3_usr_comment = b->Str(L"");
        i.usri3_parms = b->Str(L"");
        i.usri3_workstations = b->Str(L"");
        i.usri3_last_logon = u->lastLogon;
        i.usri3_acct_expires = u->acctExpires;
        i.usri3_max_storage = USER_MAXSTORAGE_UNLIMITED;
        // The string is \\*, which stands for any logon server.
        i.usri3_logon_server = b->Str(L"\\\\*");
        i.usri3_profile = b->Str(L"");
        i.usri3_home_dir_drive = b->Str(L"");
        // This field has no store of its own; it is derived from the UF_PASSWORD_EXPIRED bit of
        // the flags.
        i.usri3_password_expired = (u->flags & UF_PASSWORD_EXPIRED) ? 1 : 0;
    };
    switch (level) {
    case 1: {
        auto b = NewBuffer<USER_INFO_1>(textFault);
        USER_INFO_1 i{};
        i.usri1_name = b->Str(u->name);
        i.usri1_password_age = u->passwordAge;
        i.usri1_priv = USER_PRIV_USER;
        i.usri1_home_dir = b->Str(L"");
        i.usri1_comment = b->Str(u->comment);
        i.usri1_flags = u->flags;
        i.usri1_script_path = b->Str(L"");
        b->entries.push_back(i);
        // The buffer is moved into Register, so `b` is empty afterwards; texts and entries must be
        // complete before this call.
        Register(std::move(b), 1, buf, nullptr);
        return NERR_Success;
    }
    case 3: {
        auto b = NewBuffer<USER_INFO_3>(textFault);
        USER_INFO_3 i{};
        fill(b, i);
        b->entries.push_back(i);
        Register(std::move(b), 1, buf, nullptr);
        return NERR_Success;
    }
    case 4: {
        auto b = NewBuffer<USER_INFO_4>(textFault);
        USER_INFO_4 i{};
        // Levels 3 and 4 share their fields' names but for the prefix.
        USER_INFO_3 three{};
        // The texts of `three` are made in the level 4 buffer, so the pointers copied from it
        // below belong to the buffer that the caller receives.
        fill(b, three);
        // Fields of level 4 that are not copied here keep the zeros of i{}.
        i.usri4_name = three.usri3_name;
        i.usri4_password_age = three.usri3_password_age;
        i.usri4_priv = three.usri3_priv;
        i.usri4_home_dir = three.usri3_home_dir;
        i.usri4_comment = three.usri3_comment;
        i.usri4_flags = three.usri3_flags;
        i.usri4_script_path = three.usri3_script_path;
        i.usri4_full_name = three.usri3_full_name;
        i.usri4_usr_comment = three.usri3_usr_comment;
        i.usri4_parms = three.usri3_parms;
        i.usri4_workstations = three.usri3_workstations;
        i.usri4_last_logon = three.usri3_last_logon;
        i.usri4_acct_expires = three.usri3_acct_expires;
        i.usri4_max_storage = three.usri3_max_storage;
        i.usri4_logon_server = three.usri3_logon_server;
        i.usri4_profile = three.usri3_profile;
        i.usri4_home_dir_drive = three.usri3_home_dir_drive;
        i.usri4_password_expired = three.usri3_password_expired;
        b->entries.push_back(i);
        Register(std::move(b), 1, buf, nullptr);
        return NERR_Success;
    }
    default: return ERROR_INVALID_LEVEL;
    }
}

// The level picks the one property to change and the type behind `buf`. Each case checks its value
// before storing it, so a refused call leaves the account as it was.
NET_API_STATUS Network::NetUserSetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE buf, LPDWORD parmErr) {
    if (parmErr) *parmErr = 0;
    std::string detail = Utf8(server) + " " + Utf8(user) + " " + std::to_string(level);
    // The buffer is read only for levels whose type is known here; for the others the details end
    // with the level number.
    switch (level) {
    case 0: detail += " " + Utf8(reinterpret_cast<const USER_INFO_0*>(buf)->usri0_name); break;
    case 1007: detail += " " + Utf8(reinterpret_cast<const USER_INFO_1007*>(buf)->usri1007_comment); break;
    case 1008: detail += " " + std::to_string(reinterpret_cast<const USER_INFO_1008*>(buf)->usri1008_flags); break;
    case 1011: detail += " " + Utf8(reinterpret_cast<const USER_INFO_1011*>(buf)->usri1011_full_name); break;
    default: break;  // 1003, the password, is never logged
    }
    if (DWORD e = Enter("NetUserSetInfo", detail)) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    User* u = FindUser(*c, user);
    if (!u) return NERR_UserNotFound;
    switch (level) {
    case 0: {
        const wchar_t* name = reinterpret_cast<const USER_INFO_0*>(buf)->usri0_name;
        if (!ValidAccountName(name, kUserNameLength)) return NERR_BadUsername;
        // A change of case alone, such as "ann" to "Ann", skips the clash test, which would find
        // the user itself.
        if (!SameNoCase(u->name, name)) {
            if (DWORD inUse = NameInUse(*c, name)) return inUse;
        }
        // The old name is copied before it is overwritten, because the memberships below are still
        // listed under it.
        const std::wstring old = u->name;
        u->name = name;
        for (Group& g : c->globalGroups) {
            for (GroupMember& m : g.members) {
                // Members of global groups are plain account names, so the whole name is replaced.
                if (SameNoCase(m.name, old.c_str())) m.name = name;
            }
        }
        for (Group& g : c->localGroups) {
            for (GroupMember& m : g.members) {
                // Keeps the domain and its backslash and swaps the rest. For "DOM\ann" with the
                // old name "ann", 7 - 3 = 4 characters stay, and the new name "beth" gives
                // "DOM\beth". OwnMemberIs has already shown that the member ends in the old name.
                if (OwnMemberIs(m, old, *c)) m.name = m.name.substr(0, m.name.size() - old.size()) + name;
            }
        }
        return NERR_Success;
    }
    case 1003: {
        const wchar_t* password = reinterpret_cast<const USER_INFO_1003*>(buf)->usri1003_password;
        // A null password counts as an empty one, which passes only if the policy's minimum is 0.
        if ((password ? std::wcslen(password) : 0) < c->policy.minLength) return NERR_PasswordTooShort;
        u->hasPassword = password && *password;
        // The password is new, so its age starts again from zero.
        u->passwordAge = 0;
        return NERR_Success;
    }
    case 1007: {
        const wchar_t* comment = reinterpret_cast<const USER_INFO_1007*>(buf)->usri1007_comment;
        if (TooLong(comment, MAXCOMMENTSZ)) return RefuseField(parmErr, USER_COMMENT_PARMNUM);
        // A null comment clears the stored one.
        u->comment = Text(comment);
        return NERR_Success;
    }
    case 1008: {
        DWORD flags = reinterpret_cast<const USER_INFO_1008*>(buf)->usri1008_flags;
        // A lockout can be cleared but not set.
        if ((flags & UF_LOCKOUT) && !(u->flags & UF_LOCKOUT)) return ERROR_INVALID_PARAMETER;
        // The flags are replaced as a whole, not merged, so a caller must send all those it wants
        // to keep. Leaving out UF_LOCKOUT is what unlocks the account.
        u->flags = flags;
        return NERR_Success;
    }
    case 1011: {
        const wchar_t* fullName = reinterpret_cast<const USER_INFO_1011*>(buf)->usri1011_full_name;
        if (TooLong(fullName, MAXCOMMENTSZ)) return RefuseField(parmErr, USER_FULL_NAME_PARMNUM);
        // As with the comment, null clears the full name.
        u->fullName = Text(fullName);
        return NERR_Success;
    }
    default: return ERROR_INVALID_LEVEL;
    }
}

NET_API_STATUS Network::NetUserEnum(LPCWSTR server, DWORD level, DWORD filter, LPBYTE* buf, DWORD prefmax,
                                    LPDWORD read, LPDWORD total, LPDWORD resume) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetUserEnum", Utf8(server) + " " + std::to_string(level) + " " + std::to_string(filter) +
                                           " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    // Only plain names are listed; the details of an account come from NetUserGetInfo.
    if (level != 0) return ERROR_INVALID_LEVEL;
    const std::vector<User>& users = c->users;
    // The size given for an entry covers both the fixed structure and its name, since both count
    // towards the length that `prefmax` asks for. `resume` lets the caller carry on in a later
    // call.
    Batch batch = ResumeBatch(users.size(), prefmax, resume, total,
                              [&](size_t i) { return sizeof(USER_INFO_0) + WideBytes(users[i].name); });
    return HandOutBatch<USER_INFO_0>(batch, buf, read, [&](EntryBuffer<USER_INFO_0>& b, size_t i) {
        USER_INFO_0 u{};
        u.usri0_name = b.Str(users[i % users.size()].name);
        return u;
    });
}

// Shared by the two calls that list a user's groups. `Entry` must be an aggregate that can be
// built from the name alone. There is no resume handle, so each call starts with the first group.
// The pointers in `joined` lead into the computer's own lists, which must not change before the
// entries are made.
template <class Entry>
NET_API_STATUS Network::HandOutJoined(const std::vector<const Group*>& joined, DWORD prefmax, LPBYTE* buf, DWORD* read,
                                      DWORD* total) {
    Batch batch = FirstBatch(joined.size(), prefmax, total,
                             [&](size_t i) { return sizeof(Entry) + WideBytes(joined[i]->name); });
    return HandOutBatch<Entry>(batch, buf, read, [&](EntryBuffer<Entry>& b, size_t i) { return Entry{b.Str(joined[i]->name)}; });
}

NET_API_STATUS Network::NetUserGetGroups(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buf, DWORD prefmax,
                                         LPDWORD read, LPDWORD total) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetUserGetGroups", Utf8(server) + " " + Utf8(user) + " " + std::to_string(level) + " " +
                                                std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    // Tells an unknown user, which is an error, from a user who is in no group, whose list is
    // empty.
    if (!FindUser(*c, user)) return NERR_UserNotFound;
    std::vector<const Group*> joined;
    for (const Group& g : c->globalGroups) {
        for (const GroupMember& m : g.members) {
            // A plain comparison is enough, as global groups store account names without a domain.
            if (SameNoCase(m.name, user)) joined.push_back(&g);
        }
    }
    return HandOutJoined<GROUP_USERS_INFO_0>(joined, prefmax, buf, read, total);
}

NET_API_STATUS Network::NetUserGetLocalGroups(LPCWSTR server, LPCWSTR user, DWORD level, DWORD flags, LPBYTE* buf,
                                              DWORD prefmax, LPDWORD read, LPDWORD total) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetUserGetLocalGroups", Utf8(server) + " " + Utf8(user) + " " + std::to_string(level) +
                                                     " " + std::to_string(flags) + " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    if (!FindUser(*c, user)) return NERR_UserNotFound;
    // Holds pointers instead of copies of the groups; nothing alters the computer's lists before
    // they are handed out.
    std::vector<const Group*> joined;
    for (const Group& g : c->localGroups) {
        for (const GroupMember& m : g.members) {
            // The member must carry the computer's own account domain. With the account domain
            // "DOM", "DOM\ann" counts for the user "ann", but "OTHER\ann" is someone else.
            if (OwnMemberIs(m, Text(user), *c)) joined.push_back(&g);
        }
    }
    return HandOutJoined<LOCALGROUP_USERS_INFO_0>(joined, prefmax, buf, read, total);
}

// Global groups: changed only on the primary domain controller.

NET_API_STATUS Network::NetGroupAdd(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) {
    const auto* info = reinterpret_cast<const GROUP_INFO_1*>(buf);
    if (parmErr) *parmErr = 0;
    if (DWORD e = Enter("NetGroupAdd", Utf8(server) + " " + std::to_string(level) + " " + Utf8(info->grpi1_name) +
                                           " " + Utf8(info->grpi1_comment)))
        return FailedWithField(e, parmErr);
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    // Comes before the level and the fields are judged, so another computer answers
    // NERR_NotPrimary whatever the caller sent.
    if (!IsPrimaryController(*c)) return NERR_NotPrimary;
    if (level != 1) return ERROR_INVALID_LEVEL;
    if (!ValidAccountName(info->grpi1_name, kGroupNameLength)) return NERR_BadUsername;
    if (TooLong(info->grpi1_comment, MAXCOMMENTSZ)) return RefuseField(parmErr, GROUP_COMMENT_PARMNUM);
    // The clash is returned unchanged: a user gives NERR_UserExists, and a group of either kind
    // gives NERR_GroupExists.
    if (DWORD inUse = NameInUse(*c, info->grpi1_name)) return inUse;
    Group g;
    g.name = info->grpi1_name;
    g.comment = Text(info->grpi1_comment);
    c->globalGroups.push_back(g);
    return NERR_Success;
}

NET_API_STATUS Network::NetGroupDel(LPCWSTR server, LPCWSTR group) {
    if (DWORD e = Enter("NetGroupDel", Utf8(server) + " " + Utf8(group))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->globalGroups, group);
    if (!g) return NERR_GroupNotFound;
    // Tested before the controller's role, so a built-in group answers NERR_SpeGroupOp even on a
    // computer that is not the primary controller.
    if (g->builtin) return NERR_SpeGroupOp;
    if (!IsPrimaryController(*c)) return NERR_NotPrimary;
    // The pointer is turned into an index for erase; `g` must not be used afterwards.
    c->globalGroups.erase(c->globalGroups.begin() + (g - c->globalGroups.data()));
    return NERR_Success;
}

NET_API_STATUS Network::NetGroupGetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf) {
    *buf = nullptr;
    if (DWORD e = Enter("NetGroupGetInfo", Utf8(server) + " " + Utf8(group) + " " + std::to_string(level))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->globalGroups, group);
    if (!g) return NERR_GroupNotFound;
    // As with users, the level is judged only after the group has been found. Reading, unlike
    // changing, doesn't ask for the primary controller.
    if (level != 1) return ERROR_INVALID_LEVEL;
    auto b = NewBuffer<GROUP_INFO_1>(textFault);
    // The values follow the field order of GROUP_INFO_1, name first. Both are strings, so swapping
    // them would still compile.
    b->entries.push_back({b->Str(g->name), b->Str(g->comment)});
    Register(std::move(b), 1, buf, nullptr);
    return NERR_Success;
}

// Level 0 renames the group and level 1002 replaces its comment. For any other level the buffer is
// not read at all.
NET_API_STATUS Network::NetGroupSetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf, LPDWORD parmErr) {
    if (parmErr) *parmErr = 0;
    std::string detail = Utf8(server) + " " + Utf8(group) + " " + std::to_string(level);
    if (level == 0) detail += " " + Utf8(reinterpret_cast<const GROUP_INFO_0*>(buf)->grpi0_name);
    if (level == 1002) detail += " " + Utf8(reinterpret_cast<const GROUP_INFO_1002*>(buf)->grpi1002_comment);
    if (DWORD e = Enter("NetGroupSetInfo", detail)) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->globalGroups, group);
    if (!g) return NERR_GroupNotFound;
    // Here the controller's role is tested before the built-in mark, the reverse of NetGroupDel.
    if (!IsPrimaryController(*c)) return NERR_NotPrimary;
    if (level == 0) {
        const wchar_t* name = reinterpret_cast<const GROUP_INFO_0*>(buf)->grpi0_name;
        if (g->builtin) return NERR_SpeGroupOp;
        if (!ValidAccountName(name, kGroupNameLength)) return NERR_BadUsername;
        // Only a really different name is tested for a clash; a new spelling in other case would
        // find this same group.
        if (!SameNoCase(g->name, name)) {
            if (DWORD inUse = NameInUse(*c, name)) return inUse;
        }
        g->name = name;
        return NERR_Success;
    }
    // Built-in groups are protected from a new name, not from a new comment, so `builtin` is not
    // tested here.
    if (level == 1002) {
        const wchar_t* comment = reinterpret_cast<const GROUP_INFO_1002*>(buf)->grpi1002_comment;
        if (TooLong(comment, MAXCOMMENTSZ)) return RefuseField(parmErr, GROUP_COMMENT_PARMNUM);
        g->comment = Text(comment);
        return NERR_Success;
    }
    return ERROR_INVALID_LEVEL;
}

// The group is looked up before the user, so when both are unknown the caller hears about the
// group.
NET_API_STATUS Network::NetGroupAddUser(LPCWSTR server, LPCWSTR group, LPCWSTR user) {
    if (DWORD e = Enter("NetGroupAddUser", Utf8(server) + " " + Utf8(group) + " " + Utf8(user))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->globalGroups, group);
    if (!g) return NERR_GroupNotFound;
    User* u = FindUser(*c, user);
    if (!u) return NERR_UserNotFound;
    // Keeps each user at most once in the group's list through this call.
    for (const GroupMember& m : g->members) {
        if (SameNoCase(m.name, user)) return NERR_UserInGroup;
    }
    // Stores the account's own spelling, not the caller's: adding "ANN" for the account "ann"
    // lists "ann".
    g->members.push_back({u->name, SidTypeUser});
    return NERR_Success;
}

NET_API_STATUS Network::NetGroupDelUser(LPCWSTR server, LPCWSTR group, LPCWSTR user) {
    if (DWORD e = Enter("NetGroupDelUser", Utf8(server) + " " + Utf8(group) + " " + Utf8(user))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->globalGroups, group);
    if (!g) return NERR_GroupNotFound;
    auto it = std::find_if(g->members.begin(), g->members.end(),
                           [&](const GroupMember& m) { return SameNoCase(m.name, user); });
    // The account is looked up only when the membership is missing, to choose the error:
    // NERR_UserNotInGroup for a known user, NERR_UserNotFound for an unknown one.
    if (it == g->members.end()) return FindUser(*c, user) ? NERR_UserNotInGroup : NERR_UserNotFound;
    g->members.erase(it);
    return NERR_Success;
}

// Local groups.

NET_API_STATUS Network::NetLocalGroupAdd(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) {
    const auto* info = reinterpret_cast<const LOCALGROUP_INFO_1*>(buf);
    if (parmErr) *parmErr = 0;
    if (DWORD e = Enter("NetLocalGroupAdd", Utf8(server) + " " + std::to_string(level) + " " +
                                                Utf8(info->lgrpi1_name) + " " + Utf8(info->lgrpi1_comment)))
        return FailedWithField(e, parmErr);
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    // Unlike global groups, local ones can be created on any computer, so there is no test for the
    // primary controller.
    if (level != 1) return ERROR_INVALID_LEVEL;
    if (!ValidAccountName(info->lgrpi1_name, kGroupNameLength)) return NERR_BadUsername;
    if (TooLong(info->lgrpi1_comment, MAXCOMMENTSZ)) return RefuseField(parmErr, LOCALGROUP_COMMENT_PARMNUM);
    // A clash with a group of either kind is reported as ERROR_ALIAS_EXISTS, the local group form
    // of the error. A clash with a user stays NERR_UserExists.
    if (DWORD inUse = NameInUse(*c, info->lgrpi1_name)) return inUse == NERR_GroupExists ? ERROR_ALIAS_EXISTS : inUse;
    Group g;
    g.name = info->lgrpi1_name;
    g.comment = Text(info->lgrpi1_comment);
    c->localGroups.push_back(g);
    return NERR_Success;
}

NET_API_STATUS Network::NetLocalGroupDel(LPCWSTR server, LPCWSTR group) {
    if (DWORD e = Enter("NetLocalGroupDel", Utf8(server) + " " + Utf8(group))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->localGroups, group);
    if (!g) return ERROR_NO_SUCH_ALIAS;
    // Local groups have their own codes: this one matches NetUserDel, where NetGroupDel answers
    // NERR_SpeGroupOp.
    if (g->builtin) return ERROR_SPECIAL_ACCOUNT;
    c->localGroups.erase(c->localGroups.begin() + (g - c->localGroups.data()));
    return NERR_Success;
}

NET_API_STATUS Network::NetLocalGroupGetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf) {
    *buf = nullptr;
    if (DWORD e = Enter("NetLocalGroupGetInfo", Utf8(server) + " " + Utf8(group) + " " + std::to_string(level)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->localGroups, group);
    if (!g) return ERROR_NO_SUCH_ALIAS;
    if (level != 1) return ERROR_INVALID_LEVEL;
    auto b = NewBuffer<LOCALGROUP_INFO_1>(textFault);
    // Name first, then comment, as LOCALGROUP_INFO_1 declares them; the compiler would not notice
    // a swap.
    b->entries.push_back({b->Str(g->name), b->Str(g->comment)});
    Register(std::move(b), 1, buf, nullptr);
    return NERR_Success;
}

// Works like NetGroupSetInfo, with the same two levels, but on any computer and with the local
// group error codes.
NET_API_STATUS Network::NetLocalGroupSetInfo(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                             LPDWORD parmErr) {
    if (parmErr) *parmErr = 0;
    std::string detail = Utf8(server) + " " + Utf8(group) + " " + std::to_string(level);
    if (level == 0) detail += " " + Utf8(reinterpret_cast<const LOCALGROUP_INFO_0*>(buf)->lgrpi0_name);
    if (level == 1002) detail += " " + Utf8(reinterpret_cast<const LOCALGROUP_INFO_1002*>(buf)->lgrpi1002_comment);
    if (DWORD e = Enter("NetLocalGroupSetInfo", detail)) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->localGroups, group);
    if (!g) return ERROR_NO_SUCH_ALIAS;
    if (level == 0) {
        const wchar_t* name = reinterpret_cast<const LOCALGROUP_INFO_0*>(buf)->lgrpi0_name;
        // Only the rename is barred for a built-in group; its comment can still be changed below.
        if (g->builtin) return ERROR_SPECIAL_ACCOUNT;
        if (!ValidAccountName(name, kGroupNameLength)) return NERR_BadUsername;
        if (!SameNoCase(g->name, name)) {
            // As in NetLocalGroupAdd, a clash with any group becomes ERROR_ALIAS_EXISTS. A change
            // of case alone doesn't reach this test.
            if (DWORD inUse = NameInUse(*c, name)) return inUse == NERR_GroupExists ? ERROR_ALIAS_EXISTS : inUse;
        }
        g->name = name;
        return NERR_Success;
    }
    if (level == 1002) {
        const wchar_t* comment = reinterpret_cast<const LOCALGROUP_INFO_1002*>(buf)->lgrpi1002_comment;
        if (TooLong(comment, MAXCOMMENTSZ)) return RefuseField(parmErr, LOCALGROUP_COMMENT_PARMNUM);
        g->comment = Text(comment);
        return NERR_Success;
    }
    return ERROR_INVALID_LEVEL;
}

NET_API_STATUS Network::NetLocalGroupAddMembers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                                DWORD count) {
    const auto* members = reinterpret_cast<const LOCALGROUP_MEMBERS_INFO_3*>(buf);
    std::string detail = Utf8(server) + " " + Utf8(group) + " " + std::to_string(level);
    for (DWORD i = 0; i < count; ++i) detail += " " + Utf8(members[i].lgrmi3_domainandname);
    if (DWORD e = Enter("NetLocalGroupAddMembers", detail)) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->localGroups, group);
    if (!g) return ERROR_NO_SUCH_ALIAS;
    if (level != 3) return ERROR_INVALID_LEVEL;
    // All or nothing: every member is checked before any is added. The computer's own accounts
    // join by its account domain; another domain's (one it trusts) by the name given.
    std::vector<GroupMember> added;
    // The prefix for own accounts, such as "DOM\". Members must be stored with it, because
    // OwnMemberIs ignores those without a domain.
    const std::wstring domain = AccountDomainOf(*c) + L"\\";
    for (DWORD i = 0; i < count; ++i) {
        const std::wstring given = Text(members[i].lgrmi3_domainandname);
        std::wstring account = AccountPart(given);
        GroupMember m;
        if (!OwnDomain(DomainPart(given), *c)) {
            // An account of another domain is not looked up: the name is kept exactly as given and
            // recorded as a user.
            m = {given, SidTypeUser};
        } else if (User* u = FindUser(*c, account.c_str())) {
            // Both "ANN" and "dom\ANN" are stored as "DOM\ann", in the account's own spelling, so
            // deleting or renaming the user finds the member later.
            m = {domain + u->name, SidTypeUser};
        } else if (Group* global = FindGroup(c->globalGroups, account.c_str())) {
            // Global groups can be members too, and are marked as groups. Local groups are not
            // searched, so the name of one ends in ERROR_NO_SUCH_MEMBER.
            m = {domain + global->name, SidTypeGroup};
        } else {
            return ERROR_NO_SUCH_MEMBER;
        }
        // An own account is recognised as present whether the caller gave it with its domain or
        // without.
        for (const GroupMember& present : g->members) {
            if (MemberNamed(present, given, *c)) return ERROR_MEMBER_IN_ALIAS;
        }
        added.push_back(m);
    }
    // The first change to the group: the returns above leave its members untouched.
    g->members.insert(g->members.end(), added.begin(), added.end());
    return NERR_Success;
}

NET_API_STATUS Network::NetLocalGroupDelMembers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE buf,
                                                DWORD count) {
    const auto* members = reinterpret_cast<const LOCALGROUP_MEMBERS_INFO_3*>(buf);
    std::string detail = Utf8(server) + " " + Utf8(group) + " " + std::to_string(level);
    for (DWORD i = 0; i < count; ++i) detail += " " + Utf8(members[i].lgrmi3_domainandname);
    if (DWORD e = Enter("NetLocalGroupDelMembers", detail)) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    Group* g = FindGroup(c->localGroups, group);
    if (!g) return ERROR_NO_SUCH_ALIAS;
    if (level != 3) return ERROR_INVALID_LEVEL;
    // The first pass only checks. One name that is not a member refuses the whole call before
    // anything is removed.
    for (DWORD i = 0; i < count; ++i) {
        const std::wstring given = Text(members[i].lgrmi3_domainandname);
        // Membership alone is tested, not whether the account exists, so another domain's member
        // can be removed by the name it was stored under.
        if (std::none_of(g->members.begin(), g->members.end(),
                         [&](const GroupMember& m) { return MemberNamed(m, given, *c); })) {
            return ERROR_MEMBER_NOT_IN_ALIAS;
        }
    }
    for (DWORD i = 0; i < count; ++i) {
        const std::wstring given = Text(members[i].lgrmi3_domainandname);
        // Removes whatever matches and accepts finding nothing. If the caller lists a name twice,
        // both pass the check above, and the second removal has nothing left to do.
        g->members.erase(std::remove_if(g->members.begin(), g->members.end(),
                                        [&](const GroupMember& m) { return MemberNamed(m, given, *c); }),
                         g->members.end());
    }
    return NERR_Success;
}

// The password and lockout policies, refused outside the ranges the system allows.

NET_API_STATUS Network::NetUserModalsGet(LPCWSTR server, DWORD level, LPBYTE* buf) {
    *buf = nullptr;
    if (DWORD e = Enter("NetUserModalsGet", Utf8(server) + " " + std::to_string(level))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    const AccountPolicy& p = c->policy;
    // Level 0 carries the password rules and level 3 the lockout rules; both come from the same
    // AccountPolicy.
    if (level == 0) {
        auto b = NewBuffer<USER_MODALS_INFO_0>(textFault);
        // The order is that of USER_MODALS_INFO_0: shortest length, longest age, shortest age,
        // forced logoff, history. All are DWORDs, so a wrong order would compile and mix them up.
        b->entries.push_back({p.minLength, p.maxAge, p.minAge, p.forceLogoff, p.history});
        Register(std::move(b), 1, buf, nullptr);
        return NERR_Success;
    }
    if (level == 3) {
        auto b = NewBuffer<USER_MODALS_INFO_3>(textFault);
        // Duration, observation window, threshold, in the order of USER_MODALS_INFO_3.
        b->entries.push_back({p.lockoutDuration, p.lockoutObservation, p.lockoutThreshold});
        Register(std::move(b), 1, buf, nullptr);
        return NERR_Success;
    }
    return ERROR_INVALID_LEVEL;
}

NET_API_STATUS Network::NetUserModalsSet(LPCWSTR server, DWORD level, LPBYTE buf, LPDWORD parmErr) {
    if (parmErr) *parmErr = 0;
    std::string detail = Utf8(server) + " " + std::to_string(level);
    // The values are logged before they are checked, so refused settings show in the details too.
    // For a level other than 0 and 3 the buffer is left unread.
    if (level == 0) {
        const auto* i = reinterpret_cast<const USER_MODALS_INFO_0*>(buf);
        for (DWORD v : {i->usrmod0_min_passwd_len, i->usrmod0_max_passwd_age, i->usrmod0_min_passwd_age,
                        i->usrmod0_force_logoff, i->usrmod0_password_hist_len}) {
            detail += " " + std::to_string(v);
        }
    } else if (level == 3) {
        const auto* i = reinterpret_cast<const USER_MODALS_INFO_3*>(buf);
        for (DWORD v : {i->usrmod3_lockout_duration, i->usrmod3_lockout_observation_window, i->usrmod3_lockout_threshold}) {
            detail += " " + std::to_string(v);
        }
    }
    if (DWORD e = Enter("NetUserModalsSet", detail)) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    AccountPolicy& p = c->policy;
    // Both levels finish their checks before they store anything, so the policy changes as a whole
    // or not at all.
    auto refuse = [&](DWORD field) {
        if (parmErr) *parmErr = field;
        return static_cast<NET_API_STATUS>(ERROR_INVALID_PARAMETER);
    };
    if (level == 0) {
        const auto* i = reinterpret_cast<const USER_MODALS_INFO_0*>(buf);
        // A minimum of 14 characters and a history of 24 passwords are the largest values
        // accepted.
        if (i->usrmod0_min_passwd_len > 14) return refuse(MODALS_MIN_PASSWD_LEN_PARMNUM);
        if (i->usrmod0_password_hist_len > 24) return refuse(MODALS_PASSWD_HIST_LEN_PARMNUM);
        // The minimum age must be below the maximum: with a maximum of 86400 seconds, one day, a
        // minimum of 86399 passes and 86400 is refused. When passwords don't expire
        // (TIMEQ_FOREVER) there is no maximum to stay below, and the test is skipped.
        if (i->usrmod0_max_passwd_age != TIMEQ_FOREVER && i->usrmod0_min_passwd_age >= i->usrmod0_max_passwd_age) {
            return refuse(MODALS_MIN_PASSWD_AGE_PARMNUM);
        }
        // The new minimum applies to passwords set from now on, in NetUserAdd and level 1003 of
        // NetUserSetInfo; existing accounts are not looked at.
        p.minLength = i->usrmod0_min_passwd_len;
        p.maxAge = i->usrmod0_max_passwd_age;
        p.minAge = i->usrmod0_min_passwd_age;
        p.forceLogoff = i->usrmod0_force_logoff;
        p.history = i->usrmod0_password_hist_len;
        return NERR_Success;
    }
    if (level == 3) {
        const auto* i = reinterpret_cast<const USER_MODALS_INFO_3*>(buf);
        // The window may be as long as the lockout but not longer: 1800 and 1800 pass, while a
        // window of 1801 is refused. A duration of TIMEQ_FOREVER is the largest DWORD, so any
        // window fits it.
        if (i->usrmod3_lockout_observation_window > i->usrmod3_lockout_duration) return refuse(2);
        p.lockoutDuration = i->usrmod3_lockout_duration;
        p.lockoutObservation = i->usrmod3_lockout_observation_window;
        p.lockoutThreshold = i->usrmod3_lockout_threshold;
        return NERR_Success;
    }
    return ERROR_INVALID_LEVEL;
}

}  // namespace sim
