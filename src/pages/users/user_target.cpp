/*
 * Turns the tree selection of the page into the group or user a command acts on, and finds the
 * node to select again later. SelectedGroup works out the group part and SelectedTarget builds on
 * it to name a member; both rely on the tree being root, groups, members.
 */
#include "pages/users/user_target.h"

#include "netapi/machine_name.h"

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

HTREEITEM ChildWithText(const fw::TreeCtrl& tree, HTREEITEM parent, const std::wstring& text) {
    for (HTREEITEM item = tree.Child(parent); item; item = tree.Sibling(item)) {
        if (tree.TextEquals(item, text)) return item;
    }
    return nullptr;
}

}  // namespace

std::wstring ComputerOf(const std::wstring& machine) { return netapi::ShownComputerName(machine); }

CUserTarget SelectedGroup(const CUserCtrl& page) {
    CUserTarget target;
    HTREEITEM item = page.Selection();
    HTREEITEM root = page.Root();
    if (!item || item == root) return target;
    HTREEITEM parent = page.Parent(item);
    // A node right below the root is the group itself; a deeper one counts as a member, so its
    // parent is the group.
    HTREEITEM group = parent == root ? item : parent;
    // Rejects a node without a parent, and nodes more than two levels down, whose parent is not
    // directly under the root.
    if (!parent || (group == parent && page.Parent(parent) != root)) return target;
    target.m_strGroup = page.Text(group);
    target.m_nGroupKind = GroupNodeKind(page, group, target.m_strGroupName);
    if (group == item) {
        target.m_nKind = target.m_nGroupKind;
        target.m_strName = target.m_strGroupName;
    }
    return target;
}

CUserTarget SelectedTarget(const CUserCtrl& page, const CAccountDomain& domain) {
    CUserTarget target = SelectedGroup(page);
    HTREEITEM item = page.Selection();
    if (target.m_nGroupKind == CUserTarget::kNone || target.IsGroup()) return target;
    const CUserNode* member = page.Node(item);
    if (!member || member->m_nKind != CUserNode::kMember) return target;
    // A global group's member is taken by its recorded name; a local group's goes through
    // OwnAccount, whose empty answer leaves the group fields filled but the kind at kNone.
    if (target.m_nGroupKind == CUserTarget::kGlobalGroup) {
        target.m_nKind = CUserTarget::kUser;
        target.m_strName = member->m_strName;
        return target;
    }
    std::wstring account = domain.OwnAccount(*member);
    if (account.empty()) return target;
    target.m_nKind = CUserTarget::kUser;
    target.m_strName = account;
    return target;
}

void SelectNode(const CUserCtrl& page, const std::wstring& group, const std::wstring& member) {
    HTREEITEM node = group.empty() ? page.Root() : ChildWithText(page, page.Root(), group);
    if (node && !member.empty()) {
        // A member that is gone leaves its group selected instead.
        HTREEITEM child = ChildWithText(page, node, member);
        if (child) node = child;
    }
    if (node) page.Select(node);
}
