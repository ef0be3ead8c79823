#include "pages/users/user_target.h"

#include "framework/strings.h"
#include "platform/machine_name.h"

namespace {

constexpr char kNoneShownAs[] = "Local Accounts";
constexpr char kDeleted[] = "(Deleted account)";

}  // namespace

int NodeImage(const CUserCtrl& page, HTREEITEM item) {
    TVITEMA tvi{};
    tvi.mask = TVIF_IMAGE;
    tvi.hItem = item;
    page.Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
    return tvi.iImage;
}

CUserTarget::Kind GroupNodeKind(const CUserCtrl& tree, HTREEITEM item, std::string& name) {
    name = tree.Text(item);
    int image = NodeImage(tree, item);
    if (image == kUserGlobalGroupImage) return CUserTarget::kGlobalGroup;
    if (image != kUserLocalGroupImage) return CUserTarget::kNone;
    // The machine's global group "None" is shown as "Local Accounts".
    if (name == kNoneShownAs) {
        name = "None";
        return CUserTarget::kGlobalGroup;
    }
    return CUserTarget::kLocalGroup;
}

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether a local group's member node stands for an account: not deleted, not unknown.
bool IsAccount(const CUserCtrl& page, HTREEITEM item, const std::string& text) {
    return NodeImage(page, item) != kUserUnknownImage && !EndsWith(text, kDeleted);
}

// The account name of a domain-qualified member of this machine; empty for another domain's.
std::string OwnAccount(const std::string& member, const std::string& computer) {
    size_t slash = member.rfind('\\');
    if (slash == std::string::npos) return member;
    return fw::EqualsNoCase(member.substr(0, slash), computer) ? member.substr(slash + 1) : std::string();
}

HTREEITEM ChildWithText(const fw::TreeCtrl& tree, HTREEITEM parent, const std::string& text) {
    for (HTREEITEM item = tree.Child(parent); item; item = tree.Sibling(item)) {
        if (tree.TextEquals(item, text)) return item;
    }
    return nullptr;
}

}  // namespace

std::string ComputerOf(const std::string& machine) { return netapi::ShownComputerName(machine); }

CUserTarget SelectedTarget(const CUserCtrl& page, const std::string& computer) {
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
    std::string member = page.Text(item);
    if (target.m_nGroupKind == CUserTarget::kGlobalGroup) {
        target.m_nKind = CUserTarget::kUser;
        target.m_strName = member;
        return target;
    }
    if (!IsAccount(page, item, member)) return target;
    std::string account = OwnAccount(member, computer);
    if (account.empty()) return target;
    target.m_nKind = CUserTarget::kUser;
    target.m_strName = account;
    return target;
}

std::vector<std::string> MembersOnPage(const CUserCtrl& page, const std::string& group, const std::string& computer) {
    std::vector<std::string> members;
    HTREEITEM node = ChildWithText(page, page.Root(), group);
    if (!node) return members;
    std::string name;
    const bool local = GroupNodeKind(page, node, name) == CUserTarget::kLocalGroup;
    for (HTREEITEM item = page.Child(node); item; item = page.Sibling(item)) {
        std::string member = page.Text(item);
        if (!local) {
            members.push_back(member);
        } else if (IsAccount(page, item, member)) {
            std::string account = OwnAccount(member, computer);
            members.push_back(account.empty() ? member : account);
        }
    }
    return members;
}

void SelectNode(const CUserCtrl& page, const std::string& group, const std::string& member) {
    HTREEITEM node = group.empty() ? page.Root() : ChildWithText(page, page.Root(), group);
    if (node && !member.empty()) {
        HTREEITEM child = ChildWithText(page, node, member);
        if (child) node = child;
    }
    if (node) page.Select(node);
}
