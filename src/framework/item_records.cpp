#include "framework/item_records.h"

namespace fw {

HTREEITEM RecordTree::InsertRecord(const std::wstring& text, int image, HTREEITEM parent, HTREEITEM after,
                                   std::unique_ptr<ItemRecord> record, int children) const {
    HTREEITEM item = Insert(text, image, parent, after, ItemData(record.get()), children);
    if (item) record.release();
    return item;
}

template <class Notify>
LRESULT RecordTree::OnDeleteItem(const Notify& tv) {
    delete RecordOf<ItemRecord>(tv.itemOld.lParam);
    return 0;
}

HandlerTable<RecordTree> RecordTree::Handlers() {
    static constexpr Handler<RecordTree> rows[] = {
        OnNotify<TVN_DELETEITEMA, &RecordTree::OnDeleteItem<NMTREEVIEWA>>(),
        OnNotify<TVN_DELETEITEMW, &RecordTree::OnDeleteItem<NMTREEVIEWW>>(),
    };
    return rows;
}

int RecordList::AppendRecord(const std::wstring& text, int image, std::unique_ptr<ItemRecord> record) const {
    int row = AppendRow(text, image, ItemData(record.get()));
    if (row >= 0) record.release();
    return row;
}

LRESULT RecordList::OnDeleteItem(const NMLISTVIEW& lv) {
    delete RecordOf<ItemRecord>(lv.lParam);
    return 0;
}

// The whole list goes: its records go here, all at once, and TRUE spares the list a delete
// notification per row, which would cost as much again as the emptying itself.
LRESULT RecordList::OnDeleteAllItems(const NMLISTVIEW&) {
    for (int row = 0, rows = Count(); row < rows; ++row) delete RecordOf<ItemRecord>(Data(row));
    return TRUE;
}

HandlerTable<RecordList> RecordList::Handlers() {
    static constexpr Handler<RecordList> rows[] = {
        OnNotify<LVN_DELETEITEM, &RecordList::OnDeleteItem>(),
        OnNotify<LVN_DELETEALLITEMS, &RecordList::OnDeleteAllItems>(),
    };
    return rows;
}

}  // namespace fw
