// The simulated network's network management calls: server information, logged-on users,
// drives, groups and their members, shares, connections, open files and sessions. The
// calls that answer in batches plan them with ResumeBatch or FirstBatch and hand them out
// with HandOutBatch (sim_internal.h).
#include "seam/sim/sim_internal.h"

namespace sim {

// Answers with a single SERVER_INFO_101. The level appears in the detail text and is not checked,
// so callers must read the buffer as that structure whatever level they passed.
NET_API_STATUS Network::NetServerGetInfo(LPWSTR server, DWORD level, LPBYTE* buf) {
    *buf = nullptr;
    if (DWORD e = Enter("NetServerGetInfo", Utf8(server) + " " + std::to_string(level))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    // The computer was reached but does not give out its data, which callers can tell from a
    // computer not found.
    if (!c->hasServerInfo) return ERROR_ACCESS_DENIED;
    auto b = NewBuffer<SERVER_INFO_101>(textFault);
    SERVER_INFO_101 info{};
    info.sv101_platform_id = PLATFORM_ID_NT;
    info.sv101_name = b->Str(c->name);
    info.sv101_version_major = c->major;
    info.sv101_version_minor = c->minor;
    info.sv101_type = c->type;
    info.sv101_comment = b->Str(L"");
    b->entries.push_back(info);
    // Moving `b` gives the buffer away, so it must be complete by now and is not to be used
    // afterwards. The caller returns it with NetApiBufferFree.
    Register(std::move(b), 1, buf, nullptr);
    return NERR_Success;
}

// Plans the batch with ResumeBatch and lets HandOutBatch build its entries. The three outputs are
// cleared first, so a failure before that point leaves a null buffer and zero counts.
NET_API_STATUS Network::NetWkstaUserEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                         LPDWORD total, LPDWORD resume) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetWkstaUserEnum", Utf8(server) + " " + std::to_string(level) + " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    const auto& users = c->loggedOn;
    // Gives the size of one entry for the planning: the structure with its domain and user texts.
    // The empty domain list and the logon server's name are not counted.
    Batch batch = ResumeBatch(users.size(), prefmax, resume, total, [&](size_t i) {
        return sizeof(WKSTA_USER_INFO_1) + WideBytes(users[i].first) + WideBytes(users[i].second);
    });
    const std::wstring logonServer = c->name;
    return HandOutBatch<WKSTA_USER_INFO_1>(batch, buf, read, [&](EntryBuffer<WKSTA_USER_INFO_1>& b, size_t i) {
        // The remainder lets an index past the end start over at the first user. For an empty list
        // the batch must hold no entries, since a remainder by 0 is undefined.
        const auto& [domain, user] = users[i % users.size()];
        WKSTA_USER_INFO_1 e{};
        e.wkui1_logon_domain = b.Str(domain);
        e.wkui1_username = b.Str(user);
        e.wkui1_oth_domains = b.Str(L"");
        // The computer names itself as the logon server of each of its users.
        e.wkui1_logon_server = b.Str(logonServer);
        return e;
    });
}

// Returns the drives as one run of characters instead of structures, in a single answer: `prefmax`
// goes only into the detail text and there is no resuming.
NET_API_STATUS Network::NetServerDiskEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                          LPDWORD total, LPDWORD) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetServerDiskEnum", Utf8(server) + " " + std::to_string(level) + " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    auto b = NewBuffer<wchar_t>(textFault);
    for (const std::wstring& d : c->drives) {
        // Each drive takes exactly three characters: letter, colon, null. C: and D: become C,
        // colon, null, D, colon, null and the closing null, 7 characters in all. A missing letter
        // is filled with a question mark, a missing colon with a colon.
        b->entries.push_back(d.size() > 0 ? d[0] : L'?');
        b->entries.push_back(d.size() > 1 ? d[1] : L':');
        b->entries.push_back(L'\0');
    }
    // The extra null ends the list, and is all that the buffer holds when there are no drives.
    b->entries.push_back(L'\0');
    *total = static_cast<DWORD>(c->drives.size());
    // The count passed on is that of the drives, not of the characters in the buffer, as callers
    // step through it three characters at a time.
    Register(std::move(b), static_cast<DWORD>(c->drives.size()), buf, read);
    // The flag changes the status alone; the whole list is handed out in both cases.
    return c->drivesMoreData ? ERROR_MORE_DATA : NERR_Success;
}

// Pages by an index that the caller supplies instead of a resume handle, so the batch is planned
// here and not by ResumeBatch. The level and `prefmax` do not affect the answer.
NET_API_STATUS Network::NetQueryDisplayInformation(LPCWSTR server, DWORD level, DWORD index, DWORD entries,
                                                   DWORD prefmax, LPDWORD returned, PVOID* buf) {
    *buf = nullptr;
    *returned = 0;
    if (DWORD e = Enter("NetQueryDisplayInformation", Utf8(server) + " " + std::to_string(level) + " " +
                                                        std::to_string(index) + " " + std::to_string(entries) + " " +
                                                        std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    // The batch is `entries` long from `index`; a stuck machine answers from the start
    // whatever index it is given.
    const std::vector<Group>& groups = c->globalGroups;
    size_t count = groups.size();
    Batch batch;
    batch.first = endless == Endless::kStuck ? 0 : index;
    // Endless answers fill the whole batch as long as there is a group to repeat. Otherwise the
    // batch stops at the end: 5 groups, index 3 and 10 entries asked for give 2. Capping `first`
    // at `count` keeps the unsigned subtraction from wrapping, so index 7 gives 0 and not a huge
    // number.
    batch.n = endless == Endless::kForever ? (count ? entries : 0)
                                           : std::min<size_t>(entries, count - std::min(batch.first, count));
    // Either endless mode claims more data each time, which is what a caller's loop must be able
    // to survive. In the normal case 2 entries from index 3 of 5 reach the end and give success.
    batch.status = endless != Endless::kNone || batch.first + batch.n < count ? ERROR_MORE_DATA : NERR_Success;
    // HandOutBatch fills an LPBYTE while this call's output is a PVOID, hence the detour through a
    // local.
    LPBYTE out = nullptr;
    NET_API_STATUS status =
        HandOutBatch<NET_DISPLAY_GROUP>(batch, &out, returned, [&](EntryBuffer<NET_DISPLAY_GROUP>& b, size_t i) {
            NET_DISPLAY_GROUP g{};
            g.grpi3_name = b.Str(groups[i % count].name);
            g.grpi3_comment = b.Str(L"");
            g.grpi3_group_id = static_cast<DWORD>(513 + i % count);
            // The index a caller passes to go on after this entry. It is not wrapped like the name
            // and the id, so it keeps rising in an endless list; a stuck one starts from 0 again
            // and repeats the same values.
            g.grpi3_next_index = static_cast<DWORD>(i + 1);
            return g;
        });
    *buf = out;
    return status;
}

// Finds the global group, plans the batch over its members and builds entries in the form the
// level asks for.
NET_API_STATUS Network::NetGroupGetUsers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf, DWORD prefmax,
                                         LPDWORD read, LPDWORD total, PDWORD_PTR resume) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetGroupGetUsers", Utf8(server) + " " + Utf8(group) + " " + std::to_string(level) + " " +
                                              std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    for (const Group& g : c->globalGroups) {
        // The name must match exactly, case included, unlike the share calls below, which ignore
        // case. A null group is treated as an empty name.
        if (g.name != (group ? group : L"")) continue;
        // Checked only once the group is found, so a bad level for an unknown group gives
        // NERR_GroupNotFound.
        if (level != 0 && level != 1) return ERROR_INVALID_LEVEL;
        const std::vector<GroupMember>& members = g.members;
        // Sized as level 1 for both levels, so the plan for a given `prefmax` does not depend on
        // the level.
        auto bytesOf = [&](size_t i) { return sizeof(GROUP_USERS_INFO_1) + WideBytes(members[i].name); };
        Batch batch = MemberBatch(members.size(), prefmax, resume, total, bytesOf);
        // Level 0 is level 1 without the attributes.
        if (level == 0) {
            return HandOutBatch<GROUP_USERS_INFO_0>(batch, buf, read, [&](EntryBuffer<GROUP_USERS_INFO_0>& b, size_t i) {
                return GROUP_USERS_INFO_0{b.Str(members[i % members.size()].name)};
            });
        }
        return HandOutBatch<GROUP_USERS_INFO_1>(batch, buf, read, [&](EntryBuffer<GROUP_USERS_INFO_1>& b, size_t i) {
            GROUP_USERS_INFO_1 m{};
            m.grui1_name = b.Str(members[i % members.size()].name);
            // Members carry no attributes of their own here; each gets the same three.
            m.grui1_attributes = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;
            return m;
        });
    }
    return NERR_GroupNotFound;
}

// Lists the names of the local groups in batches. The entries are LOCALGROUP_INFO_0 whatever level
// is passed, since the level goes only into the detail text.
NET_API_STATUS Network::NetLocalGroupEnum(LPCWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                          LPDWORD total, PDWORD_PTR resume) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetLocalGroupEnum", Utf8(server) + " " + std::to_string(level) + " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    const std::vector<Group>& groups = c->localGroups;
    Batch batch = ResumeBatch(groups.size(), prefmax, resume, total,
                              [&](size_t i) { return sizeof(LOCALGROUP_INFO_0) + WideBytes(groups[i].name); });
    return HandOutBatch<LOCALGROUP_INFO_0>(batch, buf, read, [&](EntryBuffer<LOCALGROUP_INFO_0>& b, size_t i) {
        LOCALGROUP_INFO_0 g{};
        g.lgrpi0_name = b.Str(groups[i % groups.size()].name);
        return g;
    });
}

// Works like NetGroupGetUsers, but over the local groups and with level 2 as the only form. The
// level is again checked after the group is found.
NET_API_STATUS Network::NetLocalGroupGetMembers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf, DWORD prefmax,
                                                LPDWORD read, LPDWORD total, PDWORD_PTR resume) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetLocalGroupGetMembers", Utf8(server) + " " + Utf8(group) + " " + std::to_string(level) +
                                                     " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    for (const Group& g : c->localGroups) {
        if (g.name != (group ? group : L"")) continue;
        if (level != 2) return ERROR_INVALID_LEVEL;
        const std::vector<GroupMember>& members = g.members;
        Batch batch = MemberBatch(members.size(), prefmax, resume, total, [&](size_t i) {
            return sizeof(LOCALGROUP_MEMBERS_INFO_2) + WideBytes(members[i].name) + 28;
        });
        return HandOutBatch<LOCALGROUP_MEMBERS_INFO_2>(
            batch, buf, read, [&](EntryBuffer<LOCALGROUP_MEMBERS_INFO_2>& b, size_t i) {
                const GroupMember& member = members[i % members.size()];
                // Zeroed first, so the SID pointer stays null: callers get the name and its use,
                // and must not read a SID from the entry.
                LOCALGROUP_MEMBERS_INFO_2 m{};
                m.lgrmi2_sidusage = member.use;
                m.lgrmi2_domainandname = b.Str(member.name);
                return m;
            });
    }
    return NERR_GroupNotFound;
}

// Lists name, type and remark of the shares in batches. The path and the usage are left to
// NetShareGetInfo, which wants an administrator for them.
NET_API_STATUS Network::NetShareEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                     LPDWORD total, LPDWORD resume) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    // The resume value goes into the detail text as it stands on entry, with 0 for a null pointer,
    // before the planning can advance it.
    if (DWORD e = Enter("NetShareEnum", Utf8(server) + " " + std::to_string(level) + " " + std::to_string(prefmax) +
                                          " " + std::to_string(resume ? *resume : 0)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    const std::vector<Share>& shares = c->shares;
    Batch batch = ResumeBatch(shares.size(), prefmax, resume, total, [&](size_t i) {
        return sizeof(SHARE_INFO_1) + WideBytes(shares[i].name) + WideBytes(shares[i].remark);
    });
    return HandOutBatch<SHARE_INFO_1>(batch, buf, read, [&](EntryBuffer<SHARE_INFO_1>& b, size_t i) {
        const Share& share = shares[i % shares.size()];
        SHARE_INFO_1 s{};
        s.shi1_netname = b.Str(share.name);
        s.shi1_type = share.type;
        s.shi1_remark = b.Str(share.remark);
        return s;
    });
}

// Returns one share in one of three forms, chosen by the level. The search ignores case and takes
// the first match.
NET_API_STATUS Network::NetShareGetInfo(LPWSTR server, LPWSTR share, DWORD level, LPBYTE* buf) {
    *buf = nullptr;
    if (DWORD e = Enter("NetShareGetInfo", Utf8(server) + " " + Utf8(share) + " " + std::to_string(level))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    // Level 1 is open to every caller. The refusal comes before the search, so a caller without
    // the right learns nothing about whether the share exists.
    if (level != 1 && !c->callerIsAdministrator) return ERROR_ACCESS_DENIED;
    for (const Share& s : c->shares) {
        if (!SameNoCase(s.name, share)) continue;
        if (level == 1) {
            auto b = NewBuffer<SHARE_INFO_1>(textFault);
            SHARE_INFO_1 i{};
            i.shi1_netname = b->Str(s.name);
            i.shi1_type = s.type;
            i.shi1_remark = b->Str(s.remark);
            b->entries.push_back(i);
            Register(std::move(b), 1, buf, nullptr);
            return NERR_Success;
        }
        // Counted from the connections at the time of the call and not stored with the share, so a
        // NetSessionDel shows in the next answer.
        DWORD uses = static_cast<DWORD>(std::count_if(c->connections.begin(), c->connections.end(),
                                                      [&](const Connection& x) { return SameNoCase(x.share, share); }));
        if (level == 2) {
            auto b = NewBuffer<SHARE_INFO_2>(textFault);
            SHARE_INFO_2 i{};
            i.shi2_netname = b->Str(s.name);
            i.shi2_type = s.type;
            i.shi2_remark = b->Str(s.remark);
            i.shi2_max_uses = s.maxUses;
            i.shi2_current_uses = uses;
            i.shi2_path = b->Str(s.path);
            b->entries.push_back(i);
            Register(std::move(b), 1, buf, nullptr);
            return NERR_Success;
        }
        // Any level other than 1 and 2 ends here. The members not set below, the security
        // descriptor among them, stay zero.
        auto b = NewBuffer<SHARE_INFO_502>(textFault);
        SHARE_INFO_502 i{};
        i.shi502_netname = b->Str(s.name);
        i.shi502_type = s.type;
        i.shi502_remark = b->Str(s.remark);
        i.shi502_max_uses = s.maxUses;
        i.shi502_current_uses = uses;
        i.shi502_path = b->Str(s.path);
        b->entries.push_back(i);
        Register(std::move(b), 1, buf, nullptr);
        return NERR_Success;
    }
    return NERR_NetNameNotFound;
}

// Removes the share alone; connections and open files that refer to it stay in their lists.
// Deleting it again gives NERR_NetNameNotFound.
NET_API_STATUS Network::NetShareDel(LPWSTR server, LPWSTR share, DWORD reserved) {
    if (DWORD e = Enter("NetShareDel", Utf8(server) + " " + Utf8(share) + " " + std::to_string(reserved))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    if (!c->callerIsAdministrator) return ERROR_ACCESS_DENIED;
    auto it = std::find_if(c->shares.begin(), c->shares.end(), [&](const Share& s) { return SameNoCase(s.name, share); });
    if (it == c->shares.end()) return NERR_NetNameNotFound;
    c->shares.erase(it);
    return NERR_Success;
}

// Adds a share after checking the caller's right and that the name is free. On a failure the list
// is unchanged, and the index of a wrong parameter is not reported.
NET_API_STATUS Network::NetShareAdd(LPWSTR server, DWORD level, LPBYTE buf, LPDWORD) {
    // The buffer is read as SHARE_INFO_2 whatever the level, and already for the detail text, so
    // it must not be null. SHARE_INFO_502 begins with the same members, so its common part is read
    // correctly too.
    const auto* info = reinterpret_cast<const SHARE_INFO_2*>(buf);
    if (DWORD e = Enter("NetShareAdd", Utf8(server) + " " + std::to_string(level) + " " + Utf8(info->shi2_netname) +
                                         " " + Utf8(info->shi2_path)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    if (!c->callerIsAdministrator) return ERROR_ACCESS_DENIED;
    // Compared without case, because the calls that look a share up do the same and would reach
    // only the first of two such names.
    for (const Share& s : c->shares) {
        if (SameNoCase(s.name, info->shi2_netname)) return NERR_DuplicateShare;
    }
    Share s;
    // A std::wstring must not be built from a null pointer, so missing texts become empty ones.
    // The texts are copied, and the caller may release its buffer afterwards.
    s.name = info->shi2_netname ? info->shi2_netname : L"";
    s.type = info->shi2_type;
    s.remark = info->shi2_remark ? info->shi2_remark : L"";
    s.path = info->shi2_path ? info->shi2_path : L"";
    s.maxUses = info->shi2_max_uses;
    c->shares.push_back(s);
    return NERR_Success;
}

// Changes one property of an existing share: level 1004 sets the remark and 1006 the greatest
// number of uses. The level also decides how `buf` is read, so the two must agree. An unknown
// share is reported before an unknown level.
NET_API_STATUS Network::NetShareSetInfo(LPWSTR server, LPWSTR share, DWORD level, LPBYTE buf, LPDWORD) {
    if (DWORD e = Enter("NetShareSetInfo", Utf8(server) + " " + Utf8(share) + " " + std::to_string(level))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    if (!c->callerIsAdministrator) return ERROR_ACCESS_DENIED;
    for (Share& s : c->shares) {
        if (!SameNoCase(s.name, share)) continue;
        if (level == 1004) {
            // A null remark clears the old one.
            const wchar_t* remark = reinterpret_cast<const SHARE_INFO_1004*>(buf)->shi1004_remark;
            s.remark = remark ? remark : L"";
        } else if (level == 1006) {
            s.maxUses = reinterpret_cast<const SHARE_INFO_1006*>(buf)->shi1006_max_uses;
        } else {
            return ERROR_INVALID_LEVEL;
        }
        return NERR_Success;
    }
    return NERR_NetNameNotFound;
}

// Lists the connections to one share in a single answer; `prefmax` is not applied and there is no
// resuming.
NET_API_STATUS Network::NetConnectionEnum(LPWSTR server, LPWSTR qualifier, DWORD level, LPBYTE* buf, DWORD prefmax,
                                          LPDWORD read, LPDWORD total, LPDWORD) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetConnectionEnum", Utf8(server) + " " + Utf8(qualifier) + " " + std::to_string(level) +
                                               " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    if (!c->callerIsAdministrator) return ERROR_ACCESS_DENIED;
    auto b = NewBuffer<CONNECTION_INFO_1>(textFault);
    // The ids count the matches of this one call from 1, so they do not identify a connection from
    // one call to the next.
    DWORD id = 1;
    for (const Connection& x : c->connections) {
        // The qualifier is compared with share names only; the name of a connected computer is not
        // looked for.
        if (!SameNoCase(x.share, qualifier)) continue;
        CONNECTION_INFO_1 i{};
        i.coni1_id = id++;
        i.coni1_type = STYPE_DISKTREE;
        i.coni1_num_users = 1;
        // A connection without a user gives a null name, which callers have to expect.
        i.coni1_username = x.user.empty() ? nullptr : b->Str(x.user);
        i.coni1_netname = b->Str(x.computer);
        b->entries.push_back(i);
    }
    // No match is a success with a null buffer and zero counts. The unused buffer was not
    // registered, so there is nothing to free.
    if (b->entries.empty()) return NERR_Success;
    // Read before `b` is moved, since the buffer belongs to Register afterwards.
    DWORD n = static_cast<DWORD>(b->entries.size());
    *total = n;
    Register(std::move(b), n, buf, read);
    return NERR_Success;
}

// Lists the open files of one user below a base path, in a single answer. The ids in it are those
// NetFileClose takes.
NET_API_STATUS Network::NetFileEnum(LPWSTR server, LPWSTR basepath, LPWSTR user, DWORD level, LPBYTE* buf,
                                    DWORD prefmax, LPDWORD read, LPDWORD total, PDWORD_PTR) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetFileEnum", Utf8(server) + " " + Utf8(basepath) + " " + Utf8(user) + " " +
                                         std::to_string(level) + " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    if (!c->callerIsAdministrator) return ERROR_ACCESS_DENIED;
    std::wstring base = basepath ? basepath : L"";
    auto b = NewBuffer<FILE_INFO_3>(textFault);
    for (const OpenFile& f : c->files) {
        if (!SameNoCase(f.user, user)) continue;
        // The length is tested first, so a path shorter than the base is out at once. It is a
        // plain prefix test without case: C:\Data matches C:\Data\a.txt and also C:\Database. An
        // empty base matches each path.
        if (f.path.size() < base.size() || !SameNoCase(f.path.substr(0, base.size()), base.c_str())) continue;
        FILE_INFO_3 i{};
        i.fi3_id = f.id;
        i.fi3_permissions = f.permissions;
        i.fi3_num_locks = 0;
        i.fi3_pathname = b->Str(f.path);
        i.fi3_username = b->Str(f.user);
        b->entries.push_back(i);
    }
    // As in NetConnectionEnum, nothing found means success with a null buffer.
    if (b->entries.empty()) return NERR_Success;
    DWORD n = static_cast<DWORD>(b->entries.size());
    *total = n;
    Register(std::move(b), n, buf, read);
    return NERR_Success;
}

// Takes one open file off the list by its id. The connection it was opened over remains, so the
// share's current uses do not change.
NET_API_STATUS Network::NetFileClose(LPWSTR server, DWORD fileId) {
    if (DWORD e = Enter("NetFileClose", Utf8(server) + " " + std::to_string(fileId))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    if (!c->callerIsAdministrator) return ERROR_ACCESS_DENIED;
    auto it = std::find_if(c->files.begin(), c->files.end(), [&](const OpenFile& f) { return f.id == fileId; });
    if (it == c->files.end()) return NERR_FileIdNotFound;
    c->files.erase(it);
    return NERR_Success;
}

// Ends what one user has open from one computer: the connections first, then the files. Both the
// user and the computer must match, without regard to case.
NET_API_STATUS Network::NetSessionDel(LPWSTR server, LPWSTR client, LPWSTR user) {
    if (DWORD e = Enter("NetSessionDel", Utf8(server) + " " + Utf8(client) + " " + Utf8(user))) return e;
    Computer* c = Target(server);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    if (!c->callerIsAdministrator) return ERROR_ACCESS_DENIED;
    std::wstring computer = client ? client : L"";
    // The lists hold plain computer names, so the leading backslashes are cut off: \\PC1 becomes
    // PC1. The length test leaves a text of two characters or fewer as it is.
    if (computer.size() > 2 && computer[0] == L'\\') computer = computer.substr(2);
    auto gone = [&](const std::wstring& u, const std::wstring& from) {
        return SameNoCase(u, user) && SameNoCase(from, computer.c_str());
    };
    size_t before = c->connections.size();
    // remove_if moves the remaining connections to the front in their order, and erase cuts off
    // the rest, so the two belong together.
    c->connections.erase(std::remove_if(c->connections.begin(), c->connections.end(),
                                        [&](const Connection& x) { return gone(x.user, x.computer); }),
                         c->connections.end());
    c->files.erase(std::remove_if(c->files.begin(), c->files.end(),
                                  [&](const OpenFile& f) { return gone(f.user, f.computer); }),
                   c->files.end());
    // The connections alone decide the answer; files removed above do not count.
    return before == c->connections.size() ? NERR_ClientNameNotFound : NERR_Success;
}

// Enter's result is dropped so that the buffer is released in any case. A null pointer is a
// success, while an address not on record, such as one already freed, gives
// ERROR_INVALID_PARAMETER.
NET_API_STATUS Network::NetApiBufferFree(LPVOID buf) {
    Enter("NetApiBufferFree");
    if (!buf) return NERR_Success;
    auto it = m_mapBuffers.find(buf);
    if (it == m_mapBuffers.end()) return ERROR_INVALID_PARAMETER;
    m_mapBuffers.erase(it);
    return NERR_Success;
}

// Reads the size recorded with the buffer, for the exact address that was handed out. It does not
// pass through Enter, and on failure `bytes` is left untouched.
NET_API_STATUS Network::NetApiBufferSize(LPVOID buf, LPDWORD bytes) {
    auto it = m_mapBuffers.find(buf);
    if (it == m_mapBuffers.end()) return ERROR_INVALID_PARAMETER;
    *bytes = it->second->bytes;
    return NERR_Success;
}

}  // namespace sim
