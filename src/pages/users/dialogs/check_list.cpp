/*
 * Keeps each row's check mark in the list view's state image, where image 1 is the empty box and
 * image 2 the checked one. Attach comes first, since it turns on the check boxes and makes the
 * column.
 */
#include "pages/users/dialogs/check_list.h"

#include "framework/dpi.h"

void CCheckList::Attach(HWND list, HIMAGELIST images) {
    Subclass(list);
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    SetImageList(images, LVSIL_SMALL);
    RECT rc{};
    ::GetClientRect(list, &rc);
    // Room is left for a vertical scroll bar, so that its appearance does not bring a horizontal
    // one.
    InsertColumn(0, "", rc.right - fw::SystemMetric(SM_CXVSCROLL, fw::DpiOf(list)));
}

int CCheckList::Add(const std::wstring& text, int image, bool checked, LPARAM data) const {
    int row = AppendRow(text, image, data);
    LVITEMW state{};
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    Send(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    return row;
}

bool CCheckList::IsChecked(int row) const {
    UINT state = static_cast<UINT>(Send(LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}
