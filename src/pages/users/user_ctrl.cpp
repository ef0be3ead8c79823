/*
 * Shows a read of groups and members as a tree with one root, a node for each group below it and
 * the group's members below that. The background load and the direct one both hand their UserRead
 * to Fill, which replaces the whole tree and keeps the outcome for the host. Nodes carry a record
 * with the machine's own name for the item, so that the text on show can differ from it. The input
 * handlers open a refresh menu or pass Delete on as a command.
 */
#include "pages/users/user_ctrl.h"

#include "framework/keyboard.h"
#include "framework/strings.h"
#include "seam/platform.h"
#include "pages/context_menu.h"
#include "res/resource.h"

#include <memory>
#include <vector>

namespace {

enum Image { kMemberImage = 6, kLocalGroupImage = 7, kGlobalGroupImage = 8, kRootImage = 9, kUnknownImage = 10 };

}  // namespace

bool CUserCtrl::Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id) {
    return fw::Window::Create(className, "", style, rect, parent, id);
}

// TVI_SORT orders siblings by their text, so the order in which the machine listed them is lost
// here. Ownership of the record moves to the tree.
HTREEITEM CUserCtrl::InsertNode(const std::wstring& text, int image, HTREEITEM parent, CUserNode::Kind kind,
                                const std::wstring& name, const std::wstring& domain) {
    auto record = std::make_unique<CUserNode>();
    record->m_nKind = kind;
    record->m_strName = name;
    record->m_strDomain = domain;
    return InsertRecord(text, image, parent, TVI_SORT, std::move(record));
}

void CUserCtrl::StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded) {
    // The server name is captured by value because the read runs after this call has returned. The
    // second lambda uses `this`, so m_load must drop its work before the control goes.
    m_load.Start([server = machine.Server()] { return ReadUsers(server, kMaxGroups); },
                 [this](UserRead read) { Fill(std::move(read)); }, std::move(loaded));
}

void CUserCtrl::LoadForMachine(const netapi::Machine& machine) { Fill(ReadUsers(machine.Server(), kMaxGroups)); }

void CUserCtrl::Fill(UserRead read) {
    DeleteAll();
    HTREEITEM root = InsertNode(L"Users", kRootImage, TVI_ROOT, CUserNode::kRoot, std::wstring());
    for (const UserGroupRow& group : read.m_vecGroups) {
        HTREEITEM item = group.m_bLocal ? InsertLocalGroup(group, root) : InsertGlobalGroup(group, root);
        for (const UserMemberRow& member : group.m_vecMembers) {
            if (group.m_bLocal) InsertLocalMember(member, item);
            else InsertNode(member.m_strName, kMemberImage, item, CUserNode::kMember, member.m_strName);
        }
    }
    // Kept even when the tree is emptied below, since the host reads it to explain an empty page.
    m_outcome = read.m_outcome;
    // No groups: the page is empty, and the host says why where the read failed.
    if (read.m_nGroups == 0) DeleteAll();
    else Expand(root);
}

HTREEITEM CUserCtrl::InsertGlobalGroup(const UserGroupRow& group, HTREEITEM root) {
    const std::wstring& name = group.m_strName;
    // A group called "None", in any letter case, is shown as "Local Accounts" with the local group
    // picture. Its record stays a global group with the original name, which the network calls
    // need.
    bool none = fw::EqualsNoCase(name, std::wstring(L"None"));
    return InsertNode(none ? L"Local Accounts" : name, none ? kLocalGroupImage : kGlobalGroupImage, root,
                      CUserNode::kGlobalGroup, name);
}

HTREEITEM CUserCtrl::InsertLocalGroup(const UserGroupRow& group, HTREEITEM root) {
    return InsertNode(group.m_strName, kLocalGroupImage, root, CUserNode::kLocalGroup, group.m_strName);
}

void CUserCtrl::InsertLocalMember(const UserMemberRow& member, HTREEITEM item) {
    const std::wstring& text = member.m_strName;
    // "DOMAIN\name": names hold no backslash, so the first one ends the domain.
    size_t slash = text.find(L'\\');
    // "SALES\ann" gives the domain "SALES" and the name "ann"; "Everyone" has no backslash and
    // gives an empty domain and the name "Everyone".
    std::wstring domain = slash == std::wstring::npos ? std::wstring() : text.substr(0, slash);
    std::wstring name = slash == std::wstring::npos ? text : text.substr(slash + 1);
    switch (member.m_dwSidUsage) {
    case SidTypeUnknown: InsertNode(L"Account Unknown", kUnknownImage, item, CUserNode::kUnknownMember, name, domain); break;
    case SidTypeDeletedAccount:
        InsertNode(text + L"(Deleted account)", kMemberImage, item, CUserNode::kDeletedMember, name, domain);
        break;
    default: InsertNode(text, kMemberImage, item, CUserNode::kMember, name, domain); break;
    }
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
    // The tree is a child window, so the command goes to its top-level window.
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
