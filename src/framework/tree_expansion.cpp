/*
 * Takes a snapshot of which nodes of a tree are open and applies it to the tree after it is
 * rebuilt. The snapshot holds texts and flags but no item handles, so it outlives the items; it
 * has to be taken before they are deleted. Restore walks the new tree level by level against it,
 * and OpenPaths lists the same snapshot as paths.
 */
#include "framework/tree_expansion.h"

namespace fw {

TreeExpansion::TreeExpansion(const TreeCtrl& tree) : m_vecNodes(Read(tree, tree.Root())) {}

std::vector<TreeExpansion::Node> TreeExpansion::Read(const TreeCtrl& tree, HTREEITEM first) {
    std::vector<Node> nodes;
    for (HTREEITEM item = first; item; item = tree.Sibling(item)) {
        HTREEITEM child = tree.Child(item);
        if (!child) continue;  // a leaf, or children not read yet: nothing to open again
        Node node{tree.Text(item), tree.IsExpanded(item), {}};
        // Nothing is recorded below a closed node, so the state of its descendants is not
        // restored.
        if (node.open) node.children = Read(tree, child);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void TreeExpansion::Restore(const TreeCtrl& tree) const { Apply(tree, tree.Root(), m_vecNodes); }

std::vector<std::vector<std::wstring>> TreeExpansion::OpenPaths() const {
    std::vector<std::vector<std::wstring>> paths;
    std::vector<std::wstring> path;
    AddOpenPaths(m_vecNodes, path, paths);
    return paths;
}

void TreeExpansion::AddOpenPaths(const std::vector<Node>& nodes, std::vector<std::wstring>& path,
                                 std::vector<std::vector<std::wstring>>& paths) {
    for (const Node& node : nodes) {
        if (!node.open) continue;
        path.push_back(node.text);
        // One path is shared by the whole recursion and copied here; an open A holding an open B
        // gives {A}, then {A, B}.
        paths.push_back(path);
        AddOpenPaths(node.children, path, paths);
        path.pop_back();
    }
}

void TreeExpansion::Apply(const TreeCtrl& tree, HTREEITEM first, const std::vector<Node>& nodes) {
    if (nodes.empty()) return;  // the leaves of a large level are not read
    // Each node stands for one item: of items of the same text, as many are opened as were.
    std::vector<bool> taken(nodes.size(), false);
    // Ends the walk once each recorded node has found its item, so the rest of a long level is not
    // read.
    size_t left = nodes.size();
    for (HTREEITEM item = first; item && left > 0; item = tree.Sibling(item)) {
        const std::wstring text = tree.Text(item);
        size_t i = 0;
        while (i < nodes.size() && (taken[i] || nodes[i].text != text)) ++i;
        if (i == nodes.size()) continue;
        taken[i] = true;
        --left;
        const Node& node = nodes[i];
        if (node.open != tree.IsExpanded(item)) tree.Expand(item, node.open ? TVE_EXPAND : TVE_COLLAPSE);
        if (node.open) Apply(tree, tree.Child(item), node.children);
    }
}

}  // namespace fw
