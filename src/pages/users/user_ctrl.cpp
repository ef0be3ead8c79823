#include "pages/users/user_ctrl.h"

#include "framework/keyboard.h"
#include "framework/strings.h"
#include "pages/context_menu.h"
#include "netapi/netapi.h"
#include "res/resource.h"

#include <memory>
#include <vector>

namespace {

enum Image { kMemberImage = 6, kLocalGroupImage = 7, kGlobalGroupImage = 8, kRootImage = 9, kUnknownImage = 10 };

constexpr DWORD kMemberBytes = 65536;

// The group names of one pass, collected before any node is built: at most kMaxGroups, each
// whole, as the machine gave it.
class NameTable {
public:
    bool Full() const { return m_vecNames.size() == static_cast<size_t>(CUserCtrl::kMaxGroups); }
    void Add(const wchar_t* name) {
        if (!Full()) m_vecNames.push_back(netapi::Text(name));
    }
    int Count() const { return static_cast<int>(m_vecNames.size()); }
    const std::wstring& operator[](int i) const { return m_vecNames[static_cast<size_t>(i)]; }

private:
    std::vector<std::wstring> m_vecNames;
};

}  // namespace

bool CUserCtrl::Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id) {
    return fw::Window::Create(className, "", style, rect, parent, id);
}

HTREEITEM CUserCtrl::InsertNode(const std::wstring& text, int image, HTREEITEM parent, CUserNode::Kind kind,
                                const std::wstring& name, const std::wstring& domain) {
    auto record = std::make_unique<CUserNode>();
    record->m_nKind = kind;
    record->m_strName = name;
    record->m_strDomain = domain;
    return InsertRecord(text, image, parent, TVI_SORT, std::move(record));
}

void CUserCtrl::LoadForMachine(const netapi::Machine& machine) {
    DeleteAll();
    HTREEITEM root = InsertNode(L"Users", kRootImage, TVI_ROOT, CUserNode::kRoot, std::wstring());
    int groups = InsertGlobalGroups(machine.Server().c_str(), root);
    groups += InsertLocalGroups(machine.Server().c_str(), root);
    if (groups == 0) {
        DeleteAll();
        sys().MessageBeep(MB_OK);
    } else {
        Expand(root);
    }
}

int CUserCtrl::InsertGlobalGroups(LPCWSTR machine, HTREEITEM root) {
    NameTable table;
    DWORD running = 0;
    for (;;) {
        fw::NetBuffer<NET_DISPLAY_GROUP> buffer;
        DWORD returned = 0;
        NET_API_STATUS status =
            sys().NetQueryDisplayInformation(machine, 3, running, 10, 10000, &returned, buffer.put_void());
        if (!netapi::Delivered(status) || !buffer || returned == 0) break;
        DWORD fits = netapi::TrustedCount(buffer, returned);
        for (DWORD i = 0; i < fits && !table.Full(); ++i) table.Add(buffer.get()[i].grpi3_name);
        running += returned;
        if (running > static_cast<DWORD>(kMaxGroups)) {
            running = kMaxGroups;
            break;
        }
    }
    for (int i = 0; i < table.Count(); ++i) {
        const std::wstring& name = table[i];
        bool none = fw::EqualsNoCase(name, std::wstring(L"None"));
        HTREEITEM item = InsertNode(none ? L"Local Accounts" : name, none ? kLocalGroupImage : kGlobalGroupImage, root,
                                    CUserNode::kGlobalGroup, name);
        InsertGlobalGroupMembers(machine, name.c_str(), item);
    }
    return static_cast<int>(running);
}

bool CUserCtrl::InsertGlobalGroupMembers(LPCWSTR machine, LPCWSTR group, HTREEITEM item) {
    fw::NetBuffer<GROUP_USERS_INFO_1> buffer;
    DWORD read = 0, total = 0;
    if (!netapi::Succeeded(sys().NetGroupGetUsers(machine, group, 1, buffer.put(), kMemberBytes, &read, &total, nullptr))) {
        return false;
    }
    DWORD fits = netapi::WithinCeiling(netapi::TrustedCount(buffer, read));
    for (DWORD i = 0; i < fits; ++i) {
        const std::wstring name = netapi::Text(buffer.get()[i].grui1_name);
        InsertNode(name, kMemberImage, item, CUserNode::kMember, name);
    }
    return true;
}

int CUserCtrl::InsertLocalGroups(LPCWSTR machine, HTREEITEM root) {
    NameTable table;
    DWORD running = netapi::EnumerateBatches<LOCALGROUP_INFO_0, DWORD_PTR>(
        [&](fw::NetBuffer<LOCALGROUP_INFO_0>& buffer, DWORD& read, DWORD& total, DWORD_PTR& resume) {
            return sys().NetLocalGroupEnum(machine, 0, buffer.put(), 512, &read, &total, &resume);
        },
        [&](const LOCALGROUP_INFO_0* entries, DWORD count) {
            for (DWORD i = 0; i < count && !table.Full(); ++i) table.Add(entries[i].lgrpi0_name);
        },
        kMaxGroups);
    if (running > static_cast<DWORD>(kMaxGroups)) running = kMaxGroups;
    for (int i = 0; i < table.Count(); ++i) {
        HTREEITEM item = InsertNode(table[i], kLocalGroupImage, root, CUserNode::kLocalGroup, table[i]);
        InsertLocalGroupMembers(machine, table[i].c_str(), item);
    }
    return static_cast<int>(running);
}

bool CUserCtrl::InsertLocalGroupMembers(LPCWSTR machine, LPCWSTR group, HTREEITEM item) {
    fw::NetBuffer<LOCALGROUP_MEMBERS_INFO_2> buffer;
    DWORD read = 0, total = 0;
    DWORD_PTR resume = 0;
    if (!netapi::Succeeded(
            sys().NetLocalGroupGetMembers(machine, group, 2, buffer.put(), kMemberBytes, &read, &total, &resume))) {
        return false;
    }
    DWORD fits = netapi::WithinCeiling(netapi::TrustedCount(buffer, read));
    for (DWORD i = 0; i < fits; ++i) {
        const LOCALGROUP_MEMBERS_INFO_2& member = buffer.get()[i];
        const std::wstring text = netapi::Text(member.lgrmi2_domainandname);
        // "DOMAIN\name": names hold no backslash, so the first one ends the domain.
        size_t slash = text.find(L'\\');
        std::wstring domain = slash == std::wstring::npos ? std::wstring() : text.substr(0, slash);
        std::wstring name = slash == std::wstring::npos ? text : text.substr(slash + 1);
        switch (member.lgrmi2_sidusage) {
        case SidTypeUnknown:
            InsertNode(L"Account Unknown", kUnknownImage, item, CUserNode::kUnknownMember, name, domain);
            break;
        case SidTypeDeletedAccount:
            InsertNode(text + L"(Deleted account)", kMemberImage, item, CUserNode::kDeletedMember, name, domain);
            break;
        default: InsertNode(text, kMemberImage, item, CUserNode::kMember, name, domain); break;
        }
    }
    return true;
}

LRESULT CUserCtrl::OnRClick(const NMHDR&) {
    ShowTreeRefreshMenu(m_ctxPage.owner.Handle(), *this, "Refresh Users\tCtrl+F5");
    return 0;
}

// The page has no node menu: the keyboard opens the refresh item at the selected node.
void CUserCtrl::OnContextKey() {
    ShowRefreshMenu(m_ctxPage.owner.Handle(), KeyboardMenuPoint(*this, Selection()), "Refresh Users\tCtrl+F5");
}

// The Delete key asks to delete the selected user or group, as the Delete command does.
LRESULT CUserCtrl::OnKeyDown(const NMTVKEYDOWN& key) {
    if (key.wVKey == VK_DELETE) fw::SendCommand(::GetAncestor(Handle(), GA_ROOT), ID_USER_DELETE);
    return 0;
}

fw::HandlerTable<CUserCtrl> CUserCtrl::Handlers() {
    static constexpr fw::Handler<CUserCtrl> rows[] = {
        fw::OnNotify<NM_RCLICK, &CUserCtrl::OnRClick>(),
        fw::OnNotify<TVN_KEYDOWN, &CUserCtrl::OnKeyDown>(),
        fw::OnKeyboardContextMenu<&CUserCtrl::OnContextKey>(),
    };
    return rows;
}
