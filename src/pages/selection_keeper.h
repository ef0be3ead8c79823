// The user's place in a page across a rebuild: the selected row, found again by the texts that
// name it, or the selected node, found again by the texts of its path.
#pragma once
#include "framework/controls.h"
#include "pages/list_rows.h"

#include <string>
#include <vector>

class CPagePlace {
public:
    // The selected row, named by the texts of its first IdentityColumns() columns.
    explicit CPagePlace(const CListPage& list);
    // The selected node, named by its text and those of its ancestors.
    explicit CPagePlace(const fw::TreeCtrl& tree);

    // Selects the row or node again and scrolls it into view; when it is gone, the first one.
    // Where nothing was selected, nothing is.
    void Restore() const;

private:
    void RestoreRow() const;
    void RestoreNode() const;

    const CListPage* m_pList = nullptr;
    const fw::TreeCtrl* m_pTree = nullptr;
    std::vector<std::wstring> m_vecTexts;  // the row's identity columns, or the node's path from the top
};

// Rebuilds the page whole for `machine`, keeping the user's place in it.
template <class Page>
void ReloadKeepingPlace(Page& page, const std::wstring& machine) {
    CPagePlace place(page);
    page.LoadForMachine(machine);
    place.Restore();
}
