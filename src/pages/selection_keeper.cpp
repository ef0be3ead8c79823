/*
 * Remembers a selection as text, because a rebuild leaves old row numbers and tree handles
 * meaningless. A constructor takes the snapshot while the old contents are still in the control,
 * and Restore looks the texts up again once the new contents are in. The object keeps a plain
 * pointer to the control, so the control must outlive it.
 */
#include "pages/selection_keeper.h"

#include <algorithm>

namespace {

std::vector<std::wstring> RowTexts(const CListPage& list, int row) {
    std::vector<std::wstring> texts;
    for (int column = 0; column < list.IdentityColumns(); ++column) texts.push_back(list.Text(row, column));
    return texts;
}

// The first match wins when rows share the same texts. An empty `texts` would match row 0, which
// is why Restore returns before searching when nothing was remembered.
int FindRow(const CListPage& list, const std::vector<std::wstring>& texts) {
    for (int row = 0; row < list.Count(); ++row) {
        bool same = true;
        for (size_t column = 0; column < texts.size() && same; ++column) {
            same = list.Text(row, static_cast<int>(column)) == texts[column];
        }
        if (same) return row;
    }
    return -1;
}

HTREEITEM FindSibling(const fw::TreeCtrl& tree, HTREEITEM first, const std::wstring& text) {
    for (HTREEITEM item = first; item; item = tree.Sibling(item)) {
        if (tree.TextEquals(item, text)) return item;
    }
    return nullptr;
}

}  // namespace

CPagePlace::CPagePlace(const CListPage& list) : m_pList(&list) {
    m_nRow = list.Selected();
    if (m_nRow < 0) return;
    m_vecTexts = RowTexts(list, m_nRow);
    if (m_nRow + 1 < list.Count()) m_vecNeighbours.push_back(RowTexts(list, m_nRow + 1));
    if (m_nRow > 0) m_vecNeighbours.push_back(RowTexts(list, m_nRow - 1));
}

CPagePlace::CPagePlace(const fw::TreeCtrl& tree) : m_pTree(&tree), m_treeOpen(tree) {
    HTREEITEM selected = tree.Selection();
    // Inserting at the front turns the climb from node to root into a path from the top: node C
    // under B under A gives {A, B, C}.
    for (HTREEITEM item = selected; item; item = tree.Parent(item)) {
        m_vecTexts.insert(m_vecTexts.begin(), tree.Text(item));
    }
    if (!selected) return;
    if (HTREEITEM next = tree.Sibling(selected)) m_vecNeighbours.push_back({tree.Text(next)});
    if (HTREEITEM previous = tree.Next(selected, TVGN_PREVIOUS)) m_vecNeighbours.push_back({tree.Text(previous)});
}

void CPagePlace::Restore() const {
    if (m_pTree) m_treeOpen.Restore(*m_pTree);
    if (m_vecTexts.empty()) return;
    if (m_pList) RestoreRow();
    else RestoreNode();
}

void CPagePlace::RestoreRow() const {
    const CListPage& list = *m_pList;
    if (list.Count() == 0) return;
    int found = FindRow(list, m_vecTexts);
    for (size_t i = 0; found < 0 && i < m_vecNeighbours.size(); ++i) found = FindRow(list, m_vecNeighbours[i]);
    // Neither the row nor a neighbour is left, so the old place is clamped: row 7 in a list that
    // now has 5 rows becomes row 4.
    if (found < 0) found = std::min(m_nRow, list.Count() - 1);
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    list.Send(LVM_SETITEMSTATE, found, reinterpret_cast<LPARAM>(&state));
    list.Send(LVM_ENSUREVISIBLE, found, FALSE);
}

void CPagePlace::RestoreNode() const {
    const fw::TreeCtrl& tree = *m_pTree;
    // The deepest node of the path that is still there.
    HTREEITEM found = nullptr;
    HTREEITEM level = tree.Root();
    size_t depth = 0;
    for (; depth < m_vecTexts.size(); ++depth) {
        HTREEITEM item = FindSibling(tree, level, m_vecTexts[depth]);
        if (!item) break;
        found = item;
        level = tree.Child(item);
    }
    // For the path {A, B, C} with C gone, depth stops at 2 and `level` is B's first child, so the
    // neighbours are sought under B. With B gone too, depth is 1 and A is selected without that
    // search.
    if (depth + 1 == m_vecTexts.size()) {
        // Only the node itself is gone: the one that took its place, under the same parent.
        for (size_t i = 0; i < m_vecNeighbours.size(); ++i) {
            if (HTREEITEM neighbour = FindSibling(tree, level, m_vecNeighbours[i][0])) {
                found = neighbour;
                break;
            }
        }
    }
    if (!found) found = tree.Root();
    if (!found) return;
    tree.Select(found);
    tree.Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(found));
}
