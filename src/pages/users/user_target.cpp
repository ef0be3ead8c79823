#include "pages/users/user_target.h"

#include "framework/strings.h"
#include "platform/platform.h"

namespace {

constexpr int kLocalGroupImage = 7;
constexpr int kGlobalGroupImage = 8;
constexpr int kUnknownImage = 10;
constexpr char kNoneShownAs[] = "Local Accounts";
constexpr char kDeleted[] = "(Deleted account)";

int ImageOf(const fw::TreeCtrl& tree, HTREEITEM item) {
    TVITEMA tvi{};
    tvi.mask = TVIF_IMAGE;
    tvi.hItem = item;
    tree.Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
    return tvi.iImage;
}

}  // namespace

CUserTarget::Kind GroupNodeKind(const CUserCtrl& tree, HTREEITEM item, std::string& name) {
    name = tree.Text(item);
    int image = ImageOf(tree, item);
    if (image == kGlobalGroupImage) return CUserTarget::kGlobalGroup;
    if (image != kLocalGroupImage) return CUserTarget::kNone;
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

HTREEITEM ChildWithText(const fw::TreeCtrl& tree, HTREEITEM parent, const std::string& text) {
    for (HTREEITEM item = tree.Child(parent); item; item = tree.Sibling(item)) {
        if (tree.TextEquals(item, text)) return item;
    }
    return nullptr;
}

}  // namespace

std::string ComputerOf(const std::string& machine) {
    if (machine.size() > 2) return machine.substr(2);
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    return sys().GetComputerNameA(name, &size) ? name : std::string();
}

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
    if (ImageOf(page, item) == kUnknownImage || EndsWith(member, kDeleted)) return target;
    size_t slash = member.rfind('\\');
    if (slash != std::string::npos && !fw::EqualsNoCase(member.substr(0, slash), computer)) return target;
    target.m_nKind = CUserTarget::kUser;
    target.m_strName = slash == std::string::npos ? member : member.substr(slash + 1);
    return target;
}

void SelectNode(const CUserCtrl& page, const std::string& group, const std::string& member) {
    HTREEITEM node = group.empty() ? page.Root() : ChildWithText(page, page.Root(), group);
    if (node && !member.empty()) {
        HTREEITEM child = ChildWithText(page, node, member);
        if (child) node = child;
    }
    if (node) page.Select(node);
}
