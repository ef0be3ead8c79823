// What the three list pages share: row records with their column texts as item data, the
// routine that frees them with the rows, the sort state and the one column comparison.
#pragma once
#include "framework/dpi.h"
#include "framework/item_records.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A row's record: its column texts, owned by the row as its item data.
class CListRecord : public fw::CountedRecord<CListRecord> {
public:
    // The text of a column, or null for a column the record does not have.
    virtual const std::wstring* Column(int index) const = 0;
};

// Deletes all rows; each row's record goes with it.
void DeleteAllRows(fw::RecordList& list);

// Sort state: the column in the low 16 bits, bit 16 set for descending.
constexpr int kSortDescending = 0x10000;
// The state after a click on `column`: the direction flips at every click.
int NextSortState(int state, int column);

// Compares two rows' records (the item data) by the state's column, as the list's own sort
// does (the user's locale, ignoring case). Answers the list's sort only with a positive value
// or zero.
int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM state);

// The rows of one load, gathered as they are read and added to the list at once in ascending
// order of their first column, the list's own order: added one by one, each row would be
// placed by a search from the top of the list and move every row below it.
class CRowBatch {
public:
    explicit CRowBatch(int columns) : m_nColumns(columns) {}
    CRowBatch(const CRowBatch&) = delete;
    CRowBatch& operator=(const CRowBatch&) = delete;

    void Add(std::unique_ptr<CListRecord> record, int image) { m_vecRows.push_back({std::move(record), image}); }
    // Adds the rows with their records as item data and the texts of their other columns;
    // the record of a row the list refuses goes at once.
    void AddTo(fw::RecordList& list);

private:
    struct Row {
        std::unique_ptr<CListRecord> record;
        int image;
    };
    int m_nColumns;
    std::vector<Row> m_vecRows;
};

// The three list pages compare their rows the same way.
constexpr PFNLVCOMPARE CompareShares = &CompareRows;
constexpr PFNLVCOMPARE CompareServices = &CompareRows;
constexpr PFNLVCOMPARE CompareProcesses = &CompareRows;

// What the three list pages share: rows that own their records, and the sort state that
// column clicks change.
class CListPage : public fw::WithHandlers<CListPage, fw::RecordList> {
public:
    int m_nSortState = 0;  // starts at column 0 ascending and lives as long as the page

    static fw::HandlerTable<CListPage> Handlers();
    // How many of the first columns name a row, so that a reload finds it again.
    virtual int IdentityColumns() const { return 1; }

protected:
    // Creates the list window and inserts its columns: {header, width in pixels at 96 DPI, format}.
    struct ColumnSpec {
        const char* header;
        int width;
        int format;
    };
    template <std::size_t N>
    bool CreateList(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id,
                    const ColumnSpec (&columns)[N]) {
        if (!fw::Window::Create(className, "", style, rect, parent, id)) return false;
        const int dpi = fw::DpiOf(Handle());
        for (std::size_t i = 0; i < N; ++i) {
            InsertColumn(static_cast<int>(i), columns[i].header, fw::Scaled(columns[i].width, dpi), columns[i].format);
        }
        return true;
    }
    // The page's context menu for `row` (-1 for none) at a screen point: for a right click at
    // the row under it, for Shift+F10 and the context-menu key at the selected row.
    virtual void ShowContextMenu(int, POINT) {}

private:
    LRESULT OnColumnClick(const NMLISTVIEW& lv);
    void OnContextKey();
};
