// What a page shows, as text: a list page's column headers and rows, a tree page's nodes with
// their depth. The texts are the controls' wide texts, in UTF-8.
#pragma once
#include "framework/controls.h"

#include <string>
#include <vector>

std::vector<std::string> ColumnHeaders(const fw::ListCtrl& list);
std::vector<std::string> RowTexts(const fw::ListCtrl& list, int row, int columns);

// The header row and the selected row, tab-separated.
std::string SelectedRowText(const fw::ListCtrl& list, int row);
// The header row and every row, as CSV.
std::string ListCsv(const fw::ListCtrl& list);
// `item` and everything under it, collapsed or not, indented; with `siblings`, the items after
// it too.
std::string TreeText(const fw::TreeCtrl& tree, HTREEITEM item, bool siblings);
