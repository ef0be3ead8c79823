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

// FALSE, whatever the parent would answer: every row's LVN_DELETEITEM is to follow.
LRESULT RecordList::OnDeleteAllItems(const NMLISTVIEW&) { return FALSE; }

HandlerTable<RecordList> RecordList::Handlers() {
    static constexpr Handler<RecordList> rows[] = {
        OnNotify<LVN_DELETEITEM, &RecordList::OnDeleteItem>(),
        OnNotify<LVN_DELETEALLITEMS, &RecordList::OnDeleteAllItems>(),
    };
    return rows;
}

}  // namespace fw
