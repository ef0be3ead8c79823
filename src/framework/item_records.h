// Item data that owns itself: a tree or list item's record belongs to the item from its
// insertion and is freed in the control's delete notifications, which the control sends for
// every item it removes: one item, all of them, or all with the window, however the window is
// destroyed. A tree frees each record in its TVN_DELETEITEM; a list frees one row's in its
// LVN_DELETEITEM and all rows' at once in LVN_DELETEALLITEMS, which then tells the list to
// send no LVN_DELETEITEM for them. Nothing else frees a record.
#pragma once
#include "framework/controls.h"

#include <memory>
#include <string>

namespace fw {

// The base of every record an item carries as its item data.
class ItemRecord {
public:
    ItemRecord(const ItemRecord&) = delete;
    ItemRecord& operator=(const ItemRecord&) = delete;
    virtual ~ItemRecord() { --m_nAlive; }
    // Records of every kind alive: each belongs to an item on show, or is about to.
    static int Alive() { return m_nAlive; }

protected:
    ItemRecord() { ++m_nAlive; }

private:
    static inline int m_nAlive = 0;
};

// One kind of record, with its own count of records alive.
template <class Kind>
class CountedRecord : public ItemRecord {
public:
    static int Alive() { return m_nAlive; }

protected:
    CountedRecord() { ++m_nAlive; }
    ~CountedRecord() override { --m_nAlive; }

private:
    static inline int m_nAlive = 0;
};

// The item data that stands for a record, and the record behind an item's data.
inline LPARAM ItemData(ItemRecord* record) { return reinterpret_cast<LPARAM>(record); }
template <class T>
T* RecordOf(LPARAM data) {
    return static_cast<T*>(reinterpret_cast<ItemRecord*>(data));
}

// A tree control whose items own their records.
class RecordTree : public WithHandlers<RecordTree, TreeCtrl> {
public:
    // Inserts an item that owns `record`; when the tree refuses the item the record goes at once.
    HTREEITEM InsertRecord(const std::wstring& text, int image, HTREEITEM parent, HTREEITEM after,
                           std::unique_ptr<ItemRecord> record, int children = -1) const;
    template <class T>
    T* Record(HTREEITEM item) const {
        return RecordOf<T>(Data(item));
    }

    static HandlerTable<RecordTree> Handlers();

private:
    // NMTREEVIEWA or NMTREEVIEWW: the item's data is in the same place in both.
    template <class Notify>
    LRESULT OnDeleteItem(const Notify& tv);
};

// A list control whose rows own their records.
class RecordList : public WithHandlers<RecordList, ListCtrl> {
public:
    // Adds a row after the last one that owns `record`; -1, with the record gone, on refusal.
    int AppendRecord(const std::wstring& text, int image, std::unique_ptr<ItemRecord> record) const;
    template <class T>
    T* Record(int row) const {
        return RecordOf<T>(Data(row));
    }

    static HandlerTable<RecordList> Handlers();

private:
    LRESULT OnDeleteItem(const NMLISTVIEW& lv);
    LRESULT OnDeleteAllItems(const NMLISTVIEW& lv);
};

}  // namespace fw
