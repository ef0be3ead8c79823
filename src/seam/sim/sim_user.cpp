// What the simulated network shows its user: message boxes, beeps, popup menus, the shell,
// the wait cursor, and the Open and Save dialogs. All are recorded; in the lab program they
// reach the real user.
#include "seam/sim/sim_internal.h"

#include <cderr.h>

namespace sim {

// Plays the part of the user: a call leaves a trace in the Network object, through Enter or a list
// or counter, and is then answered. With interactive set, message boxes, menus and dialogs go on
// to the Win32 function of the same name. Otherwise answers come from queues filled beforehand,
// taken front first, with a fixed reply once a queue is empty. GetSaveFileNameA also leaves its
// result in m_nDialogError, which CommDlgExtendedError reads back.
HINSTANCE Network::ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, INT show) {
    Enter("ShellExecuteA", std::string(verb ? verb : "") + "|" + (file ? file : "") + "|" + (params ? params : "(none)") +
                               "|" + (dir ? dir : "(none)") + "|" + std::to_string(show));
    if (interactive) return ::ShellExecuteA(owner, verb, file, params, dir, show);
    // ShellExecute reports success as any value above 32, so 33 is the smallest one that callers
    // take for a launch.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

BOOL Network::MessageBeep(UINT type) {
    beeps.push_back(type);
    return interactive ? ::MessageBeep(type) : TRUE;
}

int Network::MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    messageBoxes.push_back({Utf8(text), Utf8(caption), type});
    if (interactive) return ::MessageBoxW(owner, text, caption, type);
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The mask strips icon and default-button flags: MB_YESNO with MB_ICONQUESTION is 0x24, which
    // masks to 4, MB_YESNO, and so gives IDNO. Unscripted questions are thus declined.
    UINT buttons = type & MB_TYPEMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDOK;
}

BOOL Network::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    Enter("TrackPopupMenu", std::to_string(flags) + " " + std::to_string(x) + " " + std::to_string(y));
    std::vector<PopupItem> items = ReadMenu(menu);
    popups.push_back(items);
    if (interactive) return ::TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
    if (!popupChoices.empty()) {
        UINT choice = popupChoices.front();
        popupChoices.pop_front();
        // Zero stands for a menu closed without a choice. Any other id is posted, not sent, so the
        // owner handles the command only after this call has returned.
        if (choice) ::PostMessageA(owner, WM_COMMAND, MAKEWPARAM(choice, 0), 0);
    }
    return TRUE;
}

std::vector<PopupItem> ReadMenu(HMENU menu) {
    std::vector<PopupItem> items;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        char text[256] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text - 1;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        bool separator = (info.fType & MFT_SEPARATOR) != 0;
        items.push_back({separator ? 0u : info.wID, separator ? std::string() : text, (info.fState & MFS_CHECKED) != 0,
                         (info.fState & MFS_GRAYED) != 0});
    }
    return items;
}

HCURSOR Network::SetCursor(HCURSOR cursor) {
    // LoadCursorA gives the same shared handle for a system cursor each time, so comparing handles
    // is enough.
    waitCursorShown = cursor == ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    if (waitCursorShown) ++waitCursors;
    return ::SetCursor(cursor);
}

// The Open and Save dialogs.

BOOL Network::GetOpenFileNameA(LPOPENFILENAMEA dialog) {
    Enter("GetOpenFileNameA", std::to_string(dialog->Flags) + " " + std::to_string(dialog->nMaxFile));
    if (interactive) return ::GetOpenFileNameA(dialog);
    if (openFileChoices.empty() || !dialog->lpstrFile || dialog->nMaxFile == 0) return FALSE;
    std::string chosen = openFileChoices.front();
    openFileChoices.pop_front();
    // The terminating zero needs room too: nMaxFile of 260 takes at most 259 characters. A name
    // that is too long has already left the queue.
    if (chosen.size() >= dialog->nMaxFile) return FALSE;
    std::memcpy(dialog->lpstrFile, chosen.c_str(), chosen.size() + 1);
    return TRUE;
}

BOOL Network::GetSaveFileNameA(LPOPENFILENAMEA dialog) {
    std::string filter = dialog->lpstrFilter ? dialog->lpstrFilter : "";
    if (DWORD e = Enter("GetSaveFileNameA", filter + "|" + (dialog->lpstrDefExt ? dialog->lpstrDefExt : "") + "|" +
                                                (dialog->lpstrFile ? dialog->lpstrFile : "") + "|" +
                                                std::to_string(dialog->Flags))) {
        m_nDialogError = e;
        return FALSE;
    }
    // Cleared on each call, so that a cancelled dialog, FALSE with code 0, can be told from a
    // failed one.
    m_nDialogError = 0;
    if (interactive) {
        BOOL chosen = ::GetSaveFileNameA(dialog);
        m_nDialogError = chosen ? 0 : ::CommDlgExtendedError();
        return chosen;
    }
    if (saveNames.empty()) return FALSE;
    std::string name = saveNames.front();
    saveNames.pop_front();
    // The comma stores the error code first and then returns FALSE.
    if (name.size() + 1 > dialog->nMaxFile) return m_nDialogError = FNERR_BUFFERTOOSMALL, FALSE;
    std::memcpy(dialog->lpstrFile, name.c_str(), name.size() + 1);
    return TRUE;
}

DWORD Network::CommDlgExtendedError() { return m_nDialogError; }

}  // namespace sim
