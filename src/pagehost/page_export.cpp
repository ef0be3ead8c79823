#include "pagehost/page_export.h"

#include "framework/clipboard.h"
#include "framework/error_text.h"
#include "framework/file_replace.h"
#include "framework/save_dialog.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pagehost/page_tab_ctrl.h"
#include "pagehost/page_text.h"
#include "pagehost/text_formats.h"
#include "pages/info/info_ctrl.h"
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "pages/users/user_ctrl.h"
#include "netapi/machine_name.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"

#include <algorithm>
#include <cstring>

namespace {

// The page as the list or the tree it is.
struct PageControl {
    const fw::ListCtrl* list = nullptr;
    const fw::TreeCtrl* tree = nullptr;
};

PageControl ControlOf(const CPageTabCtrl& host, int page) {
    switch (page) {
    case 0: return {nullptr, &host.Info()};
    case 1: return {&host.Shares(), nullptr};
    case 2: return {nullptr, &host.Users()};
    case 3: return {&host.Services(), nullptr};
    default: return {&host.Processes(), nullptr};
    }
}

std::string TabCaption(const CPageTabCtrl& host, int page) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    host.Send(TCM_GETITEMA, page, reinterpret_cast<LPARAM>(&item));
    return text;
}

// The name the Save dialog offers: the computer and the page, without characters that a file
// name cannot have (an IPv6 address has colons, and a letter that the code page of the narrow
// dialog lacks stands as "?"). Only a file name: it addresses nothing on the machine.
std::string SuggestedName(const std::wstring& machine, const std::string& caption) {
    std::string computer = fw::NarrowForDisplay(netapi::ComputerName(machine));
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

void CopyPageSelection(HWND owner, const CPageTabCtrl& host, int page) {
    PageControl control = ControlOf(host, page);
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

DWORD ExportPageTo(const CPageTabCtrl& host, int page, const std::string& path) {
    PageControl control = ControlOf(host, page);
    std::string text = control.list ? ListCsv(*control.list) : TreeText(*control.tree, control.tree->Root(), true);
    return fw::ReplaceFileContents(path, textfmt::kUtf8Mark + text);
}

void ExportPage(HWND owner, const CPageTabCtrl& host, int page, const std::wstring& machine) {
    bool list = ControlOf(host, page).list != nullptr;
    fw::SaveChoice choice = fw::AskSaveName(owner, Filter(list ? IDS_EXPORT_FILTER_CSV : IDS_EXPORT_FILTER_TEXT),
                                            list ? "csv" : "txt", SuggestedName(machine, TabCaption(host, page)));
    if (!choice.chosen) {
        // Cancelled, unless the dialog tells of an error.
        if (choice.error) {
            fw::AppMessageBox(fw::FormatString2(IDS_SAVE_DIALOG_FAILED, std::to_string(choice.error), std::string()),
                              MB_OK | MB_ICONSTOP);
        }
        return;
    }
    fw::WaitCursor wait;
    if (DWORD error = ExportPageTo(host, page, choice.path)) {
        // A long name is broken at its backslashes, so that the box fits the screen.
        std::string shown = fw::BreakLongPath(choice.path);
        fw::AppMessageBox(error == ERROR_FILE_READ_ONLY
                              ? fw::FormatString2(IDS_EXPORT_READ_ONLY, shown, std::string())
                              : fw::FormatString2(IDS_EXPORT_FAILED, shown, fw::SystemErrorText(error)),
                          MB_OK | MB_ICONSTOP);
    }
}
