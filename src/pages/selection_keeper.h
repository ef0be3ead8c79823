// The user's place in a page across a rebuild: the selected row, found again by the texts that
// name it, or the selected node, found again by the texts of its path, with the nodes that
// were open opened again.
#pragma once
#include "framework/controls.h"
#include "framework/tree_expansion.h"
#include "netapi/machine.h"
#include "pages/list_rows.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPagePlace {
public:
    // The selected row, named by the texts of its first IdentityColumns() columns, and its
    // neighbours named the same way.
    explicit CPagePlace(const CListPage& list);
    // The selected node, named by its text and those of its ancestors, its neighbours by their
    // texts, and the nodes that are open.
    explicit CPagePlace(const fw::TreeCtrl& tree);

    // Selects the row or node again and scrolls it into view. When it is gone (deleted, ended),
    // the one that took its place is selected: the one that followed it, or at the end the one
    // before it; where neither is left, the row at its place or the node's parent. Where
    // nothing was selected, nothing is. A tree's open nodes are opened again first.
    void Restore() const;

private:
    void RestoreRow() const;
    void RestoreNode() const;

    const CListPage* m_pList = nullptr;
    const fw::TreeCtrl* m_pTree = nullptr;
    // The row's identity columns, or the node's path from the top; empty for no selection.
    std::vector<std::wstring> m_vecTexts;
    // The rows or nodes beside it: the next one first, then the one before (empty: none).
    std::vector<std::vector<std::wstring>> m_vecNeighbours;
    int m_nRow = -1;  // the row's place
    fw::TreeExpansion m_treeOpen;  // a tree's open nodes
};

// Reads the page whole again for `machine` in the background, keeping the user's place in it
// once the read is on show, then runs `then` (a command selects what it made); the rows stay
// until then.
template <class Page>
void ReloadKeepingPlace(Page& page, const netapi::Machine& machine, std::function<void()> then = nullptr) {
    auto place = std::make_shared<CPagePlace>(page);
    page.StartLoad(machine, [place, then = std::move(then)] {
        place->Restore();
        if (then) then();
    });
}
