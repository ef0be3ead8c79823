/*
 * Reads a machine's groups through the network management API into plain rows, first the global
 * groups, then the local ones. Each pass collects the group names, then asks for the members of
 * the rows it added. Both passes append to one UserRead and share its outcome, so a failure in one
 * group leaves the other rows in place.
 */
#include "pages/users/user_read.h"

#include "netapi/netapi.h"

namespace {

constexpr DWORD kMemberBytes = 65536;

// A failed call ends nothing: the groups that follow are still read; the first failure is
// what the outcome tells.
void NoteFailure(UserRead& read, NET_API_STATUS status) {
    // The size passed along is the number of groups collected when the call failed.
    if (!netapi::Delivered(status)) read.m_outcome.Fail(status, read.m_vecGroups.size());
}

// The names of one pass, at most `maxGroups`, each whole, as the machine gave it.
void AddGroup(UserRead& read, const wchar_t* name, bool local, size_t& taken, int maxGroups) {
    // `taken` belongs to one pass, so global groups do not use up the room for local ones. Names
    // past the limit are dropped here while the caller's loop runs on.
    if (taken == static_cast<size_t>(maxGroups)) return;
    read.m_vecGroups.push_back({netapi::Text(name), local, {}});
    ++taken;
}

int ReadGlobalGroups(const std::wstring& machine, int maxGroups, UserRead& read) {
    // `first` marks where this pass's rows begin; the member loop below starts there.
    size_t first = read.m_vecGroups.size(), taken = 0;
    DWORD running = 0;
    for (;;) {
        fw::NetBuffer<NET_DISPLAY_GROUP> buffer;
        DWORD returned = 0;
        NET_API_STATUS status =
            sys().NetQueryDisplayInformation(machine.c_str(), 3, running, 10, 10000, &returned, buffer.put_void());
        NoteFailure(read, status);
        if (!netapi::Delivered(status) || !buffer || returned == 0) break;
        DWORD fits = netapi::TrustedCount(buffer, returned);
        for (DWORD i = 0; i < fits; ++i) AddGroup(read, buffer.get()[i].grpi3_name, false, taken, maxGroups);
        // The running count is also the index at which the next call starts: after batches of 10
        // and 10 it asks from 20. With a limit of 100, a count of exactly 100 leads to one more
        // call, and 110 is cut back to 100 and ends the loop.
        running += returned;
        if (running > static_cast<DWORD>(maxGroups)) {
            running = maxGroups;
            break;
        }
    }
    for (size_t i = first; i < read.m_vecGroups.size(); ++i) {
        // The reference stays valid because this loop adds members but no groups; a push_back on
        // m_vecGroups could move the rows.
        UserGroupRow& group = read.m_vecGroups[i];
        fw::NetBuffer<GROUP_USERS_INFO_1> buffer;
        DWORD count = 0, total = 0;
        NET_API_STATUS status = sys().NetGroupGetUsers(machine.c_str(), group.m_strName.c_str(), 1, buffer.put(),
                                                       kMemberBytes, &count, &total, nullptr);
        // A group whose members cannot be read stays in the result with an empty member list.
        if (!netapi::Succeeded(status)) {
            NoteFailure(read, status);
            continue;
        }
        DWORD fits = netapi::WithinCeiling(netapi::TrustedCount(buffer, count));
        for (DWORD m = 0; m < fits; ++m) group.m_vecMembers.push_back({netapi::Text(buffer.get()[m].grui1_name), SidTypeUser});
    }
    return static_cast<int>(running);
}

int ReadLocalGroups(const std::wstring& machine, int maxGroups, UserRead& read) {
    size_t first = read.m_vecGroups.size(), taken = 0;
    NET_API_STATUS last = NERR_Success;
    // The enumeration returns a count, so the first lambda copies each status to `last` for the
    // failure note below.
    DWORD running = netapi::EnumerateBatches<LOCALGROUP_INFO_0, DWORD_PTR>(
        [&](fw::NetBuffer<LOCALGROUP_INFO_0>& buffer, DWORD& count, DWORD& total, DWORD_PTR& resume) {
            last = sys().NetLocalGroupEnum(machine.c_str(), 0, buffer.put(), 512, &count, &total, &resume);
            return last;
        },
        [&](const LOCALGROUP_INFO_0* entries, DWORD count) {
            for (DWORD i = 0; i < count; ++i) AddGroup(read, entries[i].lgrpi0_name, true, taken, maxGroups);
        },
        maxGroups);
    NoteFailure(read, last);
    if (running > static_cast<DWORD>(maxGroups)) running = maxGroups;
    for (size_t i = first; i < read.m_vecGroups.size(); ++i) {
        UserGroupRow& group = read.m_vecGroups[i];
        fw::NetBuffer<LOCALGROUP_MEMBERS_INFO_2> buffer;
        DWORD count = 0, total = 0;
        DWORD_PTR resume = 0;
        NET_API_STATUS status = sys().NetLocalGroupGetMembers(machine.c_str(), group.m_strName.c_str(), 2, buffer.put(),
                                                              kMemberBytes, &count, &total, &resume);
        if (!netapi::Succeeded(status)) {
            NoteFailure(read, status);
            continue;
        }
        DWORD fits = netapi::WithinCeiling(netapi::TrustedCount(buffer, count));
        for (DWORD m = 0; m < fits; ++m) {
            const LOCALGROUP_MEMBERS_INFO_2& member = buffer.get()[m];
            group.m_vecMembers.push_back({netapi::Text(member.lgrmi2_domainandname), static_cast<DWORD>(member.lgrmi2_sidusage)});
        }
    }
    return static_cast<int>(running);
}

}  // namespace

UserRead ReadUsers(const std::wstring& machine, int maxGroups) {
    UserRead read;
    read.m_nGroups = ReadGlobalGroups(machine, maxGroups, read);
    // Each pass caps its own count, so a limit of 100 allows a sum of up to 200.
    read.m_nGroups += ReadLocalGroups(machine, maxGroups, read);
    return read;
}
