// The simulated network's local security authority: policy handles with the rights they were
// opened with, the audit policy, and the buffers it hands out, each accounted for.
#include "seam/sim/sim_internal.h"

#include <cstring>

namespace sim {

namespace {

// The severity sits in the two top bits of an NTSTATUS: the 0xC values are errors, 0x8 is a
// warning and 0x0 a success. A plain NT_SUCCESS test therefore turns kNoMoreEntries down but lets
// kSomeNotMapped through.
constexpr NTSTATUS kAccessDenied = static_cast<NTSTATUS>(0xC0000022L);
constexpr NTSTATUS kUnsuccessful = static_cast<NTSTATUS>(0xC0000001L);
constexpr NTSTATUS kInvalidHandle = static_cast<NTSTATUS>(0xC0000008L);
constexpr NTSTATUS kInvalidParameter = static_cast<NTSTATUS>(0xC000000DL);
constexpr NTSTATUS kNotSupported = static_cast<NTSTATUS>(0xC00000BBL);
constexpr NTSTATUS kServerUnavailable = static_cast<NTSTATUS>(0xC0020017L);
constexpr NTSTATUS kObjectNameInvalid = static_cast<NTSTATUS>(0xC0000033L);

constexpr NTSTATUS kNoMoreEntries = static_cast<NTSTATUS>(0x8000001AL);
constexpr NTSTATUS kNoneMapped = static_cast<NTSTATUS>(0xC0000073L);
// Counts as success, so a lookup that answers with it has handed out buffers in which some entries
// are unknown.
constexpr NTSTATUS kSomeNotMapped = static_cast<NTSTATUS>(0x00000107L);
constexpr NTSTATUS kNoSuchPrivilege = static_cast<NTSTATUS>(0xC0000060L);
// SidOf adds this to an account's index and AccountOf takes it off again, so both have to use the
// same base: index 0 is RID 1000, index 2 is RID 1002.
constexpr DWORD kFirstRid = 1000;
// S-1-5-21-100-200-300-RID
constexpr BYTE kSidPrefix[] = {1, 5, 0, 0, 0, 0, 0, 5, 21, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0, 44, 1, 0, 0};

// Length counts bytes, not characters, and leaves out a terminator, so the text need not be
// null-terminated. With two-byte characters a Length of 10 gives 5 of them. A null Buffer gives an
// empty string.
std::wstring Text(const LSA_UNICODE_STRING& s) {
    return s.Buffer ? std::wstring(s.Buffer, s.Length / sizeof(wchar_t)) : std::wstring();
}

// Borrows the characters of `s` and copies nothing. The result holds only while `s` lives, stays
// unchanged and stays at its address, because a short string keeps its characters inside the
// string object itself. MaximumLength also counts the terminator, Length does not.
LSA_UNICODE_STRING View(const std::wstring& s) {
    LSA_UNICODE_STRING u{};
    u.Buffer = const_cast<PWSTR>(s.c_str());
    u.Length = static_cast<USHORT>(s.size() * sizeof(wchar_t));
    u.MaximumLength = static_cast<USHORT>(u.Length + sizeof(wchar_t));
    return u;
}

// The names and domains of a lookup, kept alive with the arrays that point into them.
struct DomainBlock {
    LSA_REFERENCED_DOMAIN_LIST list{};
    std::vector<LSA_TRUST_INFORMATION> domains;
    // A name's position here is the DomainIndex that the translated entries carry, so names may be
    // appended but not reordered or removed.
    std::vector<std::wstring> names;
    // Finds the domain or appends it, so that repeated domains share one entry: A, B, A gives 0,
    // 1, 0. The comparison is exact, so two spellings of one domain that differ in case get two
    // entries.
    LONG IndexOf(const std::wstring& domain) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == domain) return static_cast<LONG>(i);
        }
        names.push_back(domain);
        return static_cast<LONG>(names.size() - 1);
    }
    // Call this once, after the last IndexOf. A later push_back could move the strings in `names`
    // and leave the views in `domains` pointing at their old place. The domains carry no SID, just
    // a name.
    void Seal() {
        for (const std::wstring& n : names) domains.push_back({View(n), nullptr});
        list.Entries = static_cast<ULONG>(domains.size());
        list.Domains = domains.data();
    }
};

// A missing system name becomes an empty string, so LsaOpenPolicy hands Target an empty name and
// not a null pointer.
std::wstring Machine(PLSA_UNICODE_STRING system) {
    if (!system || !system->Buffer) return std::wstring();
    return std::wstring(system->Buffer, system->Length / sizeof(wchar_t));
}

}  // namespace

// Enter reports Win32 errors while the LSA calls answer with NTSTATUS. A code without a case here,
// 0 included, becomes kUnsuccessful, so callers convert only an error that is not zero.
NTSTATUS Network::AsStatus(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: return kAccessDenied;
    case ERROR_INVALID_PARAMETER: return kInvalidParameter;
    case RPC_S_SERVER_UNAVAILABLE: return kServerUnavailable;
    default: return kUnsuccessful;
    }
}

// The handle is set to null first, so that each failing path leaves the caller without one.
// Nothing is stored until the computer has been found and the rights have been granted.
NTSTATUS Network::LsaOpenPolicy(PLSA_UNICODE_STRING system, PLSA_OBJECT_ATTRIBUTES, ACCESS_MASK access,
                                PLSA_HANDLE policy) {
    *policy = nullptr;
    const std::wstring machine = Machine(system);
    if (DWORD e = Enter("LsaOpenPolicy", Utf8(machine) + " " + std::to_string(access))) return AsStatus(e);
    Computer* c = Target(machine.c_str());
    // A refusal is tested before an invalid name, so kAccessDenied wins when both flags are set.
    if (!c && m_bRefused) return kAccessDenied;
    if (!c) return m_bInvalidName ? kObjectNameInvalid : kServerUnavailable;
    // Every bit asked for must be among those the computer grants: with 0x801 granted, a request
    // for 0x811 leaves 0x10 over and is denied. Asking for no rights passes here, but the calls
    // that check a right will then refuse the handle.
    if ((access & ~c->lsaAccess) != 0) return kAccessDenied;
    // The handle is a running number dressed as a pointer. It serves as a key of m_mapLsaPolicies
    // and must not be dereferenced.
    LSA_HANDLE h = reinterpret_cast<LSA_HANDLE>(m_nNextHandle++);
    // The rights are kept as they were asked for, and later calls check these rather than the
    // computer's lsaAccess. A handle opened with too few rights stays limited even where the
    // computer would grant more.
    m_mapLsaPolicies[h] = std::make_unique<LsaPolicy>(LsaPolicy{c, access});
    *policy = h;
    return 0;
}

// Appends one text for each handle not yet closed and each buffer not yet freed, and keeps what
// `open` already holds. Two leaked buffers give two equal texts, so the result tells how many are
// left, not which.
void Network::OpenLsaResources(std::vector<std::string>& open) const {
    for (size_t i = 0; i < m_mapLsaPolicies.size(); ++i) open.push_back("LSA policy handle");
    for (size_t i = 0; i < m_mapLsaBuffers.size(); ++i) open.push_back("LSA buffer");
}

// Enter's result is dropped on purpose of the accounting: the handle goes even if Enter reports an
// error. Closing it a second time gives kInvalidHandle. Buffers obtained through the handle stay
// until LsaFreeMemory takes them.
NTSTATUS Network::LsaClose(LSA_HANDLE handle) {
    Enter("LsaClose");
    return m_mapLsaPolicies.erase(handle) ? 0 : kInvalidHandle;
}

// Looks the buffer up by its address, so a caller must pass the very pointer it was given and not
// one into the middle. As in LsaClose, an error from Enter does not stop the release, and a second
// free is answered with kInvalidParameter.
NTSTATUS Network::LsaFreeMemory(PVOID buffer) {
    Enter("LsaFreeMemory");
    return m_mapLsaBuffers.erase(buffer) ? 0 : kInvalidParameter;
}

// Each supported kind builds a block that owns both the structure and the memory its pointers
// refer to, then passes it to KeepLsa with the address of the structure. The needed right depends
// on the kind, so it is checked after the kind is known.
NTSTATUS Network::LsaQueryInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind, PVOID* buffer) {
    *buffer = nullptr;
    if (DWORD e = Enter("LsaQueryInformationPolicy", std::to_string(kind))) return AsStatus(e);
    auto it = m_mapLsaPolicies.find(policy);
    if (it == m_mapLsaPolicies.end()) return kInvalidHandle;
    if (kind == PolicyAccountDomainInformation) {
        if (!(it->second->access & POLICY_VIEW_LOCAL_INFORMATION)) return kAccessDenied;
        // The name and the SID live beside the structure that points at them, so the three are
        // released together.
        struct AccountDomain {
            POLICY_ACCOUNT_DOMAIN_INFO info{};
            std::wstring name;
            std::vector<BYTE> sid;
        };
        auto domain = std::make_shared<AccountDomain>();
        domain->name = AccountDomainOf(*it->second->computer);
        // Takes the 24 bytes of the prefix: 8 for revision, count and authority, then four numbers
        // of 4 bytes each. With the count lowered to 4 that is exactly the length of a complete
        // SID.
        domain->sid.assign(kSidPrefix, kSidPrefix + sizeof kSidPrefix);
        domain->sid[1] = 4;  // the domain's SID: the accounts' without their last number
        domain->info.DomainName = View(domain->name);
        domain->info.DomainSid = domain->sid.data();
        *buffer = KeepLsa(domain, &domain->info);
        return 0;
    }
    if (kind != PolicyAuditEventsInformation) return kNotSupported;
    // The right to view local information does not help here: audit settings need a right of their
    // own.
    if (!(it->second->access & POLICY_VIEW_AUDIT_INFORMATION)) return kAccessDenied;
    const AuditPolicy& audit = it->second->computer->audit;
    struct Block {
        POLICY_AUDIT_EVENTS_INFO info{};
        std::vector<ULONG> options;
    };
    auto block = std::make_shared<Block>();
    // A copy, so a later LsaSetInformationPolicy does not change a buffer that a caller already
    // holds. The pointer to the options is taken only after this assignment, since assigning may
    // move the vector's storage.
    block->options = audit.options;
    block->info.AuditingMode = audit.on;
    block->info.MaximumAuditEventCount = static_cast<ULONG>(block->options.size());
    block->info.EventAuditingOptions = block->options.data();
    *buffer = KeepLsa(block, &block->info);
    return 0;
}

// The settings asked for are written into the detail text before anything is checked, so Enter
// sees them even when the call is then refused. For that reason MaximumAuditEventCount must match
// the array from the start.
NTSTATUS Network::LsaSetInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind, PVOID buffer) {
    std::string detail = std::to_string(kind);
    const auto* info = static_cast<const POLICY_AUDIT_EVENTS_INFO*>(buffer);
    if (kind == PolicyAuditEventsInformation && info) {
        detail += std::string(" ") + (info->AuditingMode ? "on" : "off");
        for (ULONG i = 0; i < info->MaximumAuditEventCount; ++i) detail += " " + std::to_string(info->EventAuditingOptions[i]);
    }
    if (DWORD e = Enter("LsaSetInformationPolicy", detail)) return AsStatus(e);
    auto it = m_mapLsaPolicies.find(policy);
    if (it == m_mapLsaPolicies.end()) return kInvalidHandle;
    // Tested after the handle, so an unknown handle gives kInvalidHandle whatever kind is asked
    // for.
    if (kind != PolicyAuditEventsInformation) return kNotSupported;
    if (!(it->second->access & POLICY_SET_AUDIT_REQUIREMENTS)) return kAccessDenied;
    AuditPolicy& audit = it->second->computer->audit;
    // Fewer options than the computer has are accepted, and the rest keep their values. More are
    // refused before anything is changed, so the policy is not left half updated.
    if (info->MaximumAuditEventCount > audit.options.size()) return kInvalidParameter;
    audit.on = info->AuditingMode != FALSE;
    for (ULONG i = 0; i < info->MaximumAuditEventCount; ++i) {
        ULONG o = info->EventAuditingOptions[i];
        if (o & POLICY_AUDIT_EVENT_UNCHANGED) continue;
        // NONE clears the old setting first, and the next line can then add new bits. Its own bit
        // is masked out there and is not stored.
        if (o & POLICY_AUDIT_EVENT_NONE) audit.options[i] = 0;
        // Success and failure are added to what is stored. With success 1, failure 2 and none 4, a
        // stored 1 and a request of 2 give 3, a request of 6 gives 2, and a request of 0 leaves
        // the 1 as it is.
        audit.options[i] |= o & (POLICY_AUDIT_EVENT_SUCCESS | POLICY_AUDIT_EVENT_FAILURE);
    }
    return 0;
}

// The leading :: picks the Windows function; without it the method would call itself. This call
// does not pass through Enter.
ULONG Network::LsaNtStatusToWinError(NTSTATUS status) { return ::LsaNtStatusToWinError(status); }

// Gives an account its SID by its place in m_vecSidNames and appends a name not seen before, so
// the call has no failure result. The search ignores case and the first spelling is the one kept.
// SIDs stay valid only while the list grows at its end: removing or reordering names would give
// them to other accounts.
std::vector<BYTE> Network::SidOf(const std::wstring& account) {
    size_t index = 0;
    while (index < m_vecSidNames.size() && !SameNoCase(m_vecSidNames[index], account.c_str())) ++index;
    if (index == m_vecSidNames.size()) m_vecSidNames.push_back(account);
    // 24 bytes of prefix and 4 of RID make 28. The third account has index 2 and so ends in 1002,
    // copied in the machine's own byte order, which on Windows is the little-endian order a SID
    // uses.
    std::vector<BYTE> sid(sizeof kSidPrefix + sizeof(DWORD));
    DWORD rid = kFirstRid + static_cast<DWORD>(index);
    std::memcpy(sid.data(), kSidPrefix, sizeof kSidPrefix);
    std::memcpy(sid.data() + sizeof kSidPrefix, &rid, sizeof rid);
    return sid;
}

// The reverse of SidOf. The prefix includes the count of 5, so the account domain's SID, whose
// count is 4, does not match and gives an empty string. Callers take the empty string to mean an
// unknown account.
std::wstring Network::AccountOf(PSID sid) const {
    if (!sid || std::memcmp(sid, kSidPrefix, sizeof kSidPrefix) != 0) return std::wstring();
    DWORD rid = 0;
    std::memcpy(&rid, static_cast<const BYTE*>(sid) + sizeof kSidPrefix, sizeof rid);
    // With three names known, RIDs 1000 to 1002 give a name, while 999 and 1003 give an empty
    // string.
    return rid >= kFirstRid && rid - kFirstRid < m_vecSidNames.size() ? m_vecSidNames[rid - kFirstRid] : std::wstring();
}

// Walks the accounts that hold rights on the handle's computer and returns the SIDs of those
// holding the wanted one. Both outputs are cleared first, so on a failure there is nothing to
// free.
NTSTATUS Network::LsaEnumerateAccountsWithUserRight(LSA_HANDLE policy, PLSA_UNICODE_STRING right, PVOID* buffer,
                                                    PULONG count) {
    *buffer = nullptr;
    *count = 0;
    const std::wstring wanted = right ? Text(*right) : std::wstring();
    if (DWORD e = Enter("LsaEnumerateAccountsWithUserRight", Utf8(wanted.c_str()))) return AsStatus(e);
    auto it = m_mapLsaPolicies.find(policy);
    if (it == m_mapLsaPolicies.end()) return kInvalidHandle;
    const ACCESS_MASK needed = POLICY_LOOKUP_NAMES | POLICY_VIEW_LOCAL_INFORMATION;
    // Both rights are required, hence the comparison with `needed`; a test for not zero would
    // accept either one alone.
    if ((it->second->access & needed) != needed) return kAccessDenied;
    struct Block {
        std::vector<LSA_ENUMERATION_INFORMATION> entries;
        std::vector<std::vector<BYTE>> sids;
    };
    auto block = std::make_shared<Block>();
    for (const auto& [account, held] : it->second->computer->rights) {
        // SidOf registers the account if need be, so the SID handed out can be turned back into
        // its name by LsaLookupSids.
        if (held.count(wanted)) block->sids.push_back(SidOf(account));
    }
    // No holder is reported as a status of its own, with a null buffer and a count of 0, not as
    // success with an empty list.
    if (block->sids.empty()) return kNoMoreEntries;
    // A second pass, made once `sids` has stopped growing, so the pointers are taken from vectors
    // in their final place.
    for (auto& sid : block->sids) block->entries.push_back({sid.data()});
    *count = static_cast<ULONG>(block->entries.size());
    *buffer = KeepLsa(block, block->entries.data());
    return 0;
}

// Answers with one name per SID in the same order, unknown ones included. From the point where the
// rights are checked both buffers are handed out, even with kNoneMapped, so the caller has to free
// them on that status too.
NTSTATUS Network::LsaLookupSids(LSA_HANDLE policy, ULONG count, PSID* sids, PLSA_REFERENCED_DOMAIN_LIST* domains,
                                PLSA_TRANSLATED_NAME* names) {
    *domains = nullptr;
    *names = nullptr;
    if (DWORD e = Enter("LsaLookupSids", std::to_string(count))) return AsStatus(e);
    auto it = m_mapLsaPolicies.find(policy);
    if (it == m_mapLsaPolicies.end()) return kInvalidHandle;
    if (!(it->second->access & POLICY_LOOKUP_NAMES)) return kAccessDenied;
    Computer& c = *it->second->computer;
    auto domainBlock = std::make_shared<DomainBlock>();
    struct NameBlock {
        std::vector<LSA_TRANSLATED_NAME> names;
        std::vector<std::wstring> texts;
    };
    auto nameBlock = std::make_shared<NameBlock>();
    // Needed for correctness, not speed: each n.Name points into an element of `texts`, and growth
    // beyond the reserved space would move the strings away from under those views.
    nameBlock->texts.reserve(count);
    ULONG mapped = 0;
    for (ULONG i = 0; i < count; ++i) {
        std::wstring account = AccountOf(sids[i]);
        size_t slash = account.find(L'\\');
        LSA_TRANSLATED_NAME n{};
        // These values stand for a SID without a known account: unknown use, no domain and an
        // empty name.
        n.Use = SidTypeUnknown;
        n.DomainIndex = -1;
        nameBlock->texts.push_back(slash == std::wstring::npos ? account : account.substr(slash + 1));
        if (!account.empty()) {
            ++mapped;
            std::wstring name = nameBlock->texts.back();
            bool local = false, global = false;
            for (const Group& g : c.localGroups) local = local || SameNoCase(g.name, name.c_str());
            for (const Group& g : c.globalGroups) global = global || SameNoCase(g.name, name.c_str());
            // A local group wins over a global one of the same name, and any other known account
            // counts as a user without being looked up among the users. The groups are compared by
            // the name without its domain.
            n.Use = local ? SidTypeAlias : global ? SidTypeGroup : SidTypeUser;
            n.DomainIndex = domainBlock->IndexOf(slash == std::wstring::npos ? std::wstring() : account.substr(0, slash));
        }
        // The view is taken of the element in `texts`, which lives as long as the block.
        n.Name = View(nameBlock->texts.back());
        nameBlock->names.push_back(n);
    }
    domainBlock->Seal();
    *domains = static_cast<PLSA_REFERENCED_DOMAIN_LIST>(KeepLsa(domainBlock, &domainBlock->list));
    *names = static_cast<PLSA_TRANSLATED_NAME>(KeepLsa(nameBlock, nameBlock->names.data()));
    // For three SIDs, none found gives kNoneMapped, two found gives kSomeNotMapped and three found
    // gives 0. A count of 0 gives kNoneMapped as well.
    return mapped == 0 ? kNoneMapped : mapped < count ? kSomeNotMapped : 0;
}

// Resolves each name against the computer's users and groups, then against the accounts that
// merely hold rights. The flags go into the detail text and have no other effect. As in
// LsaLookupSids, both buffers are handed out even when no name was found.
NTSTATUS Network::LsaLookupNames2(LSA_HANDLE policy, ULONG flags, ULONG count, PLSA_UNICODE_STRING names,
                                  PLSA_REFERENCED_DOMAIN_LIST* domains, PLSA_TRANSLATED_SID2* sids) {
    *domains = nullptr;
    *sids = nullptr;
    std::string detail = std::to_string(flags);
    for (ULONG i = 0; i < count; ++i) detail += " " + Utf8(Text(names[i]).c_str());
    if (DWORD e = Enter("LsaLookupNames2", detail)) return AsStatus(e);
    auto it = m_mapLsaPolicies.find(policy);
    if (it == m_mapLsaPolicies.end()) return kInvalidHandle;
    if (!(it->second->access & POLICY_LOOKUP_NAMES)) return kAccessDenied;
    Computer& c = *it->second->computer;
    auto domainBlock = std::make_shared<DomainBlock>();
    struct SidBlock {
        std::vector<LSA_TRANSLATED_SID2> sids;
        std::vector<std::vector<BYTE>> bytes;
    };
    auto sidBlock = std::make_shared<SidBlock>();
    sidBlock->bytes.reserve(count);
    ULONG mapped = 0;
    // The computer's accounts belong to its account domain: on a domain controller, the domain's.
    const std::wstring computer = AccountDomainOf(c);
    for (ULONG i = 0; i < count; ++i) {
        std::wstring name = Text(names[i]);
        size_t slash = name.find(L'\\');
        // SALES\bob splits into SALES and bob, while a plain bob has an empty domain, which the
        // test below accepts as this computer's.
        std::wstring domain = slash == std::wstring::npos ? std::wstring() : name.substr(0, slash);
        std::wstring account = slash == std::wstring::npos ? name : name.substr(slash + 1);
        SID_NAME_USE use = SidTypeUnknown;
        if (domain.empty() || SameNoCase(domain, computer.c_str()) || SameNoCase(domain, c.name) ||
            SameNoCase(domain, L"BUILTIN")) {
            // None of the three loops stops at a match, so a later one overrides: a name that is
            // both a user and a local group ends as an alias in BUILTIN. Each match also replaces
            // the caller's spelling by the stored one, and BUILTIN\bob for a user bob moves to the
            // computer's account domain.
            for (const User& u : c.users) {
                if (SameNoCase(u.name, account.c_str())) use = SidTypeUser, account = u.name, domain = computer;
            }
            for (const Group& g : c.globalGroups) {
                if (SameNoCase(g.name, account.c_str())) use = SidTypeGroup, account = g.name, domain = computer;
            }
            for (const Group& g : c.localGroups) {
                if (SameNoCase(g.name, account.c_str())) use = SidTypeAlias, account = g.name, domain = L"BUILTIN";
            }
        }
        // A fallback for accounts of other domains, which the lists above do not hold. The whole
        // name as given is compared, domain included, and such an account is reported as a user.
        for (const auto& entry : c.rights) {
            if (SameNoCase(entry.first, name.c_str()) && use == SidTypeUnknown) {
                use = SidTypeUser;
                domain = domain.empty() ? computer : domain;
            }
        }
        LSA_TRANSLATED_SID2 t{};
        t.Use = use;
        t.DomainIndex = -1;
        // An unknown name gets an empty element too, so `bytes` stays in step with `sids`; its Sid
        // pointer stays null.
        sidBlock->bytes.emplace_back();
        if (use != SidTypeUnknown) {
            ++mapped;
            // The SID is registered under the full DOMAIN\name form, which LsaLookupSids later
            // splits at the backslash.
            sidBlock->bytes.back() = SidOf(domain + L"\\" + account);
            t.Sid = sidBlock->bytes.back().data();
            t.DomainIndex = domainBlock->IndexOf(domain);
        }
        sidBlock->sids.push_back(t);
    }
    domainBlock->Seal();
    *domains = static_cast<PLSA_REFERENCED_DOMAIN_LIST>(KeepLsa(domainBlock, &domainBlock->list));
    *sids = static_cast<PLSA_TRANSLATED_SID2>(KeepLsa(sidBlock, sidBlock->sids.data()));
    return mapped == 0 ? kNoneMapped : mapped < count ? kSomeNotMapped : 0;
}

// The SID is turned into a name before Enter, so the detail text names the account. An unknown SID
// is refused only after the handle and its rights have been checked.
NTSTATUS Network::LsaAddAccountRights(LSA_HANDLE policy, PSID account, PLSA_UNICODE_STRING rights, ULONG count) {
    const std::wstring who = AccountOf(account);
    std::string detail = Utf8(who.c_str());
    for (ULONG i = 0; i < count; ++i) detail += " " + Utf8(Text(rights[i]).c_str());
    if (DWORD e = Enter("LsaAddAccountRights", detail)) return AsStatus(e);
    auto it = m_mapLsaPolicies.find(policy);
    if (it == m_mapLsaPolicies.end()) return kInvalidHandle;
    const ACCESS_MASK needed = POLICY_LOOKUP_NAMES | POLICY_CREATE_ACCOUNT;
    if ((it->second->access & needed) != needed) return kAccessDenied;
    if (who.empty()) return kInvalidParameter;
    // All names are checked before the first is stored, so a list of SeDebugPrivilege and Foo
    // fails without adding either. The test is for the prefix Se, case included, so logon rights
    // pass as well as the privileges of the table below.
    for (ULONG i = 0; i < count; ++i) {
        if (Text(rights[i]).rfind(L"Se", 0) != 0) return kNoSuchPrivilege;
    }
    // Indexing creates the account's entry on its first right; with a count of 0 no entry comes
    // into being.
    for (ULONG i = 0; i < count; ++i) it->second->computer->rights[who].insert(Text(rights[i]));
    return 0;
}

// Undoes LsaAddAccountRights, but asks only for the right to look up names. The list is read for
// the detail text even when `all` is set, so `count` must be right in that case too.
NTSTATUS Network::LsaRemoveAccountRights(LSA_HANDLE policy, PSID account, BOOLEAN all, PLSA_UNICODE_STRING rights,
                                         ULONG count) {
    const std::wstring who = AccountOf(account);
    std::string detail = Utf8(who.c_str()) + (all ? " all" : "");
    for (ULONG i = 0; i < count; ++i) detail += " " + Utf8(Text(rights[i]).c_str());
    if (DWORD e = Enter("LsaRemoveAccountRights", detail)) return AsStatus(e);
    auto it = m_mapLsaPolicies.find(policy);
    if (it == m_mapLsaPolicies.end()) return kInvalidHandle;
    if (!(it->second->access & POLICY_LOOKUP_NAMES)) return kAccessDenied;
    if (who.empty()) return kInvalidParameter;
    auto held = it->second->computer->rights.find(who);
    // An account that holds no rights is a success, so removing twice does no harm.
    if (held == it->second->computer->rights.end()) return 0;
    if (all) held->second.clear();
    for (ULONG i = 0; i < count; ++i) held->second.erase(Text(rights[i]));
    // An account without rights must not keep an entry, because LsaLookupNames2 resolves names
    // through the keys of this map. The erase ends the life of `held`.
    if (held->second.empty()) it->second->computer->rights.erase(held);
    return 0;
}

}  // namespace sim

namespace sim {

namespace {

// The privileges of Windows with their display names, by the version that brought them.
struct Privilege {
    const char* name;
    const char* display;
    // The first version that knows the privilege, compared with the computer's version in
    // LookupPrivilegeDisplayNameW.
    DWORD major, minor;
};
// The order carries no meaning, but a name should appear once: the lookup does not stop at a
// match, so the last one known to the computer would win.
constexpr Privilege kPrivileges[] = {
    {"SeCreateTokenPrivilege", "Create a token object", 4, 0},
    {"SeAssignPrimaryTokenPrivilege", "Replace a process level token", 4, 0},
    {"SeLockMemoryPrivilege", "Lock pages in memory", 4, 0},
    {"SeIncreaseQuotaPrivilege", "Adjust memory quotas for a process", 4, 0},
    {"SeMachineAccountPrivilege", "Add workstations to domain", 4, 0},
    {"SeTcbPrivilege", "Act as part of the operating system", 4, 0},
    {"SeSecurityPrivilege", "Manage auditing and security log", 4, 0},
    {"SeTakeOwnershipPrivilege", "Take ownership of files or other objects", 4, 0},
    {"SeLoadDriverPrivilege", "Load and unload device drivers", 4, 0},
    {"SeSystemProfilePrivilege", "Profile system performance", 4, 0},
    {"SeSystemtimePrivilege", "Change the system time", 4, 0},
    {"SeProfileSingleProcessPrivilege", "Profile single process", 4, 0},
    {"SeIncreaseBasePriorityPrivilege", "Increase scheduling priority", 4, 0},
    {"SeCreatePagefilePrivilege", "Create a pagefile", 4, 0},
    {"SeCreatePermanentPrivilege", "Create permanent shared objects", 4, 0},
    {"SeBackupPrivilege", "Back up files and directories", 4, 0},
    {"SeRestorePrivilege", "Restore files and directories", 4, 0},
    {"SeShutdownPrivilege", "Shut down the system", 4, 0},
    {"SeDebugPrivilege", "Debug programs", 4, 0},
    {"SeAuditPrivilege", "Generate security audits", 4, 0},
    {"SeSystemEnvironmentPrivilege", "Modify firmware environment values", 4, 0},
    {"SeChangeNotifyPrivilege", "Bypass traverse checking", 4, 0},
    {"SeRemoteShutdownPrivilege", "Force shutdown from a remote system", 4, 0},
    {"SeUndockPrivilege", "Remove computer from docking station", 5, 0},
    {"SeSyncAgentPrivilege", "Synchronize directory service data", 5, 0},
    {"SeEnableDelegationPrivilege", "Enable computer and user accounts to be trusted for delegation", 5, 0},
    {"SeManageVolumePrivilege", "Perform volume maintenance tasks", 5, 1},
    {"SeImpersonatePrivilege", "Impersonate a client after authentication", 5, 1},
    {"SeCreateGlobalPrivilege", "Create global objects", 5, 1},
    {"SeTrustedCredManAccessPrivilege", "Access Credential Manager as a trusted caller", 6, 0},
    {"SeRelabelPrivilege", "Modify an object label", 6, 0},
    {"SeIncreaseWorkingSetPrivilege", "Increase a process working set", 6, 0},
    {"SeTimeZonePrivilege", "Change the time zone", 6, 0},
    {"SeCreateSymbolicLinkPrivilege", "Create symbolic links", 6, 0},
    {"SeDelegateSessionUserImpersonatePrivilege", "Obtain an impersonation token for another user in the same session",
     10, 0},
};

}  // namespace

// Finds the privilege among those the computer's version knows and copies its display name into
// the caller's buffer. The result is just TRUE or FALSE; the reason for a failure after Enter goes
// into m_nLastError.
BOOL Network::LookupPrivilegeDisplayNameW(LPCWSTR system, LPCWSTR name, LPWSTR display, LPDWORD length,
                                          LPDWORD language) {
    const std::wstring wanted = name ? name : L"";
    if (DWORD e = Enter("LookupPrivilegeDisplayNameW", (system ? Utf8(system) : std::string("(local)")) + " " + Utf8(wanted))) {
        return (void)e, FALSE;
    }
    Computer* c = Target(system);
    if (!c) {
        m_nLastError = m_bRefused ? ERROR_ACCESS_DENIED : RPC_S_SERVER_UNAVAILABLE;
        return FALSE;
    }
    // Logon rights are no privileges: they have no display name.
    const Privilege* found = nullptr;
    for (const Privilege& p : kPrivileges) {
        // The minor number matters only when the major ones are equal: a 5.1 computer knows the
        // entries for 4.0, 5.0 and 5.1, and a 6.0 computer knows those for 5.1 although 0 is less
        // than 1.
        bool known = c->major > p.major || (c->major == p.major && c->minor >= p.minor);
        if (known && SameNoCase(wanted, FromUtf8(p.name))) found = &p;
    }
    if (!found) {
        m_nLastError = ERROR_NO_SUCH_PRIVILEGE;
        return FALSE;
    }
    // A computer can carry its own wording, which then replaces the table's. The table still
    // decides whether the privilege exists at all.
    auto own = c->privilegeNames.find(found->name);
    const std::wstring text = FromUtf8(own != c->privilegeNames.end() ? own->second : found->display);
    const DWORD needed = static_cast<DWORD>(text.size());
    // `needed` leaves out the terminator, so an equal length is still too small. Debug programs
    // has 14 characters: a length of 14 fails and reports 14, and 15 is the least that works. A
    // caller must add one to the reported length.
    if (*length <= needed) {
        *length = needed;
        m_nLastError = ERROR_INSUFFICIENT_BUFFER;
        return FALSE;
    }
    std::wmemcpy(display, text.c_str(), text.size() + 1);
    *length = needed;
    if (language) *language = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    return TRUE;
}

}  // namespace sim
