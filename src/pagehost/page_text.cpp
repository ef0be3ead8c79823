#include "pagehost/page_text.h"

#include "pagehost/text_formats.h"

std::vector<std::string> ColumnHeaders(const fw::ListCtrl& list) {
    HWND header = reinterpret_cast<HWND>(list.Send(LVM_GETHEADER));
    int count = header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    std::vector<std::string> headers;
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        list.Send(LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
        headers.push_back(text);
    }
    return headers;
}

std::vector<std::string> RowTexts(const fw::ListCtrl& list, int row, int columns) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(columns));
    for (int column = 0; column < columns; ++column) texts.push_back(list.Text(row, column));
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
        for (int column = 0; column < columns; ++column) fields[column] = list.Text(row, column);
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
    if (item) pending.push_back({item, 0});
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        textfmt::AppendIndented(text, step.depth, tree.Text(step.item));
        if (step.depth > 0 || siblings) {
            if (HTREEITEM next = tree.Sibling(step.item)) pending.push_back({next, step.depth});
        }
        if (HTREEITEM child = tree.Child(step.item)) pending.push_back({child, step.depth + 1});
    }
    return text;
}

std::string Utf8FromCodePage(const std::string& text) {
    if (text.empty()) return text;
    int size = static_cast<int>(text.size());
    int wide = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring utf16(static_cast<size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, &utf16[0], wide);
    int bytes = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}
