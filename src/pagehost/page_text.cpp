/*
 * Reads list and tree controls back into UTF-8 strings. The list functions take their column count
 * from the header control, so the rows they build have as many fields as the header row, and
 * textfmt then separates and quotes them. The tree walk writes one line per node, indented by its
 * depth. Nothing is kept between calls.
 */
#include "pagehost/page_text.h"

#include "framework/strings.h"
#include "pagehost/text_formats.h"

std::vector<std::string> ColumnHeaders(const fw::ListCtrl& list) {
    // A list without a header control counts 0 columns: its copied row is then just two line ends.
    HWND header = reinterpret_cast<HWND>(list.Send(LVM_GETHEADER));
    int count = header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    std::vector<std::string> headers;
    for (int i = 0; i < count; ++i) {
        // Cleared for each column, so that a failed read gives an empty header, not the previous
        // one; a header is cut at 255 characters.
        wchar_t text[256] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text / sizeof text[0];
        list.Send(LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        headers.push_back(fw::ToUtf8(text));
    }
    return headers;
}

std::vector<std::string> RowTexts(const fw::ListCtrl& list, int row, int columns) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(columns));
    for (int column = 0; column < columns; ++column) texts.push_back(fw::ToUtf8(list.Text(row, column)));
    return texts;
}

std::string SelectedRowText(const fw::ListCtrl& list, int row) {
    std::vector<std::string> headers = ColumnHeaders(list);
    std::string text;
    textfmt::AppendTabRow(text, headers);
    textfmt::AppendTabRow(text, RowTexts(list, row, static_cast<int>(headers.size())));
    return text;
}

std::string ListCsv(const fw::ListCtrl& list) {
    std::vector<std::string> headers = ColumnHeaders(list);
    int columns = static_cast<int>(headers.size());
    std::string csv;
    textfmt::AppendCsvRow(csv, headers);
    std::vector<std::string> fields(headers.size());
    for (int row = 0, rows = list.Count(); row < rows; ++row) {
        for (int column = 0; column < columns; ++column) fields[column] = fw::ToUtf8(list.Text(row, column));
        textfmt::AppendCsvRow(csv, fields);
    }
    return csv;
}

std::string TreeText(const fw::TreeCtrl& tree, HTREEITEM item, bool siblings) {
    std::string text;
    // Depth first, without recursion: a deep tree cannot exhaust the stack.
    struct Step {
        HTREEITEM item;
        int depth;
    };
    std::vector<Step> pending;
    // A null `item` leaves the stack empty, and the text too.
    if (item) pending.push_back({item, 0});
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        textfmt::AppendIndented(text, step.depth, fw::ToUtf8(tree.Text(step.item)));
        // Pushed before the child, so that the child is popped first and a node's subtree comes
        // before its next sibling: A with child A1 and sibling B gives A, A1, B. At depth 0 only
        // `siblings` lets the walk leave `item`.
        if (step.depth > 0 || siblings) {
            if (HTREEITEM next = tree.Sibling(step.item)) pending.push_back({next, step.depth});
        }
        if (HTREEITEM child = tree.Child(step.item)) pending.push_back({child, step.depth + 1});
    }
    return text;
}
