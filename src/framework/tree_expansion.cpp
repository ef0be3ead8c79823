#include "framework/tree_expansion.h"

#include <algorithm>

namespace fw {

TreeExpansion::TreeExpansion(const TreeCtrl& tree) : m_vecNodes(Read(tree, tree.Root())) {}

std::vector<TreeExpansion::Node> TreeExpansion::Read(const TreeCtrl& tree, HTREEITEM first) {
    std::vector<Node> nodes;
    for (HTREEITEM item = first; item; item = tree.Sibling(item)) {
        HTREEITEM child = tree.Child(item);
        if (!child) continue;  // a leaf, or children not read yet: nothing to open again
        Node node{tree.Text(item), tree.IsExpanded(item), {}};
        if (node.open) node.children = Read(tree, child);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void TreeExpansion::Restore(const TreeCtrl& tree) const { Apply(tree, tree.Root(), m_vecNodes); }

void TreeExpansion::Apply(const TreeCtrl& tree, HTREEITEM first, const std::vector<Node>& nodes) {
    if (nodes.empty()) return;  // the leaves of a large level are not read
    for (HTREEITEM item = first; item; item = tree.Sibling(item)) {
        const std::string text = tree.Text(item);
        auto node = std::find_if(nodes.begin(), nodes.end(), [&](const Node& n) { return n.text == text; });
        if (node == nodes.end()) continue;
        if (node->open != tree.IsExpanded(item)) tree.Expand(item, node->open ? TVE_EXPAND : TVE_COLLAPSE);
        if (node->open) Apply(tree, tree.Child(item), node->children);
    }
}

}  // namespace fw
