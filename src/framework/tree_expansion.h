// Which nodes of a tree are open, kept by the texts of their paths while the tree is built
// again, so that a reload opens and closes the same nodes as before.
#pragma once
#include "framework/controls.h"

#include <string>
#include <vector>

namespace fw {

class TreeExpansion {
public:
    TreeExpansion() = default;
    // Reads the nodes on show that have children: the top ones, and those under open nodes.
    explicit TreeExpansion(const TreeCtrl& tree);

    // Opens and closes the nodes whose paths hold the same texts (compared exactly) as they
    // were, parents before their children: a tree that reads a node's children when it opens
    // reads them then. Nodes that are new keep the state they were built with.
    void Restore(const TreeCtrl& tree) const;
    // The open nodes, each by the texts of its path from the top.
    std::vector<std::vector<std::wstring>> OpenPaths() const;

private:
    struct Node {
        std::wstring text;
        bool open = false;
        std::vector<Node> children;  // an open node's children that have children
    };
    static std::vector<Node> Read(const TreeCtrl& tree, HTREEITEM first);
    static void Apply(const TreeCtrl& tree, HTREEITEM first, const std::vector<Node>& nodes);
    static void AddOpenPaths(const std::vector<Node>& nodes, std::vector<std::wstring>& path,
                             std::vector<std::vector<std::wstring>>& paths);

    std::vector<Node> m_vecNodes;
};

}  // namespace fw
