#include "pages/list_rows.h"

#include "framework/strings.h"

#include <algorithm>
#include <utility>

void DeleteAllRows(fw::ListCtrl& list) {
    for (int row = 0, n = list.Count(); row < n; ++row) {
        delete reinterpret_cast<CListRecord*>(list.Data(row));
        list.SetData(row, 0);
    }
    list.DeleteAllItems();
}

int NextSortState(int state, int column) {
    return (column & 0xFFFF) | ((state & kSortDescending) ? 0 : kSortDescending);
}

int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM state) {
    const auto* a = reinterpret_cast<const CListRecord*>(first);
    const auto* b = reinterpret_cast<const CListRecord*>(second);
    int column = static_cast<int>(state & 0xFFFF);
    const std::string* x = a ? a->Column(column) : nullptr;
    const std::string* y = b ? b->Column(column) : nullptr;
    if (!x || !y) return 0;
    int order = fw::CompareNoCase(*x, *y);
    if (state & kSortDescending) return order <= 0 ? 1 : 0;
    return order > 0 ? 1 : 0;
}

CRowBatch::~CRowBatch() {
    for (const Row& row : m_vecRows) delete row.record;
}

void CRowBatch::AddTo(fw::ListCtrl& list) {
    std::stable_sort(m_vecRows.begin(), m_vecRows.end(), [](const Row& a, const Row& b) {
        return fw::CompareNoCase(*a.record->Column(0), *b.record->Column(0)) < 0;
    });
    fw::ListFillMode fill(list);
    for (Row& row : m_vecRows) {
        CListRecord* record = std::exchange(row.record, nullptr);
        int index = list.AppendRow(*record->Column(0), row.image, reinterpret_cast<LPARAM>(record));
        if (index < 0) {
            delete record;
            continue;
        }
        for (int column = 1; column < m_nColumns; ++column) list.SetText(index, column, *record->Column(column));
    }
    m_vecRows.clear();
}

bool CListPage::DestroyWindow() {
    DeleteAllRows(*this);
    return fw::ListCtrl::DestroyWindow();
}

LRESULT CListPage::OnColumnClick(const NMHDR& nm) {
    const auto& lv = reinterpret_cast<const NMLISTVIEW&>(nm);
    m_nSortState = NextSortState(m_nSortState, lv.iSubItem);
    SortItems(CompareRows, m_nSortState);
    return 0;
}

bool CListPage::HandleMessage(const fw::Message& m, LRESULT& result) {
    static constexpr fw::Handler<CListPage> table[] = {
        fw::OnNotify<CListPage, &CListPage::OnColumnClick>(LVN_COLUMNCLICK),
    };
    return fw::Dispatch(*this, table, m, result) || fw::ListCtrl::HandleMessage(m, result);
}
