/*
 * Answers Windows calls for networking, services, registry, shutdown and dialogs from computers
 * held in memory. A typical call enters through Enter, which logs it and may return a planned
 * fault, then finds a reachable computer with Target and builds its answer from that computer's
 * lists. What the caller must release stays in tables of buffers, handles, keys and tokens, and
 * OpenResources lists what is left in them. Resumable enumerations share BatchCount and EndBatch,
 * and settings such as endless, textFault and overstateCounts spoil the answers on purpose. With
 * `interactive` set, the calls that face the user go on to the real system.
 */
#include "platform/seam/sim/sim_network.h"
#include "platform/seam/sim/sim_system_state.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <unordered_set>

namespace sim {
namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Each character from 0x80 up becomes one question mark, so the text keeps its length; null gives
// the empty text, which Target reads as the local computer.
std::string Narrow(const wchar_t* w) {
    std::string s;
    if (!w) return s;
    for (; *w; ++w) s.push_back(*w < 0x80 ? static_cast<char>(*w) : '?');
    return s;
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A null `b` counts as the empty text: it matches an empty `a` only, so a null user or share in a
// query does not act as a wildcard.
bool SameNoCase(const std::wstring& a, const wchar_t* b) {
    if (!b) return a.empty();
    size_t n = std::wcslen(b);
    if (n != a.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

DWORD WideBytes(const std::wstring& s) { return static_cast<DWORD>((s.size() + 1) * sizeof(wchar_t)); }

// How many entries from `first` fit into `prefmax` bytes: at least one.
template <class Size>
size_t FitCount(size_t first, size_t count, DWORD prefmax, Size bytesOf) {
    size_t used = 0, n = 0;
    for (size_t i = first; i < count; ++i) {
        size_t need = bytesOf(i);
        // The n > 0 test admits the first entry even when it alone exceeds the limit: needs of 60
        // and 60 against 100 give one entry, and a single need of 150 also gives one.
        if (n > 0 && used + need > prefmax) break;
        used += need;
        ++n;
    }
    return n;
}

constexpr char kPerflibKey[] = "software\\microsoft\\windows nt\\currentversion\\perflib\\009";

}  // namespace

// The base lets one table own buffers of different entry types, so the destructor must be virtual
// for the entries and strings to be freed. `call` names the buffer in OpenResources, and `bytes`
// answers NetApiBufferSize.
struct Network::Buffer {
    virtual ~Buffer() = default;
    std::string call;
    DWORD bytes = 0;
};

namespace {

// A buffer of entries and the strings they point to, spoilt as the network asks. Entries
// with the same text share it, so that a large batch costs little to make.
template <class T>
struct EntryBuffer : Network::Buffer {
    explicit EntryBuffer(Network::TextFault f) : fault(f) {}
    Network::TextFault fault;
    std::vector<T> entries;
    std::unordered_set<std::wstring> strings;  // elements keep their place as the set grows
    // The fault replaces each text that passes through here, so a single setting spoils names,
    // remarks and paths alike; kLong gives 1000 characters whatever was asked for.
    LPWSTR Str(const std::wstring& s) {
        switch (fault) {
        case Network::TextFault::kNull: return nullptr;
        case Network::TextFault::kEmpty: return Keep(L"");
        case Network::TextFault::kLong: return Keep(std::wstring(1000, L'W'));
        default: return Keep(s);
        }
    }
    // insert returns the existing element for a text already held, so equal texts share one
    // pointer. The const is cast away only because the API structures want LPWSTR; writing through
    // the pointer would break the set's hashing.
    LPWSTR Keep(const std::wstring& s) { return const_cast<LPWSTR>(strings.insert(s).first->c_str()); }
};

template <class T>
std::unique_ptr<EntryBuffer<T>> NewBuffer(Network::TextFault fault) {
    return std::make_unique<EntryBuffer<T>>(fault);
}

}  // namespace

struct Network::Enumeration {
    std::vector<std::pair<std::string, DWORD>> entries;  // remote name, display type
    size_t next = 0;
};

// The kind decides what a key may do: only kLocalMachine can be a parent for RegOpenKeyExA, and
// only the other two have values to query. The computer is not owned.
struct Network::RegKey {
    Computer* computer;
    enum Kind { kLocalMachine, kPerformance, kCounters } kind;
};

// `entry` points into the other three members, so they must stay in place as long as a caller may
// use the hostent; hosts_ holds each Host by pointer, which keeps them fixed.
struct Network::Host {
    hostent entry{};
    std::string name;
    std::vector<std::vector<char>> addresses;
    std::vector<char*> list;
};

// The local computer must exist from the start, since an empty machine name resolves to it.
Network::Network() { AddComputer(localName); }
// Defined here because destroying the owning pointers needs the complete nested types above.
Network::~Network() = default;

// A name already present, in whatever case, returns the existing computer rather than a second
// one. Computers are held by pointer, so references to them and the pointers kept in handles
// survive the vector growing.
Computer& Network::AddComputer(const std::string& name) {
    if (Computer* existing = Find(name)) return *existing;
    computers_.push_back(std::make_unique<Computer>());
    computers_.back()->name = name;
    return *computers_.back();
}

Computer* Network::Find(const std::string& name) {
    std::string wanted = Upper(name);
    for (auto& c : computers_) {
        if (Upper(c->name) == wanted) return c.get();
    }
    return nullptr;
}

// `skip` calls pass before the fault strikes; then it strikes `times` times, or for good when
// `times` is negative. Fail("NetShareDel", 5, 1, 2) lets two calls through, fails the third with 5
// and lets the fourth through.
void Network::Fail(const std::string& call, DWORD code, int times, int skip) { faults_[call].push_back({code, times, skip}); }

// Calls that can fail on request start here. The call is logged before the faults are looked at,
// so a refused call shows in the log too. Zero means go on; otherwise the code is also left for
// GetLastError, for calls that can only return FALSE or null.
DWORD Network::Enter(const char* name, const std::string& detail) {
    calls.push_back({name, detail, waitCursorShown});
    auto it = faults_.find(name);
    if (it == faults_.end()) return 0;
    for (Fault& f : it->second) {
        if (f.times == 0) continue;
        // A fault still skipping does not end the search: the next fault for the same name is
        // tried on this very call, so the skips of several waiting faults run down side by side.
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        if (f.times > 0) --f.times;
        lastError_ = f.code;
        return f.code;
    }
    return 0;
}

int Network::CallCount(const std::string& name) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
}

const Call* Network::LastCall(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

// Clears only what was recorded. Planned faults, scripted answers, open handles and the state of
// the computers carry over.
void Network::ClearRecords() {
    calls.clear();
    messageBoxes.clear();
    beeps.clear();
    popups.clear();
    waitCursors = 0;
    sleptMilliseconds = 0;
}

// What the caller has still to release, one text for each buffer, enumeration, handle, key or
// token; library loads and socket starts are counters and show once however many are open. Host
// entries are left out, since callers of gethostbyname do not free them.
std::vector<std::string> Network::OpenResources() const {
    std::vector<std::string> open;
    for (const auto& entry : buffers_) open.push_back("buffer of " + entry.second->call);
    for (size_t i = 0; i < enumerations_.size(); ++i) open.push_back("network enumeration");
    for (const auto& entry : scHandles_) {
        open.push_back(entry.second->service.empty() ? "service manager" : "service " + entry.second->service);
    }
    for (size_t i = 0; i < keys_.size(); ++i) open.push_back("registry key");
    for (size_t i = 0; i < tokens_.size(); ++i) open.push_back("token");
    OpenProcessResources(open);
    if (libraries_ > 0) open.push_back("library");
    if (socketStarts_ > 0) open.push_back("socket library");
    OpenSystemResources(open);
    return open;
}

Computer* Network::Target(LPCWSTR server) { return TargetA(Narrow(server).c_str()); }

// Accepts both "\\ALPHA" and "ALPHA", and takes null, empty or bare double backslashes as the
// local computer. An unknown and an unreachable computer both give null, so callers cannot tell
// them apart.
Computer* Network::TargetA(LPCSTR machine) {
    std::string name = machine ? machine : "";
    if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') name = name.substr(2);
    if (name.empty()) name = localName;
    Computer* c = Find(name);
    return c && c->reachable ? c : nullptr;
}

// Moves a finished buffer into the table that NetApiBufferFree and NetApiBufferSize look in, keyed
// by its data pointer. The entries must be complete by now, since adding one later could move
// them, and there must be at least one for the pointer to be a usable key.
template <class B>
void Network::Register(std::unique_ptr<B> buffer, DWORD count, LPBYTE* out, DWORD* read) {
    // Counts the entries alone, not their strings, and stays true when `read` is overstated: 3
    // entries with overstateCounts 2 report 5 read, but the size still covers 3.
    buffer->bytes = static_cast<DWORD>(buffer->entries.size() * sizeof(buffer->entries[0]));
    // Takes the name from the last log entry, so Enter must have run for this call, with no other
    // call logged in between.
    buffer->call = calls.empty() ? std::string() : calls.back().name;
    void* data = buffer->entries.data();
    *out = static_cast<LPBYTE>(data);
    if (read) *read = count + static_cast<DWORD>(count > 0 ? overstateCounts : 0);
    buffers_[data] = std::move(buffer);
}

// How many entries the next batch holds. A nonzero batchEntries replaces the byte limit; otherwise
// entries are added while they stay within `prefmax`, with at least one. An empty list returns
// early, which also keeps the remainder below from dividing by zero.
template <class Size>
size_t Network::BatchCount(size_t first, size_t count, DWORD prefmax, Size bytesOf) const {
    if (count == 0) return 0;
    // A list that runs forever has no end to count down to, so indexes wrap: with 3 entries,
    // `first` 2 and batchEntries 5, the callers produce entries 2, 0, 1, 2, 0.
    size_t left = endless == Endless::kForever ? SIZE_MAX : (first < count ? count - first : 0);
    if (batchEntries) return std::min<size_t>(batchEntries, left);
    size_t used = 0, n = 0;
    for (; n < left; ++n) {
        size_t need = bytesOf((first + n) % count);
        if (n > 0 && used + need > prefmax) break;
        used += need;
    }
    return n;
}

// Sets the resume handle, total and status that belong to a batch. Of 5 entries, a batch of 2 from
// 0 leaves the handle at 2 with ERROR_MORE_DATA; one of 3 from 2 ends at 5 with NERR_Success. An
// endless mode reports MAXDWORD as the total, so a loop comparing its count with the total does
// not stop there.
template <class Resume>
NET_API_STATUS Network::EndBatch(size_t first, size_t n, size_t count, Resume* resume, DWORD* total) const {
    *total = endless == Endless::kNone ? static_cast<DWORD>(count) : MAXDWORD;
    // A stuck machine leaves the handle alone, so the caller receives the same batch again.
    if (resume && endless != Endless::kStuck) *resume = static_cast<Resume>(first + n);
    return endless != Endless::kNone || first + n < count ? ERROR_MORE_DATA : NERR_Success;
}

// Network management.

NET_API_STATUS Network::NetServerGetInfo(LPWSTR server, DWORD level, LPBYTE* buf) {
    *buf = nullptr;
    // Logged before the computer is looked up, so calls to unknown machines are recorded. The
    // level is only logged; the answer is always laid out as SERVER_INFO_101.
    if (DWORD e = Enter("NetServerGetInfo", Narrow(server) + " " + std::to_string(level))) return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    // With hasServerInfo off, the machine can be reached but refuses this one question.
    if (!c->hasServerInfo) return ERROR_ACCESS_DENIED;
    auto b = NewBuffer<SERVER_INFO_101>(textFault);
    SERVER_INFO_101 info{};
    info.sv101_platform_id = PLATFORM_ID_NT;
    info.sv101_name = b->Str(Wide(c->name));
    info.sv101_version_major = c->major;
    info.sv101_version_minor = c->minor;
    info.sv101_type = c->type;
    info.sv101_comment = b->Str(L"");
    b->entries.push_back(info);
    Register(std::move(b), 1, buf, nullptr);
    return NERR_Success;
}

NET_API_STATUS Network::NetWkstaUserEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                         LPDWORD total, LPDWORD resume) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetWkstaUserEnum", Narrow(server) + " " + std::to_string(level) + " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    size_t first = resume ? *resume : 0, count = c->loggedOn.size();
    size_t n = BatchCount(first, count, prefmax, [&](size_t i) {
        return sizeof(WKSTA_USER_INFO_1) + WideBytes(c->loggedOn[i].first) + WideBytes(c->loggedOn[i].second);
    });
    auto b = NewBuffer<WKSTA_USER_INFO_1>(textFault);
    const std::wstring logonServer = Wide(c->name);
    for (size_t k = 0; k < n; ++k) {
        const auto& [domain, user] = c->loggedOn[(first + k) % count];
        WKSTA_USER_INFO_1 e{};
        e.wkui1_logon_domain = b->Str(domain);
        e.wkui1_username = b->Str(user);
        e.wkui1_oth_domains = b->Str(L"");
        e.wkui1_logon_server = b->Str(logonServer);
        b->entries.push_back(e);
    }
    // Having no entries is a success with a null buffer and a zero count, and the resume handle
    // stays as it was. NetShareEnum and the group calls below answer the same way.
    if (b->entries.empty()) return NERR_Success;
    NET_API_STATUS status = EndBatch(first, n, count, resume, total);
    Register(std::move(b), static_cast<DWORD>(n), buf, read);
    return status;
}

NET_API_STATUS Network::NetServerDiskEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                          LPDWORD total, LPDWORD) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetServerDiskEnum", Narrow(server) + " " + std::to_string(level) + " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    // The answer is characters, not structures: each drive takes a letter, a colon and a
    // terminator, and one more terminator ends the list. C: and D: make 7 characters, while the
    // count given is 2. Str is not used, so text faults do not apply.
    auto b = NewBuffer<wchar_t>(textFault);
    for (const std::wstring& d : c->drives) {
        b->entries.push_back(d.size() > 0 ? d[0] : L'?');
        b->entries.push_back(d.size() > 1 ? d[1] : L':');
        b->entries.push_back(L'\0');
    }
    b->entries.push_back(L'\0');
    *total = static_cast<DWORD>(c->drives.size());
    Register(std::move(b), static_cast<DWORD>(c->drives.size()), buf, read);
    // The resume handle is ignored, so a caller that follows the claim of more data gets the same
    // drives again.
    return c->drivesMoreData ? ERROR_MORE_DATA : NERR_Success;
}

NET_API_STATUS Network::NetQueryDisplayInformation(LPCWSTR server, DWORD level, DWORD index, DWORD entries,
                                                   DWORD prefmax, LPDWORD returned, PVOID* buf) {
    *buf = nullptr;
    *returned = 0;
    if (DWORD e = Enter("NetQueryDisplayInformation", Narrow(server) + " " + std::to_string(level) + " " +
                                                        std::to_string(index) + " " + std::to_string(entries) + " " +
                                                        std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    // A stuck machine answers from the start whatever index it is given.
    size_t count = c->globalGroups.size();
    size_t first = endless == Endless::kStuck ? 0 : index;
    // The inner minimum keeps the subtraction from wrapping below zero: with 5 groups, index 3
    // leaves 2 and index 9 leaves 0. A list that runs forever hands out the full number asked for,
    // unless there are no groups at all. `prefmax` has no influence.
    size_t n = endless == Endless::kForever ? (count ? entries : 0) : std::min<size_t>(entries, count - std::min(first, count));
    auto b = NewBuffer<NET_DISPLAY_GROUP>(textFault);
    for (size_t i = first; i < first + n; ++i) {
        NET_DISPLAY_GROUP g{};
        g.grpi3_name = b->Str(c->globalGroups[i % count].name);
        g.grpi3_comment = b->Str(L"");
        // Ids follow the position in the list, 513 for the first and 514 for the second, and
        // repeat when the list wraps, while the next index keeps growing.
        g.grpi3_group_id = static_cast<DWORD>(513 + i % count);
        g.grpi3_next_index = static_cast<DWORD>(i + 1);
        b->entries.push_back(g);
    }
    if (b->entries.empty()) return NERR_Success;
    LPBYTE out = nullptr;
    Register(std::move(b), static_cast<DWORD>(n), &out, returned);
    *buf = out;
    return endless != Endless::kNone || first + n < count ? ERROR_MORE_DATA : NERR_Success;
}

NET_API_STATUS Network::NetGroupGetUsers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf, DWORD prefmax,
                                         LPDWORD read, LPDWORD total, PDWORD_PTR) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetGroupGetUsers", Narrow(server) + " " + Narrow(group) + " " + std::to_string(level) + " " +
                                              std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    for (const Group& g : c->globalGroups) {
        // Group names must match exactly, unlike share names, which ignore case.
        if (g.name != (group ? group : L"")) continue;
        // There is no resuming here: the members that fit are returned from the first on, and a
        // repeated call gives the same ones. ERROR_MORE_DATA with the full total tells the caller
        // that a larger `prefmax` is needed.
        size_t n = FitCount(0, g.members.size(), prefmax,
                            [&](size_t i) { return sizeof(GROUP_USERS_INFO_1) + WideBytes(g.members[i].name); });
        auto b = NewBuffer<GROUP_USERS_INFO_1>(textFault);
        for (size_t i = 0; i < n; ++i) {
            GROUP_USERS_INFO_1 m{};
            m.grui1_name = b->Str(g.members[i].name);
            b->entries.push_back(m);
        }
        *total = static_cast<DWORD>(g.members.size());
        if (b->entries.empty()) return NERR_Success;
        Register(std::move(b), static_cast<DWORD>(n), buf, read);
        return n < g.members.size() ? ERROR_MORE_DATA : NERR_Success;
    }
    return NERR_GroupNotFound;
}

NET_API_STATUS Network::NetLocalGroupEnum(LPCWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                          LPDWORD total, PDWORD_PTR resume) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetLocalGroupEnum", Narrow(server) + " " + std::to_string(level) + " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    size_t first = resume ? *resume : 0, count = c->localGroups.size();
    size_t n = BatchCount(first, count, prefmax,
                          [&](size_t i) { return sizeof(LOCALGROUP_INFO_0) + WideBytes(c->localGroups[i].name); });
    auto b = NewBuffer<LOCALGROUP_INFO_0>(textFault);
    for (size_t k = 0; k < n; ++k) {
        LOCALGROUP_INFO_0 g{};
        g.lgrpi0_name = b->Str(c->localGroups[(first + k) % count].name);
        b->entries.push_back(g);
    }
    *total = static_cast<DWORD>(count);
    if (b->entries.empty()) return NERR_Success;
    NET_API_STATUS status = EndBatch(first, n, count, resume, total);
    Register(std::move(b), static_cast<DWORD>(n), buf, read);
    return status;
}

NET_API_STATUS Network::NetLocalGroupGetMembers(LPCWSTR server, LPCWSTR group, DWORD level, LPBYTE* buf, DWORD prefmax,
                                                LPDWORD read, LPDWORD total, PDWORD_PTR) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetLocalGroupGetMembers", Narrow(server) + " " + Narrow(group) + " " + std::to_string(level) +
                                                     " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    for (const Group& g : c->localGroups) {
        if (g.name != (group ? group : L"")) continue;
        // Each member is charged a flat 28 bytes on top of its structure and name, so "AB" costs
        // the structure plus 6 plus 28.
        size_t n = FitCount(0, g.members.size(), prefmax, [&](size_t i) {
            return sizeof(LOCALGROUP_MEMBERS_INFO_2) + WideBytes(g.members[i].name) + 28;
        });
        auto b = NewBuffer<LOCALGROUP_MEMBERS_INFO_2>(textFault);
        for (size_t i = 0; i < n; ++i) {
            LOCALGROUP_MEMBERS_INFO_2 m{};
            m.lgrmi2_sidusage = g.members[i].use;
            m.lgrmi2_domainandname = b->Str(g.members[i].name);
            b->entries.push_back(m);
        }
        *total = static_cast<DWORD>(g.members.size());
        if (b->entries.empty()) return NERR_Success;
        Register(std::move(b), static_cast<DWORD>(n), buf, read);
        return n < g.members.size() ? ERROR_MORE_DATA : NERR_Success;
    }
    return NERR_GroupNotFound;
}

NET_API_STATUS Network::NetShareEnum(LPWSTR server, DWORD level, LPBYTE* buf, DWORD prefmax, LPDWORD read,
                                     LPDWORD total, LPDWORD resume) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetShareEnum", Narrow(server) + " " + std::to_string(level) + " " + std::to_string(prefmax) +
                                          " " + std::to_string(resume ? *resume : 0)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    size_t first = resume ? *resume : 0, count = c->shares.size();
    size_t n = BatchCount(first, count, prefmax, [&](size_t i) {
        return sizeof(SHARE_INFO_1) + WideBytes(c->shares[i].name) + WideBytes(c->shares[i].remark);
    });
    auto b = NewBuffer<SHARE_INFO_1>(textFault);
    for (size_t k = 0; k < n; ++k) {
        const Share& share = c->shares[(first + k) % count];
        SHARE_INFO_1 s{};
        s.shi1_netname = b->Str(share.name);
        s.shi1_type = share.type;
        s.shi1_remark = b->Str(share.remark);
        b->entries.push_back(s);
    }
    *total = static_cast<DWORD>(count);
    if (b->entries.empty()) return NERR_Success;
    NET_API_STATUS status = EndBatch(first, n, count, resume, total);
    Register(std::move(b), static_cast<DWORD>(n), buf, read);
    return status;
}

NET_API_STATUS Network::NetShareGetInfo(LPWSTR server, LPWSTR share, DWORD level, LPBYTE* buf) {
    *buf = nullptr;
    if (DWORD e = Enter("NetShareGetInfo", Narrow(server) + " " + Narrow(share) + " " + std::to_string(level))) return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    for (const Share& s : c->shares) {
        if (!SameNoCase(s.name, share)) continue;
        // Current uses are counted afresh from the connections, so NetSessionDel lowers them
        // without touching the share.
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
        // A level other than 2 gets the level 502 layout, with the security descriptor left null.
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

NET_API_STATUS Network::NetShareDel(LPWSTR server, LPWSTR share, DWORD reserved) {
    if (DWORD e = Enter("NetShareDel", Narrow(server) + " " + Narrow(share) + " " + std::to_string(reserved))) return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    auto it = std::find_if(c->shares.begin(), c->shares.end(), [&](const Share& s) { return SameNoCase(s.name, share); });
    if (it == c->shares.end()) return NERR_NetNameNotFound;
    c->shares.erase(it);
    return NERR_Success;
}

NET_API_STATUS Network::NetShareAdd(LPWSTR server, DWORD level, LPBYTE buf, LPDWORD) {
    // Read as SHARE_INFO_2 whatever the level says, and already for the log entry, so `buf` must
    // point to a filled structure even when a fault is planned.
    const auto* info = reinterpret_cast<const SHARE_INFO_2*>(buf);
    if (DWORD e = Enter("NetShareAdd", Narrow(server) + " " + std::to_string(level) + " " + Narrow(info->shi2_netname) +
                                         " " + Narrow(info->shi2_path)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    for (const Share& s : c->shares) {
        // Names differing only in case are the same share: adding "data" beside "DATA" is refused.
        if (SameNoCase(s.name, info->shi2_netname)) return NERR_DuplicateShare;
    }
    Share s;
    s.name = info->shi2_netname ? info->shi2_netname : L"";
    s.type = info->shi2_type;
    s.remark = info->shi2_remark ? info->shi2_remark : L"";
    s.path = info->shi2_path ? info->shi2_path : L"";
    s.maxUses = info->shi2_max_uses;
    c->shares.push_back(s);
    return NERR_Success;
}

NET_API_STATUS Network::NetShareSetInfo(LPWSTR server, LPWSTR share, DWORD level, LPBYTE buf, LPDWORD) {
    if (DWORD e = Enter("NetShareSetInfo", Narrow(server) + " " + Narrow(share) + " " + std::to_string(level))) return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    for (Share& s : c->shares) {
        if (!SameNoCase(s.name, share)) continue;
        // Each supported level changes one field and leaves the rest. The share is looked up
        // first, so a wrong level for an unknown share reports the missing name, not the level.
        if (level == 1004) {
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

NET_API_STATUS Network::NetConnectionEnum(LPWSTR server, LPWSTR qualifier, DWORD level, LPBYTE* buf, DWORD prefmax,
                                          LPDWORD read, LPDWORD total, LPDWORD) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetConnectionEnum", Narrow(server) + " " + Narrow(qualifier) + " " + std::to_string(level) +
                                               " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    auto b = NewBuffer<CONNECTION_INFO_1>(textFault);
    DWORD id = 1;
    for (const Connection& x : c->connections) {
        if (!SameNoCase(x.share, qualifier)) continue;
        CONNECTION_INFO_1 i{};
        // Ids are given by position in this answer, starting at 1, so they are not stable: when
        // the first connection goes, the second becomes 1.
        i.coni1_id = id++;
        i.coni1_type = STYPE_DISKTREE;
        i.coni1_num_users = 1;
        i.coni1_username = x.user.empty() ? nullptr : b->Str(x.user);
        i.coni1_netname = b->Str(x.computer);
        b->entries.push_back(i);
    }
    if (b->entries.empty()) return NERR_Success;
    DWORD n = static_cast<DWORD>(b->entries.size());
    *total = n;
    Register(std::move(b), n, buf, read);
    return NERR_Success;
}

NET_API_STATUS Network::NetFileEnum(LPWSTR server, LPWSTR basepath, LPWSTR user, DWORD level, LPBYTE* buf,
                                    DWORD prefmax, LPDWORD read, LPDWORD total, PDWORD_PTR) {
    *buf = nullptr;
    *read = 0;
    *total = 0;
    if (DWORD e = Enter("NetFileEnum", Narrow(server) + " " + Narrow(basepath) + " " + Narrow(user) + " " +
                                         std::to_string(level) + " " + std::to_string(prefmax)))
        return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    std::wstring base = basepath ? basepath : L"";
    auto b = NewBuffer<FILE_INFO_3>(textFault);
    for (const OpenFile& f : c->files) {
        if (!SameNoCase(f.user, user)) continue;
        // A plain prefix test that ignores case and knows no separators: the base C:\Pub takes in
        // C:\Public\a.txt as well.
        if (f.path.size() < base.size() || !SameNoCase(f.path.substr(0, base.size()), base.c_str())) continue;
        FILE_INFO_3 i{};
        i.fi3_id = f.id;
        i.fi3_permissions = f.permissions;
        i.fi3_num_locks = 0;
        i.fi3_pathname = b->Str(f.path);
        i.fi3_username = b->Str(f.user);
        b->entries.push_back(i);
    }
    if (b->entries.empty()) return NERR_Success;
    DWORD n = static_cast<DWORD>(b->entries.size());
    *total = n;
    Register(std::move(b), n, buf, read);
    return NERR_Success;
}

NET_API_STATUS Network::NetFileClose(LPWSTR server, DWORD fileId) {
    if (DWORD e = Enter("NetFileClose", Narrow(server) + " " + std::to_string(fileId))) return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    auto it = std::find_if(c->files.begin(), c->files.end(), [&](const OpenFile& f) { return f.id == fileId; });
    if (it == c->files.end()) return NERR_FileIdNotFound;
    c->files.erase(it);
    return NERR_Success;
}

NET_API_STATUS Network::NetSessionDel(LPWSTR server, LPWSTR client, LPWSTR user) {
    if (DWORD e = Enter("NetSessionDel", Narrow(server) + " " + Narrow(client) + " " + Narrow(user))) return e;
    Computer* c = Target(server);
    if (!c) return ERROR_BAD_NETPATH;
    std::wstring computer = client ? client : L"";
    // A client given as "\\PC7" is compared by its bare name, PC7.
    if (computer.size() > 2 && computer[0] == L'\\') computer = computer.substr(2);
    auto gone = [&](const std::wstring& u, const std::wstring& from) {
        return SameNoCase(u, user) && SameNoCase(from, computer.c_str());
    };
    size_t before = c->connections.size();
    c->connections.erase(std::remove_if(c->connections.begin(), c->connections.end(),
                                        [&](const Connection& x) { return gone(x.user, x.computer); }),
                         c->connections.end());
    c->files.erase(std::remove_if(c->files.begin(), c->files.end(),
                                  [&](const OpenFile& f) { return gone(f.user, f.computer); }),
                   c->files.end());
    // The connection count decides the answer: if it did not shrink, no session matched.
    return before == c->connections.size() ? NERR_ClientNameNotFound : NERR_Success;
}

NET_API_STATUS Network::NetApiBufferFree(LPVOID buf) {
    // A planned fault is not obeyed here, though it still sets the last error, so a release cannot
    // be made to fail. The same holds for the calls below that close a handle, free the library or
    // end the socket use.
    Enter("NetApiBufferFree");
    if (!buf) return NERR_Success;
    auto it = buffers_.find(buf);
    // Only pointers still in the table are freed, so a second release or a foreign pointer gets an
    // error instead of touching memory.
    if (it == buffers_.end()) return ERROR_INVALID_PARAMETER;
    buffers_.erase(it);
    return NERR_Success;
}

NET_API_STATUS Network::NetApiBufferSize(LPVOID buf, LPDWORD bytes) {
    auto it = buffers_.find(buf);
    if (it == buffers_.end()) return ERROR_INVALID_PARAMETER;
    *bytes = it->second->bytes;
    return NERR_Success;
}

// Network browsing.

DWORD Network::WNetOpenEnumA(DWORD scope, DWORD type, DWORD usage, LPNETRESOURCEA res, LPHANDLE enumHandle) {
    *enumHandle = nullptr;
    std::string remote = res && res->lpRemoteName ? res->lpRemoteName : "";
    if (DWORD e = Enter("WNetOpenEnumA", std::to_string(scope) + " " + std::to_string(type) + " " + std::to_string(usage) +
                                           " " + (res ? remote + " " + std::to_string(res->dwUsage) : "(top)")))
        return e;
    auto en = std::make_unique<Enumeration>();
    // A null resource lists the providers, a provider's name its domains, and a domain's name its
    // computers with the leading backslashes added. Names match exactly.
    if (!res) {
        for (const Provider& p : providers) en->entries.push_back({p.name, RESOURCEDISPLAYTYPE_NETWORK});
    } else {
        // A name that matches nothing still opens, with no entries; the caller learns of it at its
        // first WNetEnumResourceA, as ERROR_NO_MORE_ITEMS.
        for (const Provider& p : providers) {
            if (p.name == remote) {
                for (const Domain& d : p.domains) en->entries.push_back({d.name, d.displayType});
            }
            for (const Domain& d : p.domains) {
                if (d.name != remote) continue;
                for (const std::string& name : d.computers) en->entries.push_back({"\\\\" + name, RESOURCEDISPLAYTYPE_SERVER});
            }
        }
    }
    // The same counter numbers service, registry and token handles, so a handle of one kind is not
    // found in the table of another.
    HANDLE h = reinterpret_cast<HANDLE>(nextHandle_++);
    enumerations_[h] = std::move(en);
    *enumHandle = h;
    return NO_ERROR;
}

DWORD Network::WNetEnumResourceA(HANDLE enumHandle, LPDWORD count, LPVOID buf, LPDWORD size) {
    if (DWORD e = Enter("WNetEnumResourceA", std::to_string(*count) + " " + std::to_string(*size))) return e;
    auto it = enumerations_.find(enumHandle);
    if (it == enumerations_.end()) return ERROR_INVALID_HANDLE;
    Enumeration& en = *it->second;
    size_t listed = en.entries.size();
    // In an endless mode the list wraps instead of ending; an empty list still ends, which also
    // keeps the remainder from dividing by zero.
    bool comesRound = endless != Endless::kNone && listed > 0;
    if (!comesRound && en.next >= listed) {
        *count = 0;
        return ERROR_NO_MORE_ITEMS;
    }
    // Entries from the start of the buffer, their strings from its end.
    auto* entries = static_cast<NETRESOURCEA*>(buf);
    char* end = static_cast<char*>(buf) + *size;
    DWORD n = 0;
    size_t position = en.next;
    while (n < *count && (comesRound || position < listed)) {
        const auto& [name, display] = en.entries[position % listed];
        size_t need = name.size() + 1;
        // The structures grow up and the strings grow down, so an entry fits only if its slot ends
        // at or before the start of its string. "\\ALPHA" needs 8 bytes besides the slot.
        char* entryEnd = reinterpret_cast<char*>(entries + n + 1);
        if (entryEnd + need > end) break;
        end -= need;
        std::memcpy(end, name.c_str(), need);
        NETRESOURCEA r{};
        r.dwScope = RESOURCE_GLOBALNET;
        r.dwType = RESOURCETYPE_ANY;
        r.dwDisplayType = display;
        r.dwUsage = display == RESOURCEDISPLAYTYPE_SERVER ? RESOURCEUSAGE_CONTAINER : RESOURCEUSAGE_CONTAINER;
        r.lpRemoteName = end;
        entries[n++] = r;
        ++position;
    }
    if (endless != Endless::kStuck) en.next = position;
    // Nothing fitted. The position has not moved, so a call with a larger buffer gets the same
    // entry.
    if (n == 0) return ERROR_MORE_DATA;
    *count = n;
    return NO_ERROR;
}

DWORD Network::WNetCloseEnum(HANDLE enumHandle) {
    Enter("WNetCloseEnum");
    return enumerations_.erase(enumHandle) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

DWORD Network::WNetConnectionDialog1A(LPCONNECTDLGSTRUCTA dlg) {
    const NETRESOURCEA* r = dlg ? dlg->lpConnRes : nullptr;
    std::string detail = std::to_string(dlg ? dlg->cbStructure : 0) + " " + (r && r->lpRemoteName ? r->lpRemoteName : "");
    if (r) {
        detail += " " + std::to_string(r->dwScope) + " " + std::to_string(r->dwType) + " " +
                  std::to_string(r->dwDisplayType) + " " + std::to_string(r->dwUsage);
    }
    DWORD e = Enter("WNetConnectionDialog1A", detail);
    // Without `interactive` no dialog opens and NO_ERROR comes back at once, as if the user had
    // connected. The real dialog is reached only when no planned fault struck.
    return e || !interactive ? e : ::WNetConnectionDialog1A(dlg);
}

DWORD Network::WNetConnectionDialog(HWND owner, DWORD type) {
    DWORD e = Enter("WNetConnectionDialog", std::to_string(type));
    return e || !interactive ? e : ::WNetConnectionDialog(owner, type);
}

DWORD Network::WNetDisconnectDialog(HWND owner, DWORD type) {
    DWORD e = Enter("WNetDisconnectDialog", std::to_string(type));
    return e || !interactive ? e : ::WNetDisconnectDialog(owner, type);
}

// Libraries: the share-management library exists only when asked for.

namespace {
// SimShareManage is called as a plain function pointer and gets no object, so the network that
// last loaded the library is remembered here.
Network* g_library_owner = nullptr;
void WINAPI SimShareManage(HWND owner, LPCWSTR machine) {
    if (!g_library_owner) return;
    g_library_owner->calls.push_back({"ShareManage", Narrow(machine)});
    if (g_library_owner->onShareManage) g_library_owner->onShareManage(owner, machine);
}
const HMODULE kShareLibrary = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x5A0));
}  // namespace

HMODULE Network::LoadLibraryA(LPCSTR name) {
    // The comma expression marks `e` as used and returns null; Enter has already set the last
    // error. The service calls below use the same form with FALSE or null.
    if (DWORD e = Enter("LoadLibraryA", name ? name : "")) return (void)e, nullptr;
    if (!hasShareLibrary || !name || lstrcmpiA(name, "ntlanman.dll") != 0) {
        lastError_ = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    ++libraries_;
    g_library_owner = this;
    return kShareLibrary;
}

FARPROC Network::GetProcAddress(HMODULE module, LPCSTR name) {
    if (Enter("GetProcAddress", name ? name : "")) return nullptr;
    if (module != kShareLibrary || !name || std::strcmp(name, "ShareManage") != 0) return nullptr;
    return reinterpret_cast<FARPROC>(&SimShareManage);
}

BOOL Network::FreeLibrary(HMODULE module) {
    Enter("FreeLibrary");
    if (module != kShareLibrary || libraries_ == 0) return FALSE;
    --libraries_;
    return TRUE;
}

// Service control manager.

SC_HANDLE Network::OpenSCManagerA(LPCSTR machine, LPCSTR, DWORD access) {
    if (DWORD e = Enter("OpenSCManagerA", std::string(machine ? machine : "") + " " + std::to_string(access))) return (void)e, nullptr;
    Computer* c = TargetA(machine);
    if (!c) {
        lastError_ = RPC_S_SERVER_UNAVAILABLE;
        return nullptr;
    }
    // One denied bit refuses the whole request: asking for 5 where 4 is denied gives 5 & 4 = 4, so
    // no handle is made.
    if (access & c->managerDeniedAccess) {
        lastError_ = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    SC_HANDLE h = reinterpret_cast<SC_HANDLE>(nextHandle_++);
    // The empty service name marks a manager handle; OpenResources and CloseServiceHandle tell the
    // two kinds apart by it.
    scHandles_[h] = std::make_unique<ScHandle>(ScHandle{c, std::string(), access});
    return h;
}

SC_HANDLE Network::OpenServiceA(SC_HANDLE manager, LPCSTR name, DWORD access) {
    if (DWORD e = Enter("OpenServiceA", std::string(name ? name : "") + " " + std::to_string(access))) return (void)e, nullptr;
    auto it = scHandles_.find(manager);
    if (it == scHandles_.end() || !name) {
        lastError_ = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    for (const Service& s : it->second->computer->services) {
        if (s.name == name) {
            if (access & s.deniedAccess) {
                lastError_ = ERROR_ACCESS_DENIED;
                return nullptr;
            }
            SC_HANDLE h = reinterpret_cast<SC_HANDLE>(nextHandle_++);
            // Keeps the service's name, not a pointer, since adding or removing services can move
            // the elements of the vector.
            scHandles_[h] = std::make_unique<ScHandle>(ScHandle{it->second->computer, s.name, access});
            return h;
        }
    }
    lastError_ = ERROR_SERVICE_DOES_NOT_EXIST;
    return nullptr;
}

BOOL Network::EnumServicesStatusA(SC_HANDLE manager, DWORD type, DWORD state, LPENUM_SERVICE_STATUSA buf, DWORD size,
                                  LPDWORD needed, LPDWORD returned, LPDWORD resume) {
    *needed = 0;
    *returned = 0;
    if (DWORD e = Enter("EnumServicesStatusA", std::to_string(type) + " " + std::to_string(state) + " " + std::to_string(size) +
                                                 " " + std::to_string(resume ? *resume : 0)))
        return (void)e, FALSE;
    auto it = scHandles_.find(manager);
    if (it == scHandles_.end()) {
        lastError_ = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    const std::vector<Service>& services = it->second->computer->services;
    size_t first = resume ? *resume : 0;
    char* begin = reinterpret_cast<char*>(buf);
    char* end = begin + size;
    DWORD n = 0;
    size_t i = first, count = services.size();
    bool comesRound = endless == Endless::kForever && count > 0;
    for (; comesRound || i < count; ++i) {
        const Service& s = services[i % count];
        // Both strings with their terminators: "Spooler" and "Print Spooler" need 8 + 14 = 22
        // bytes at the end of the buffer. A buffer of size 0 holds no entry, and the call then
        // reports only the bytes needed.
        size_t need = s.name.size() + 1 + s.display.size() + 1;
        char* entryEnd = reinterpret_cast<char*>(buf + n + 1);
        if (entryEnd + need > end) break;
        end -= s.name.size() + 1;
        std::memcpy(end, s.name.c_str(), s.name.size() + 1);
        char* name = end;
        end -= s.display.size() + 1;
        std::memcpy(end, s.display.c_str(), s.display.size() + 1);
        ENUM_SERVICE_STATUSA e{};
        e.lpServiceName = name;
        e.lpDisplayName = end;
        e.ServiceStatus.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
        e.ServiceStatus.dwCurrentState = s.state;
        buf[n++] = e;
    }
    // The bytes the rest needs: from the batch that did not fit, counted up to one 64 KiB
    // buffer's worth (enough for any caller that grows its buffer to the answer).
    DWORD rest = 0;
    for (size_t j = i; (comesRound || j < count) && rest < 65536; ++j) {
        const Service& s = services[j % count];
        rest += static_cast<DWORD>(sizeof(ENUM_SERVICE_STATUSA) + s.name.size() + s.display.size() + 2);
    }
    bool more = comesRound || i < count;
    if (serviceBatchesClaimUnwritten && more) {
        // Claims two more entries than it wrote, pointing nowhere.
        for (int k = 0; k < 2 && reinterpret_cast<char*>(buf + n + 1) <= begin + size; ++k) {
            ENUM_SERVICE_STATUSA junk{};
            junk.lpServiceName = reinterpret_cast<LPSTR>(static_cast<INT_PTR>(0x10));
            junk.lpDisplayName = reinterpret_cast<LPSTR>(static_cast<INT_PTR>(0x20));
            buf[n++] = junk;
        }
    }
    *returned = n;
    *needed = rest;
    // `i` is the first service not written, where the next call has to start; once all are
    // delivered the handle goes back to 0 below.
    if (resume && endless != Endless::kStuck) *resume = static_cast<DWORD>(i);
    if (more) {
        lastError_ = ERROR_MORE_DATA;
        return FALSE;
    }
    if (resume) *resume = 0;
    return TRUE;
}

namespace {
// Looks the service up anew at each use, so a null result after its removal makes the callers
// report an invalid handle. A manager handle ends the same way, as its empty name matches no named
// service.
Service* FindService(Computer* c, const std::string& name) {
    for (Service& s : c->services) {
        if (s.name == name) return &s;
    }
    return nullptr;
}
}  // namespace

BOOL Network::QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) {
    if (DWORD e = Enter("QueryServiceStatus")) return (void)e, FALSE;
    auto it = scHandles_.find(service);
    Service* s = it == scHandles_.end() ? nullptr : FindService(it->second->computer, it->second->service);
    if (!s) {
        lastError_ = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // Time passes by queries, not by the clock. With stopPendingQueries 2, the two queries after a
    // stop answer pending and the third stopped. The count is not refilled, so a later stop of the
    // same service takes effect at once.
    if (s->state == SERVICE_STOP_PENDING && !s->neverStops) {
        if (s->stopPendingQueries > 0) --s->stopPendingQueries;
        else s->state = SERVICE_STOPPED;
    }
    *status = SERVICE_STATUS{};
    status->dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status->dwCurrentState = s->state;
    return TRUE;
}

BOOL Network::ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
    // Indexed by the control code, these are the keys a service's refusals are looked up by; codes
    // above 3 share "other".
    static const char* const kNames[] = {"", "stop", "pause", "continue"};
    const char* request = control <= 3 ? kNames[control] : "other";
    if (DWORD e = Enter("ControlService", std::to_string(control))) return (void)e, FALSE;
    auto it = scHandles_.find(service);
    Service* s = it == scHandles_.end() ? nullptr : FindService(it->second->computer, it->second->service);
    if (!s) {
        lastError_ = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    auto refusal = s->refusals.find(request);
    if (refusal != s->refusals.end()) {
        lastError_ = refusal->second;
        return FALSE;
    }
    switch (control) {
    case SERVICE_CONTROL_STOP:
        // Each status query uses up one pending answer; the query after the last reports stopped.
        s->state = (s->stopPendingQueries > 0 || s->neverStops) ? SERVICE_STOP_PENDING : SERVICE_STOPPED;
        break;
    case SERVICE_CONTROL_PAUSE: s->state = SERVICE_PAUSED; break;
    case SERVICE_CONTROL_CONTINUE: s->state = SERVICE_RUNNING; break;
    default: lastError_ = ERROR_INVALID_SERVICE_CONTROL; return FALSE;
    }
    if (status) {
        *status = SERVICE_STATUS{};
        status->dwCurrentState = s->state;
    }
    return TRUE;
}

BOOL Network::StartServiceA(SC_HANDLE service, DWORD argc, LPCSTR*) {
    if (DWORD e = Enter("StartServiceA", std::to_string(argc))) return (void)e, FALSE;
    auto it = scHandles_.find(service);
    Service* s = it == scHandles_.end() ? nullptr : FindService(it->second->computer, it->second->service);
    if (!s) {
        lastError_ = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    auto refusal = s->refusals.find("start");
    if (refusal != s->refusals.end()) {
        lastError_ = refusal->second;
        return FALSE;
    }
    // Paused and stop-pending count as running here: only a stopped service can start, and it goes
    // straight to running with no pending state.
    if (s->state != SERVICE_STOPPED) {
        lastError_ = ERROR_SERVICE_ALREADY_RUNNING;
        return FALSE;
    }
    s->state = SERVICE_RUNNING;
    return TRUE;
}

BOOL Network::DeleteService(SC_HANDLE service) {
    if (DWORD e = Enter("DeleteService")) return (void)e, FALSE;
    auto it = scHandles_.find(service);
    Computer* c = it == scHandles_.end() ? nullptr : it->second->computer;
    Service* s = c ? FindService(c, it->second->service) : nullptr;
    if (!s) {
        lastError_ = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    auto refusal = s->refusals.find("delete");
    if (refusal != s->refusals.end()) {
        lastError_ = refusal->second;
        return FALSE;
    }
    // Until its last handle closes the service still exists, so a second delete finds it and is
    // refused.
    if (s->markedForDeletion) {
        lastError_ = ERROR_SERVICE_MARKED_FOR_DELETE;
        return FALSE;
    }
    // The manager removes the service when its last handle closes.
    s->markedForDeletion = true;
    return TRUE;
}

BOOL Network::CloseServiceHandle(SC_HANDLE handle) {
    // Says which handle is closed, so that the order of closing shows in the log.
    auto it = scHandles_.find(handle);
    Enter("CloseServiceHandle", it == scHandles_.end() ? "unknown"
                                : it->second->service.empty() ? "manager"
                                                              : "service " + it->second->service);
    if (it == scHandles_.end()) {
        lastError_ = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // Copied out because the erase below invalidates the iterator; the erase comes before the
    // search so that this handle does not count as still open.
    Computer* c = it->second->computer;
    std::string name = it->second->service;
    scHandles_.erase(it);
    Service* s = name.empty() ? nullptr : FindService(c, name);
    bool stillOpen = std::any_of(scHandles_.begin(), scHandles_.end(), [&](const auto& e) {
        return e.second->computer == c && e.second->service == name;
    });
    // With two handles open on a deleted service, the first close leaves it listed and the second
    // removes it.
    if (s && s->markedForDeletion && !stillOpen) {
        c->services.erase(std::remove_if(c->services.begin(), c->services.end(), [&](const Service& x) { return x.name == name; }),
                          c->services.end());
    }
    return TRUE;
}

// Registry and performance data.

const std::vector<uint8_t>& Network::PerfBytes(const Computer& c) {
    // Bytes set by hand win over the process list. Otherwise the block is built again at each
    // query, so it follows the current processes; the reference then points to one shared buffer
    // that the next build overwrites.
    if (!c.perfData.empty()) return c.perfData;
    builtPerfData_ = perf::BuildProcessBlock(c.processes);
    return builtPerfData_;
}

LONG Network::RegConnectRegistryA(LPCSTR machine, HKEY root, PHKEY result) {
    *result = nullptr;
    bool performance = root == HKEY_PERFORMANCE_DATA;
    if (DWORD e = Enter("RegConnectRegistryA", std::string(machine ? machine : "") + (performance ? " performance" : " local")))
        return static_cast<LONG>(e);
    Computer* c = TargetA(machine);
    if (!c) return ERROR_BAD_NETPATH;
    HKEY h = reinterpret_cast<HKEY>(nextHandle_++);
    keys_[h] = std::make_unique<RegKey>(RegKey{c, performance ? RegKey::kPerformance : RegKey::kLocalMachine});
    *result = h;
    return ERROR_SUCCESS;
}

LONG Network::RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    *result = nullptr;
    if (DWORD e = Enter("RegOpenKeyExA", std::string(subKey ? subKey : "") + " " + std::to_string(options) + " " +
                                           std::to_string(access)))
        return static_cast<LONG>(e);
    Computer* c = nullptr;
    if (key == HKEY_LOCAL_MACHINE) {
        c = Find(localName);
    } else {
        auto it = keys_.find(key);
        // A performance or counters key cannot be a parent, and ends as an invalid handle.
        if (it != keys_.end() && it->second->kind == RegKey::kLocalMachine) c = it->second->computer;
    }
    if (!c) return ERROR_INVALID_HANDLE;
    if (!subKey || lstrcmpiA(subKey, kPerflibKey) != 0) return ERROR_FILE_NOT_FOUND;
    HKEY h = reinterpret_cast<HKEY>(nextHandle_++);
    keys_[h] = std::make_unique<RegKey>(RegKey{c, RegKey::kCounters});
    *result = h;
    return ERROR_SUCCESS;
}

LONG Network::RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (DWORD e = Enter("RegQueryValueExA", std::string(name ? name : "") + " " + std::to_string(size ? *size : 0) +
                                              (data ? " data" : " size")))
        return static_cast<LONG>(e);
    Computer* c = nullptr;
    RegKey::Kind kind = RegKey::kLocalMachine;
    if (key == HKEY_PERFORMANCE_DATA) {
        c = Find(localName);
        kind = RegKey::kPerformance;
    } else {
        auto it = keys_.find(key);
        if (it != keys_.end()) {
            c = it->second->computer;
            kind = it->second->kind;
        }
    }
    // The local machine key itself has no values here; only counters and performance keys go on.
    if (!c || kind == RegKey::kLocalMachine) return ERROR_INVALID_HANDLE;
    if (kind == RegKey::kCounters && (!name || std::strcmp(name, "Counters") != 0)) return ERROR_FILE_NOT_FOUND;
    if (type) *type = kind == RegKey::kCounters ? REG_MULTI_SZ : REG_BINARY;
    // Handed out as held, not copied: the benchmark measures what the reader itself uses.
    const std::vector<uint8_t>& value = kind == RegKey::kCounters ? c->counterTable : PerfBytes(*c);
    DWORD available = size ? *size : 0;
    if (!data) {
        // If set, reportedTableSize is the answer to the size query instead of the true size; a
        // query for the data still works with the true one.
        bool claimed = kind == RegKey::kCounters && c->reportedTableSize;
        if (size) *size = claimed ? c->reportedTableSize : static_cast<DWORD>(value.size());
        return ERROR_SUCCESS;
    }
    if (available < value.size()) {
        // Only the first refusal in a series gives reportedPerfSize, later ones the true size:
        // with 100 reported for a 5000-byte block, the answers are 100, then 5000. A successful
        // read starts the series anew. The counter belongs to the network, not to one computer.
        bool first = kind == RegKey::kPerformance && perfQueries_++ == 0;
        *size = (first && c->reportedPerfSize) ? c->reportedPerfSize : static_cast<DWORD>(value.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value.data(), value.size());
    *size = static_cast<DWORD>(value.size());
    if (kind == RegKey::kPerformance) perfQueries_ = 0;
    return ERROR_SUCCESS;
}

LONG Network::RegCloseKey(HKEY key) {
    bool predefined = key == HKEY_LOCAL_MACHINE || key == HKEY_PERFORMANCE_DATA;
    Enter("RegCloseKey", predefined ? "predefined" : "");
    if (predefined) return ERROR_SUCCESS;
    return keys_.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Shutdown and privileges.

BOOL Network::InitiateSystemShutdownA(LPSTR machine, LPSTR message, DWORD timeout, BOOL force, BOOL reboot) {
    if (DWORD e = Enter("InitiateSystemShutdownA", std::string(machine ? machine : "") + "|" + (message ? message : "") +
                                                     "|" + std::to_string(timeout) + "|" + std::to_string(force) + "|" +
                                                     std::to_string(reboot)))
        return (void)e, FALSE;
    Computer* c = TargetA(machine);
    if (!c) {
        lastError_ = ERROR_BAD_NETPATH;
        return FALSE;
    }
    // Nothing shuts down; the flag is what AbortSystemShutdownA needs to find, and clears.
    c->shutdownPending = true;
    return TRUE;
}

BOOL Network::AbortSystemShutdownA(LPSTR machine) {
    if (DWORD e = Enter("AbortSystemShutdownA", machine ? machine : "")) return (void)e, FALSE;
    Computer* c = TargetA(machine);
    if (!c) {
        lastError_ = ERROR_BAD_NETPATH;
        return FALSE;
    }
    if (!c->shutdownPending) {
        lastError_ = ERROR_NO_SHUTDOWN_IN_PROGRESS;
        return FALSE;
    }
    c->shutdownPending = false;
    return TRUE;
}

BOOL Network::OpenProcessToken(HANDLE, DWORD access, PHANDLE token) {
    *token = nullptr;
    if (DWORD e = Enter("OpenProcessToken", std::to_string(access))) return (void)e, FALSE;
    HANDLE h = reinterpret_cast<HANDLE>(nextHandle_++);
    tokens_.insert(h);
    *token = h;
    return TRUE;
}

BOOL Network::LookupPrivilegeValueA(LPCSTR system, LPCSTR name, PLUID luid) {
    if (DWORD e = Enter("LookupPrivilegeValueA", std::string(system ? system : "(local)") + " " + (name ? name : "")))
        return (void)e, FALSE;
    // Each privilege name gets the same LUID, so callers cannot tell privileges apart by it.
    luid->LowPart = 19;
    luid->HighPart = 0;
    return TRUE;
}

BOOL Network::AdjustTokenPrivileges(HANDLE token, BOOL, PTOKEN_PRIVILEGES newState, DWORD, PTOKEN_PRIVILEGES previous,
                                    PDWORD) {
    std::string detail = newState ? std::to_string(newState->PrivilegeCount) + " " +
                                        std::to_string(newState->Privileges[0].Attributes) + " " +
                                        (previous ? "previous" : "no-previous")
                                  : "";
    if (DWORD e = Enter("AdjustTokenPrivileges", detail)) return (void)e, FALSE;
    if (!tokens_.count(token)) {
        lastError_ = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // As in Windows, a privilege that is not held still returns TRUE, and only the last error
    // tells. It must be set to ERROR_SUCCESS otherwise, or an older error would look like a
    // refusal.
    lastError_ = privilegeNotHeld ? ERROR_NOT_ALL_ASSIGNED : ERROR_SUCCESS;
    return TRUE;
}

BOOL Network::CloseHandle(HANDLE handle) {
    Enter("CloseHandle");
    // Tried in turn until one table knows the handle; a handle none of them knows gives FALSE.
    return tokens_.erase(handle) || CloseKernelObject(handle) || CloseFile(handle) ? TRUE : FALSE;
}

// Local computer, errors, time.

BOOL Network::GetComputerNameA(LPSTR buf, LPDWORD size) {
    if (DWORD e = Enter("GetComputerNameA", std::to_string(*size))) return (void)e, FALSE;
    // The buffer must also hold the terminator: for ALPHA, size 5 fails and comes back as 6, while
    // size 6 succeeds and comes back as 5, the length without it.
    if (*size <= localName.size()) {
        *size = static_cast<DWORD>(localName.size() + 1);
        lastError_ = ERROR_BUFFER_OVERFLOW;
        return FALSE;
    }
    std::memcpy(buf, localName.c_str(), localName.size() + 1);
    *size = static_cast<DWORD>(localName.size());
    return TRUE;
}

// The simulated error, not the thread's. Success does not normally reset it, so it means something
// only right after a failure; AdjustTokenPrivileges is an exception and sets it on success too.
DWORD Network::GetLastError() { return lastError_; }

// Returns at once and only adds up the time, so waiting loops run without delay.
void Network::Sleep(DWORD milliseconds) {
    Enter("Sleep", std::to_string(milliseconds));
    sleptMilliseconds += milliseconds;
}

// Host name resolution.

int Network::WSAStartup(WORD version, LPWSADATA data) {
    if (DWORD e = Enter("WSAStartup", std::to_string(version))) return static_cast<int>(e);
    if (data) *data = WSADATA{};
    ++socketStarts_;
    return 0;
}

hostent* Network::gethostbyname(const char* name) {
    if (Enter("gethostbyname", name ? name : "")) return nullptr;
    Computer* c = name ? Find(*name ? name : localName) : nullptr;
    if (!c || !c->reachable || c->addresses.empty()) return nullptr;
    auto host = std::make_unique<Host>();
    // The local computer keeps its plain name; another comes back in upper case with the domain,
    // beta as BETA.office.example.
    host->name = Upper(c->name) == Upper(localName) ? c->name : Upper(c->name) + ".office.example";
    for (const auto& a : c->addresses) host->addresses.emplace_back(a.begin(), a.end());
    for (auto& a : host->addresses) host->list.push_back(a.data());
    // The null pointer ends the address list, which has no count.
    host->list.push_back(nullptr);
    host->entry.h_name = &host->name[0];
    host->entry.h_addrtype = AF_INET;
    host->entry.h_length = static_cast<short>(c->addresses[0].size());
    host->entry.h_addr_list = host->list.data();
    hostent* result = &host->entry;
    // The network keeps the host, as the caller does not free it. A second lookup of the same
    // computer replaces the entry and ends the earlier result; results for other computers stay
    // valid.
    hosts_[c->name] = std::move(host);
    return result;
}

int Network::WSACleanup() {
    Enter("WSACleanup");
    if (socketStarts_ == 0) return SOCKET_ERROR;
    --socketStarts_;
    return 0;
}

// The user.

HINSTANCE Network::ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, INT show) {
    Enter("ShellExecuteA", std::string(verb ? verb : "") + "|" + (file ? file : "") + "|" + (params ? params : "(none)") +
                               "|" + (dir ? dir : "(none)") + "|" + std::to_string(show));
    if (interactive) return ::ShellExecuteA(owner, verb, file, params, dir, show);
    // ShellExecute reports success by a value above 32.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

BOOL Network::MessageBeep(UINT type) {
    // Beeps and message boxes go to their own lists, not through Enter, so they are not among the
    // logged calls and take no planned faults.
    beeps.push_back(type);
    return interactive ? ::MessageBeep(type) : TRUE;
}

int Network::MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    messageBoxes.push_back({text ? text : "", caption ? caption : "", type});
    if (interactive) return ::MessageBoxA(owner, text, caption, type);
    // Scripted answers are used up in order. After them a yes/no box gets No and every other box
    // OK, even one with OK and Cancel, so cancelling such a box takes a scripted IDCANCEL.
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    UINT buttons = type & MB_TYPEMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDOK;
}

BOOL Network::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    Enter("TrackPopupMenu", std::to_string(flags) + " " + std::to_string(x) + " " + std::to_string(y));
    // Read before the menu is shown, since the owner may change or destroy it after the call.
    std::vector<PopupItem> items = ReadMenu(menu);
    popups.push_back(items);
    if (interactive) return ::TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
    if (!popupChoices.empty()) {
        // A choice of 0 stands for a dismissed menu: it is used up and sends nothing. Another
        // choice is posted, not sent, so the command runs from the message loop and not inside
        // this call.
        UINT choice = popupChoices.front();
        popupChoices.pop_front();
        if (choice) ::PostMessageA(owner, WM_COMMAND, MAKEWPARAM(choice, 0), 0);
    }
    return TRUE;
}

std::vector<PopupItem> ReadMenu(HMENU menu) {
    std::vector<PopupItem> items;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        char text[256] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text - 1;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        // Separators are recorded with id 0 and no text, whatever the menu holds for them.
        bool separator = (info.fType & MFT_SEPARATOR) != 0;
        items.push_back({separator ? 0u : info.wID, separator ? std::string() : text, (info.fState & MFS_CHECKED) != 0,
                         (info.fState & MFS_GRAYED) != 0});
    }
    return items;
}

HCURSOR Network::SetCursor(HCURSOR cursor) {
    // Loading a system cursor gives the same shared handle each time, so comparing handles
    // recognises the wait cursor. Enter stamps the flag on each call it logs, which shows what ran
    // under the wait cursor.
    waitCursorShown = cursor == ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    if (waitCursorShown) ++waitCursors;
    return ::SetCursor(cursor);
}

}  // namespace sim
