#include "pages/users/user_target.h"

#include "framework/strings.h"
#include "pages/users/lsa_policy.h"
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

HTREEITEM ChildWithText(const fw::TreeCtrl& tree, HTREEITEM parent, const std::string& text) {
    for (HTREEITEM item = tree.Child(parent); item; item = tree.Sibling(item)) {
        if (tree.TextEquals(item, text)) return item;
    }
    return nullptr;
}

}  // namespace

std::string ComputerOf(const std::string& machine) { return netapi::ShownComputerName(machine); }

CAccountDomain::CAccountDomain(const std::string& machine) : m_strMachine(machine), m_strComputer(ComputerOf(machine)) {}

void CAccountDomain::Read() const {
    if (m_bRead) return;
    m_bRead = true;
    m_nError = ReadAccountDomain(m_strMachine, m_strDomain);
    if (m_nError) m_strDomain.clear();
}

bool CAccountDomain::Owns(const std::string& domain) const {
    // The name the machine was reached by is its account domain on every machine but a domain
    // controller; a controller's, or a machine reached by its address, needs the machine's word.
    if (fw::EqualsNoCase(domain, m_strComputer)) return true;
    Read();
    return !m_strDomain.empty() && fw::EqualsNoCase(domain, m_strDomain);
}

std::string CAccountDomain::OwnAccount(const std::string& member) const {
    size_t slash = member.rfind('\\');
    if (slash == std::string::npos) return member;
    return Owns(member.substr(0, slash)) ? member.substr(slash + 1) : std::string();
}

std::string CAccountDomain::Name() const {
    Read();
    return m_strDomain.empty() ? m_strComputer : m_strDomain;
}

CUserTarget SelectedGroup(const CUserCtrl& page) {
    CUserTarget target;
    HTREEITEM item = page.Selection();
    HTREEITEM root = page.Root();
    if (!item || item == root) return target;
    HTREEITEM parent = page.Parent(item);
    HTREEITEM group = parent == root ? item : parent;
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
    std::string member = page.Text(item);
    if (target.m_nGroupKind == CUserTarget::kGlobalGroup) {
        target.m_nKind = CUserTarget::kUser;
        target.m_strName = member;
        return target;
    }
    if (!IsAccount(page, item, member)) return target;
    std::string account = domain.OwnAccount(member);
    if (account.empty()) return target;
    target.m_nKind = CUserTarget::kUser;
    target.m_strName = account;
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
