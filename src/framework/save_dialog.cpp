#include "framework/save_dialog.h"

#include "seam/platform.h"

#include <dlgs.h>

#include <algorithm>
#include <cstring>

namespace fw {
namespace {

// The edit control the user types the name into: the name box itself (edt1), or the edit
// inside it (a combo box, cmb13, which may stand inside an extended combo box).
HWND EditIn(HWND window) {
    char kind[16] = {};
    ::GetClassNameA(window, kind, sizeof kind);
    if (lstrcmpiA(kind, "Edit") == 0) return window;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (HWND edit = EditIn(child)) return edit;
    }
    return nullptr;
}

HWND NameEdit(HWND dialog) {
    HWND box = ::GetDlgItem(dialog, cmb13);
    if (!box) box = ::GetDlgItem(dialog, edt1);
    return box ? EditIn(box) : nullptr;
}

// The characters a typed name may have: the dialog joins a relative name to the folder on
// show and adds the extension, into buffers of MAX_PATH characters that nothing guards
// (Wine's dialog ends the program when the text runs past them).
int NameRoom(HWND dialog, const char* extension) {
    char folder[MAX_PATH] = {};
    LRESULT length = ::SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    size_t used = (length > 0 && length <= static_cast<LRESULT>(sizeof folder) ? std::strlen(folder) + 1 : 0) +
                  (extension ? std::strlen(extension) + 1 : 0);
    return std::max(1, static_cast<int>(MAX_PATH - 1 - std::min<size_t>(used, MAX_PATH)));
}

// Limits the name box when the dialog is ready and whenever another folder is on show; a
// name already longer than the new room is cut to it.
UINT_PTR CALLBACK LimitNameBox(HWND child, UINT message, WPARAM, LPARAM lp) {
    if (message != WM_NOTIFY) return 0;
    const auto& notify = *reinterpret_cast<const OFNOTIFYA*>(lp);
    if (notify.hdr.code != CDN_INITDONE && notify.hdr.code != CDN_FOLDERCHANGE) return 0;
    HWND dialog = ::GetParent(child);
    HWND edit = NameEdit(dialog);
    if (!edit) return 0;
    int room = NameRoom(dialog, notify.lpOFN->lpstrDefExt);
    ::SendMessageA(edit, EM_LIMITTEXT, room, 0);
    if (::GetWindowTextLengthA(edit) > room) {
        ::SendMessageA(edit, EM_SETSEL, room, -1);
        ::SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
    }
    return 0;
}

}  // namespace

SaveChoice AskSaveName(HWND owner, const std::string& filter, const char* extension, const std::string& suggested) {
    char file[MAX_PATH] = {};
    suggested.copy(file, sizeof file - 1);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrDefExt = extension;
    dialog.lpfnHook = &LimitNameBox;
    // A hook takes the resizing away unless it is asked for.
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   OFN_ENABLEHOOK | OFN_ENABLESIZING;
    SaveChoice choice;
    choice.chosen = sys().GetSaveFileNameA(&dialog) != FALSE;
    if (choice.chosen) choice.path = file;
    else choice.error = sys().CommDlgExtendedError();
    return choice;
}

}  // namespace fw
