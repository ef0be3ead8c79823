#include "pagehost/page_export.h"

#include "framework/clipboard.h"
#include "framework/error_text.h"
#include "framework/file_replace.h"
#include "framework/save_dialog.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pagehost/page_text.h"
#include "pagehost/text_formats.h"
#include "res/resource.h"

#include <algorithm>
#include <cstring>

namespace {

// The name the Save dialog offers: the computer and the page, without characters that a file
// name cannot have (an IPv6 address has colons, and a letter that the code page of the narrow
// dialog lacks stands as "?"). Only a file name: it addresses nothing on the machine.
std::string SuggestedName(const netapi::Machine& machine, const std::string& caption) {
    std::string computer = fw::NarrowForDisplay(machine.Name());
    std::string name = computer.empty() ? caption : computer + " " + caption;
    std::replace_if(name.begin(), name.end(), [](char c) { return std::strchr("\\/:*?\"<>|%", c) != nullptr; }, '-');
    return name;
}

// A filter from the string table, its parts separated by '|', as the dialog takes it.
std::string Filter(UINT id) {
    std::string filter = fw::LoadString(id);
    std::replace(filter.begin(), filter.end(), '|', '\0');
    return filter;
}

}  // namespace

void CopyPageSelection(HWND owner, const CPage& page) {
    PageShows control = page.Shows();
    std::string text;
    if (control.list) {
        int row = control.list->Selected();
        if (row >= 0) text = SelectedRowText(*control.list, row);
    } else if (HTREEITEM item = control.tree->Selection()) {
        text = TreeText(*control.tree, item, false);
    }
    if (text.empty()) {
        sys().MessageBeep(MB_OK);
        return;
    }
    if (DWORD error = fw::PutTextOnClipboard(owner, fw::FromUtf8(text))) {
        fw::AppMessageBox(fw::FormatString2(IDS_COPY_FAILED, fw::SystemErrorText(error), std::string()), MB_OK | MB_ICONSTOP);
    }
}

DWORD ExportPageTo(const CPage& page, const std::string& path) {
    PageShows control = page.Shows();
    std::string text = control.list ? ListCsv(*control.list) : TreeText(*control.tree, control.tree->Root(), true);
    return fw::ReplaceFileContents(path, textfmt::kUtf8Mark + text);
}

void ExportPage(HWND owner, const CPage& page) {
    bool list = page.IsListPage();
    fw::SaveChoice choice = fw::AskSaveName(owner, Filter(list ? IDS_EXPORT_FILTER_CSV : IDS_EXPORT_FILTER_TEXT),
                                            list ? "csv" : "txt", SuggestedName(page.PageMachine(), page.Caption()));
    if (!choice.chosen) {
        // Cancelled, unless the dialog tells of an error.
        if (choice.error) {
            fw::AppMessageBox(fw::FormatString2(IDS_SAVE_DIALOG_FAILED, std::to_string(choice.error), std::string()),
                              MB_OK | MB_ICONSTOP);
        }
        return;
    }
    fw::WaitCursor wait;
    if (DWORD error = ExportPageTo(page, choice.path)) {
        // A long name is broken at its backslashes, so that the box fits the screen.
        std::string shown = fw::BreakLongPath(choice.path);
        fw::AppMessageBox(error == ERROR_FILE_READ_ONLY
                              ? fw::FormatString2(IDS_EXPORT_READ_ONLY, shown, std::string())
                              : fw::FormatString2(IDS_EXPORT_FAILED, shown, fw::SystemErrorText(error)),
                          MB_OK | MB_ICONSTOP);
    }
}
