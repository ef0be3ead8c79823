// Copy and Export List: what a page shows, onto the clipboard or into a file.
#pragma once
#include "pages/page.h"
#include "seam/win32.h"

#include <string>

// Ctrl+C: the selected row with the column headers (list pages), or the selected node and
// everything under it (tree pages), onto the clipboard as the exact wide texts
// (CF_UNICODETEXT). Nothing selected: the default beep.
void CopyPageSelection(HWND owner, const CPage& page);
// Export List: the Save dialog over `owner`, then the whole page into the file chosen; a
// failure shows the system's text for it.
void ExportPage(HWND owner, const CPage& page);
// The whole page as the file holds it: a list page as CSV, a tree page as indented text, both
// UTF-8 made from the controls' wide texts. Written whole or not at all; returns 0 or the system's error code.
DWORD ExportPageTo(const CPage& page, const std::string& path);
