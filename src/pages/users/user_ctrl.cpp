#include "pages/users/user_ctrl.h"

#include "framework/keyboard.h"
#include "pages/context_menu.h"
#include "platform/netapi.h"
#include "res/resource.h"

#include <cwchar>
#include <memory>

namespace {

enum Image { kMemberImage = 6, kLocalGroupImage = 7, kGlobalGroupImage = 8, kRootImage = 9, kUnknownImage = 10 };

constexpr DWORD kMemberBytes = 65536;
constexpr int kNarrowName = CUserCtrl::kNameLength;
constexpr int kNarrowMember = 512;

// The group names of one pass, collected before any node is built.
class NameTable {
public:
    bool Full() const { return m_nCount == CUserCtrl::kMaxGroups; }
    void Add(const wchar_t* name) {
        if (Full()) return;
        wchar_t* slot = m_vecNames[m_nCount++];
        slot[0] = L'\0';
        if (name) std::wcsncat(slot, name, CUserCtrl::kNameLength - 1);
    }
    int Count() const { return m_nCount; }
    const wchar_t* operator[](int i) const { return m_vecNames[i]; }

private:
    wchar_t m_vecNames[CUserCtrl::kMaxGroups][CUserCtrl::kNameLength];
    int m_nCount = 0;
};

}  // namespace

bool CUserCtrl::Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id) {
    return fw::Window::Create(className, "", style, rect, parent, id);
}

void CUserCtrl::LoadForMachine(const std::string& machine) {
    DeleteAll();
    netapi::WideName<> server(machine);
    HTREEITEM root = Insert("Users", kRootImage, TVI_ROOT, TVI_SORT);
    int groups = InsertGlobalGroups(server.c_str(), root);
    groups += InsertLocalGroups(server.c_str(), root);
    if (groups == 0) {
        DeleteAll();
        sys().MessageBeep(MB_OK);
    } else {
        Expand(root);
    }
}

int CUserCtrl::InsertGlobalGroups(LPCWSTR machine, HTREEITEM root) {
    auto table = std::make_unique<NameTable>();
    DWORD running = 0;
    for (;;) {
        fw::NetBuffer<NET_DISPLAY_GROUP> buffer;
        DWORD returned = 0;
        NET_API_STATUS status =
            sys().NetQueryDisplayInformation(machine, 3, running, 10, 10000, &returned, buffer.put_void());
        if (!netapi::Delivered(status) || !buffer || returned == 0) break;
        DWORD fits = netapi::TrustedCount(buffer, returned);
        for (DWORD i = 0; i < fits && !table->Full(); ++i) table->Add(buffer.get()[i].grpi3_name);
        running += returned;
        if (running > static_cast<DWORD>(kMaxGroups)) {
            running = kMaxGroups;
            break;
        }
    }
    for (int i = 0; i < table->Count(); ++i) {
        std::string name = netapi::Narrow((*table)[i], kNarrowName);
        bool none = fw::EqualsNoCase(name, "None");
        HTREEITEM item = Insert(none ? "Local Accounts" : name, none ? kLocalGroupImage : kGlobalGroupImage, root, TVI_SORT);
        InsertGlobalGroupMembers(machine, (*table)[i], item);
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
        Insert(netapi::Narrow(buffer.get()[i].grui1_name, kNarrowMember), kMemberImage, item, TVI_SORT);
    }
    return true;
}

int CUserCtrl::InsertLocalGroups(LPCWSTR machine, HTREEITEM root) {
    auto table = std::make_unique<NameTable>();
    DWORD running = netapi::EnumerateBatches<LOCALGROUP_INFO_0, DWORD_PTR>(
        [&](fw::NetBuffer<LOCALGROUP_INFO_0>& buffer, DWORD& read, DWORD& total, DWORD_PTR& resume) {
            return sys().NetLocalGroupEnum(machine, 0, buffer.put(), 512, &read, &total, &resume);
        },
        [&](const LOCALGROUP_INFO_0* entries, DWORD count) {
            for (DWORD i = 0; i < count && !table->Full(); ++i) table->Add(entries[i].lgrpi0_name);
        },
        kMaxGroups);
    if (running > static_cast<DWORD>(kMaxGroups)) running = kMaxGroups;
    for (int i = 0; i < table->Count(); ++i) {
        HTREEITEM item = Insert(netapi::Narrow((*table)[i], kNarrowName), kLocalGroupImage, root, TVI_SORT);
        InsertLocalGroupMembers(machine, (*table)[i], item);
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
        std::string name = netapi::Narrow(member.lgrmi2_domainandname, kNarrowMember);
        switch (member.lgrmi2_sidusage) {
        case SidTypeUnknown: Insert("Account Unknown", kUnknownImage, item, TVI_SORT); break;
        case SidTypeDeletedAccount: Insert(name + "(Deleted account)", kMemberImage, item, TVI_SORT); break;
        default: Insert(name, kMemberImage, item, TVI_SORT); break;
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
