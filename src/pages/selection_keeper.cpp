#include "pages/selection_keeper.h"

CPagePlace::CPagePlace(const CListPage& list) : m_pList(&list) {
    int row = list.Selected();
    if (row < 0) return;
    for (int column = 0; column < list.IdentityColumns(); ++column) m_vecTexts.push_back(list.Text(row, column));
}

CPagePlace::CPagePlace(const fw::TreeCtrl& tree) : m_pTree(&tree) {
    for (HTREEITEM item = tree.Selection(); item; item = tree.Parent(item)) {
        m_vecTexts.insert(m_vecTexts.begin(), tree.Text(item));
    }
}

void CPagePlace::Restore() const {
    if (m_vecTexts.empty()) return;
    if (m_pList) RestoreRow();
    else RestoreNode();
}

void CPagePlace::RestoreRow() const {
    const CListPage& list = *m_pList;
    int found = list.Count() > 0 ? 0 : -1;
    for (int row = 0; row < list.Count(); ++row) {
        bool same = true;
        for (size_t column = 0; column < m_vecTexts.size() && same; ++column) {
            same = list.Text(row, static_cast<int>(column)) == m_vecTexts[column];
        }
        if (same) {
            found = row;
            break;
        }
    }
    if (found < 0) return;
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    list.Send(LVM_SETITEMSTATE, found, reinterpret_cast<LPARAM>(&state));
    list.Send(LVM_ENSUREVISIBLE, found, FALSE);
}

void CPagePlace::RestoreNode() const {
    const fw::TreeCtrl& tree = *m_pTree;
    HTREEITEM found = nullptr;
    HTREEITEM level = tree.Root();
    for (const std::wstring& text : m_vecTexts) {
        found = nullptr;
        for (HTREEITEM item = level; item; item = tree.Sibling(item)) {
            if (tree.TextEquals(item, text)) {
                found = item;
                break;
            }
        }
        if (!found) break;
        level = tree.Child(found);
    }
    if (!found) found = tree.Root();
    if (!found) return;
    tree.Select(found);
    tree.Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(found));
}
