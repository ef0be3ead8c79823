#include "pages/users/user_target.h"

#include "framework/strings.h"
#include "platform/machine_name.h"

int NodeImage(const CUserCtrl& page, HTREEITEM item) {
    TVITEMW tvi{};
    tvi.mask = TVIF_IMAGE;
    tvi.hItem = item;
    page.Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
    return tvi.iImage;
}

CUserTarget::Kind GroupNodeKind(const CUserCtrl& tree, HTREEITEM item, std::wstring& name) {
    const CUserNode* node = tree.Node(item);
    name = node ? node->m_strName : std::wstring();
    if (!node) return CUserTarget::kNone;
    // The machine's global group "None" is shown as "Local Accounts": the record keeps its name.
    if (node->m_nKind == CUserNode::kGlobalGroup) return CUserTarget::kGlobalGroup;
    return node->m_nKind == CUserNode::kLocalGroup ? CUserTarget::kLocalGroup : CUserTarget::kNone;
}

namespace {

// The account name of a local group's member of this machine; empty for another domain's.
std::wstring OwnAccount(const CUserNode& member, const std::wstring& computer) {
    if (member.m_strDomain.empty()) return member.m_strName;
    return fw::EqualsNoCase(member.m_strDomain, computer) ? member.m_strName : std::wstring();
}

// "DOMAIN\name" of a local group's member, as the machine gave it.
std::wstring QualifiedName(const CUserNode& member) {
    return member.m_strDomain.empty() ? member.m_strName : member.m_strDomain + L"\\" + member.m_strName;
}

HTREEITEM ChildWithText(const fw::TreeCtrl& tree, HTREEITEM parent, const std::wstring& text) {
    for (HTREEITEM item = tree.Child(parent); item; item = tree.Sibling(item)) {
        if (tree.TextEquals(item, text)) return item;
    }
    return nullptr;
}

}  // namespace

std::wstring ComputerOf(const std::wstring& machine) {
    std::wstring name = netapi::ComputerName(machine);
    return name.empty() ? netapi::LocalComputerName() : name;
}

CUserTarget SelectedTarget(const CUserCtrl& page, const std::wstring& computer) {
    CUserTarget target;
    HTREEITEM item = page.Selection();
    HTREEITEM root = page.Root();
    if (!item || item == root) return target;
    HTREEITEM parent = page.Parent(item);
    if (parent == root) {
        target.m_strGroup = page.Text(item);
        target.m_nGroupKind = GroupNodeKind(page, item, target.m_strGroupName);
        target.m_nKind = target.m_nGroupKind;
        target.m_strName = target.m_strGroupName;
        return target;
    }
    if (!parent || page.Parent(parent) != root) return target;
    target.m_strGroup = page.Text(parent);
    target.m_nGroupKind = GroupNodeKind(page, parent, target.m_strGroupName);
    const CUserNode* member = page.Node(item);
    if (!member || member->m_nKind != CUserNode::kMember) return target;
    if (target.m_nGroupKind == CUserTarget::kGlobalGroup) {
        target.m_nKind = CUserTarget::kUser;
        target.m_strName = member->m_strName;
        return target;
    }
    std::wstring account = OwnAccount(*member, computer);
    if (account.empty()) return target;
    target.m_nKind = CUserTarget::kUser;
    target.m_strName = account;
    return target;
}

std::vector<std::wstring> MembersOnPage(const CUserCtrl& page, const std::wstring& group, const std::wstring& computer) {
    std::vector<std::wstring> members;
    HTREEITEM node = ChildWithText(page, page.Root(), group);
    if (!node) return members;
    std::wstring name;
    const bool local = GroupNodeKind(page, node, name) == CUserTarget::kLocalGroup;
    for (HTREEITEM item = page.Child(node); item; item = page.Sibling(item)) {
        const CUserNode* member = page.Node(item);
        if (!member || member->m_nKind != CUserNode::kMember) continue;
        if (!local) {
            members.push_back(member->m_strName);
        } else {
            std::wstring account = OwnAccount(*member, computer);
            members.push_back(account.empty() ? QualifiedName(*member) : account);
        }
    }
    return members;
}

void SelectNode(const CUserCtrl& page, const std::wstring& group, const std::wstring& member) {
    HTREEITEM node = group.empty() ? page.Root() : ChildWithText(page, page.Root(), group);
    if (node && !member.empty()) {
        HTREEITEM child = ChildWithText(page, node, member);
        if (child) node = child;
    }
    if (node) page.Select(node);
}
