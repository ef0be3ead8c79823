/*
 * Fills, sorts and opens menus for lists whose rows own their records. A load gathers records in a
 * CRowBatch, and AddTo hands them over to the list in order. Later column clicks update the page's
 * sort state and have the list sorted again through CompareRows, which reads the records and not
 * the displayed texts.
 */
#include "pages/list_rows.h"

#include "framework/keyboard.h"
#include "framework/strings.h"
#include "pages/context_menu.h"

#include <algorithm>
#include <utility>

void DeleteAllRows(fw::RecordList& list) { list.DeleteAllItems(); }

// From state 0, a click on column 2 gives 0x10002 (descending), and a second click gives 2
// (ascending).
int NextSortState(int state, int column) {
    return (column & 0xFFFF) | ((state & kSortDescending) ? 0 : kSortDescending);
}

int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM state) {
    const auto* a = fw::RecordOf<const CListRecord>(first);
    const auto* b = fw::RecordOf<const CListRecord>(second);
    int column = static_cast<int>(state & 0xFFFF);
    const std::wstring* x = a ? a->Column(column) : nullptr;
    const std::wstring* y = b ? b->Column(column) : nullptr;
    // A missing record or column leaves the pair as equal.
    if (!x || !y) return 0;
    int order = fw::CompareTexts(*x, *y);
    if (state & kSortDescending) return order <= 0 ? 1 : 0;
    return order > 0 ? 1 : 0;
}

void CRowBatch::AddTo(fw::RecordList& list) {
    // Each record must have every column below m_nColumns, since the texts are used without a null
    // test. The stable sort keeps rows with equal first columns in the order they were read.
    std::stable_sort(m_vecRows.begin(), m_vecRows.end(), [](const Row& a, const Row& b) {
        return fw::CompareTexts(*a.record->Column(0), *b.record->Column(0)) < 0;
    });
    fw::ListFillMode fill(list);
    for (Row& row : m_vecRows) {
        const CListRecord& record = *row.record;
        int index = list.AppendRecord(*record.Column(0), row.image, std::move(row.record));
        // A refused row's record is already gone, so `record` must not be used past this point for
        // it.
        if (index < 0) continue;
        for (int column = 1; column < m_nColumns; ++column) list.SetText(index, column, *record.Column(column));
    }
    m_vecRows.clear();
}

LRESULT CListPage::OnColumnClick(const NMLISTVIEW& lv) {
    m_nSortState = NextSortState(m_nSortState, lv.iSubItem);
    SortItems(CompareRows, m_nSortState);
    return 0;
}

void CListPage::OnContextKey() {
    int row = Selected();
    ShowContextMenu(row, KeyboardMenuPoint(*this, row));
}

fw::HandlerTable<CListPage> CListPage::Handlers() {
    static constexpr fw::Handler<CListPage> rows[] = {
        fw::OnNotify<LVN_COLUMNCLICK, &CListPage::OnColumnClick>(),
        fw::OnKeyboardContextMenu<&CListPage::OnContextKey>(),
    };
    return rows;
}
