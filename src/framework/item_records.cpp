#include "framework/item_records.h"

namespace fw {

HTREEITEM RecordTree::InsertRecord(const std::string& text, int image, HTREEITEM parent, HTREEITEM after,
                                   std::unique_ptr<ItemRecord> record, int children) const {
    HTREEITEM item = Insert(text, image, parent, after, ItemData(record.get()), children);
    if (item) record.release();
    return item;
}

LRESULT RecordTree::OnDeleteItem(const NMHDR& nm) {
    // The item's data is in the same place in the ANSI and the Unicode form.
    delete RecordOf<ItemRecord>(reinterpret_cast<const NMTREEVIEWA&>(nm).itemOld.lParam);
    return 0;
}

bool RecordTree::HandleMessage(const Message& m, LRESULT& result) {
    static constexpr Handler<RecordTree> table[] = {
        OnNotify<RecordTree, &RecordTree::OnDeleteItem>(TVN_DELETEITEMA),
        OnNotify<RecordTree, &RecordTree::OnDeleteItem>(TVN_DELETEITEMW),
    };
    return Dispatch(*this, table, m, result) || TreeCtrl::HandleMessage(m, result);
}

int RecordList::AppendRecord(const std::string& text, int image, std::unique_ptr<ItemRecord> record) const {
    int row = AppendRow(text, image, ItemData(record.get()));
    if (row >= 0) record.release();
    return row;
}

LRESULT RecordList::OnDeleteItem(const NMHDR& nm) {
    delete RecordOf<ItemRecord>(reinterpret_cast<const NMLISTVIEW&>(nm).lParam);
    return 0;
}

// FALSE, whatever the parent would answer: every row's LVN_DELETEITEM is to follow.
LRESULT RecordList::OnDeleteAllItems(const NMHDR&) { return FALSE; }

bool RecordList::HandleMessage(const Message& m, LRESULT& result) {
    static constexpr Handler<RecordList> table[] = {
        OnNotify<RecordList, &RecordList::OnDeleteItem>(LVN_DELETEITEM),
        OnNotify<RecordList, &RecordList::OnDeleteAllItems>(LVN_DELETEALLITEMS),
    };
    return Dispatch(*this, table, m, result) || ListCtrl::HandleMessage(m, result);
}

}  // namespace fw
