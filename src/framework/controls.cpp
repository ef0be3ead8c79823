/*
 * Carries out tree, list and tab operations by filling a control structure on the stack and
 * sending it as a message to the wrapped window. Nothing is kept on this side: items, texts and
 * data live in the control, and callers hold only handles or row indexes into it. Item texts
 * travel in the wide messages, and reading one whole goes through ReadText, which repeats the
 * request with a growing buffer. The narrow messages serve column headers, tab captions and fields
 * that carry no text.
 */
#include "framework/controls.h"

#include "framework/strings.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace fw {

bool TreeCtrl::CreateTree(DWORD style, const RECT& rect, HWND parent, UINT id) {
    return Create(WC_TREEVIEWA, "", style, rect, parent, id);
}

// The control copies the text during the message, so the string need not outlive the call; the
// const_cast only satisfies the structure, which is shared with reads.
HTREEITEM TreeCtrl::Insert(const std::wstring& text, int image, HTREEITEM parent, HTREEITEM after, LPARAM data,
                           int children) const {
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    ins.item.pszText = const_cast<wchar_t*>(text.c_str());
    ins.item.iImage = image;
    // Without its own value here, a selected item would switch to image 0.
    ins.item.iSelectedImage = image;
    ins.item.lParam = data;
    // A negative `children` leaves the field out, and the control judges by the items really
    // inserted. A value of 1 gives an expand button to an item whose children are not there yet.
    if (children >= 0) {
        ins.item.mask |= TVIF_CHILDREN;
        ins.item.cChildren = children;
    }
    return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

HTREEITEM TreeCtrl::Insert(const std::string& text, int image, HTREEITEM parent, HTREEITEM after, LPARAM data,
                           int children) const {
    return Insert(Widen(text), image, parent, after, data, children);
}

namespace {

// The controls do not tell a text's length: read into a larger buffer until it fits.
template <class Read>
std::wstring ReadText(Read read) {
    // Zeroed, so a read that writes nothing yields an empty string.
    wchar_t small[256] = {};  // most texts fit: no allocation for them
    const size_t smallSize = sizeof small / sizeof small[0];
    read(small, static_cast<int>(smallSize));
    size_t fits = wcsnlen(small, smallSize);
    // A full buffer can't be told from a cut text, so one place must stay free beyond the
    // terminator: 254 characters are accepted, 255 are read again with 512 places.
    if (fits + 1 < smallSize) return std::wstring(small, fits);
    for (size_t size = 2 * smallSize;; size *= 2) {
        std::vector<wchar_t> buffer(size, L'\0');
        read(buffer.data(), static_cast<int>(size));
        // A text that did not fit may come back cut, or without its terminator.
        size_t length = wcsnlen(buffer.data(), size);
        // Doubling ends at 1 << 20 places, where the text is returned even if cut. Without a
        // terminator `length` equals `size`, and the min keeps it to size - 1 characters.
        if (length + 1 < size || size >= 1 << 20) return std::wstring(buffer.data(), std::min(length, size - 1));
    }
}

}  // namespace

std::wstring TreeCtrl::Text(HTREEITEM item) const {
    return ReadText([&](wchar_t* buffer, int size) {
        TVITEMW tvi{};
        tvi.mask = TVIF_TEXT;
        tvi.hItem = item;
        tvi.pszText = buffer;
        tvi.cchTextMax = size;
        Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
    });
}

bool TreeCtrl::TextEquals(HTREEITEM item, const std::wstring& text) const {
    wchar_t buffer[256];
    const size_t capacity = sizeof buffer / sizeof buffer[0];
    // Up to 254 characters are compared on the stack; longer ones take the allocating path.
    if (text.size() + 2 > capacity) return Text(item) == text;
    // One character more than the text: a longer item text cannot pass for it.
    TVITEMW tvi{};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = buffer;
    // For "abc" the control gets 5 places: an item "abcdef" comes back as "abcd", whose length 4
    // already differs.
    tvi.cchTextMax = static_cast<int>(text.size() + 2);
    // The buffer is not initialised, so after a failed read this makes the item count as empty
    // text.
    buffer[0] = L'\0';
    Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
    size_t length = wcsnlen(buffer, text.size() + 2);
    return length == text.size() && std::wmemcmp(buffer, text.data(), length) == 0;
}

// 0 stands both for a failed read and for a stored 0.
LPARAM TreeCtrl::Data(HTREEITEM item) const {
    TVITEMA tvi{};
    tvi.mask = TVIF_PARAM;
    tvi.hItem = item;
    return Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi)) ? tvi.lParam : 0;
}

int TreeCtrl::ChildrenFlag(HTREEITEM item) const {
    TVITEMA tvi{};
    tvi.mask = TVIF_CHILDREN;
    tvi.hItem = item;
    Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
    return tvi.cChildren;
}

void TreeCtrl::SetChildrenFlag(HTREEITEM item, int children) const {
    TVITEMA tvi{};
    tvi.mask = TVIF_CHILDREN;
    tvi.hItem = item;
    tvi.cChildren = children;
    Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
}

// Takes client coordinates; null when no item is at the point. Which part of the item was hit is
// dropped.
HTREEITEM TreeCtrl::HitTest(POINT client) const {
    TVHITTESTINFO hit{};
    hit.pt = client;
    return reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

bool ListCtrl::CreateList(DWORD style, const RECT& rect, HWND parent, UINT id) {
    return Create(WC_LISTVIEWA, "", style, rect, parent, id);
}

void ListCtrl::InsertColumn(int index, const char* header, int width, int format) const {
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    col.fmt = format;
    col.cx = width;
    col.pszText = const_cast<char*>(header);
    // Ties the column to the sub-item of the same number, which SetText and Text address. Insert
    // columns in ascending order: one put before existing columns would share its number with
    // another.
    col.iSubItem = index;
    Send(LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&col));
}

void ListCtrl::ScaleColumns(int fromDpi, int toDpi) const {
    LVCOLUMNA col{};
    col.mask = LVCF_WIDTH;
    // By the column's own width: the list answers for the width in its details view only.
    for (int i = 0; Send(LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&col)); ++i) {
        // MulDiv rounds to the nearest pixel: 75 at 96 DPI becomes 94 at 120. `fromDpi` must not
        // be 0, for which it returns -1 instead of a width.
        col.cx = ::MulDiv(col.cx, toDpi, fromDpi);
        Send(LVM_SETCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
    }
}

int ListCtrl::AppendRow(const std::wstring& text, int image, LPARAM data) const {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // One past the last row. A list with a sort style may place the row elsewhere, so use the
    // returned index for further calls on it.
    item.iItem = Count();
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.iImage = image;
    item.lParam = data;
    return static_cast<int>(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void ListCtrl::SetText(int row, int column, const std::wstring& text) const {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    Send(LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

std::wstring ListCtrl::Text(int row, int column) const {
    return ReadText([&](wchar_t* buffer, int size) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = size;
        Send(LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    });
}

LPARAM ListCtrl::Data(int row) const {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    return Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

// SortItems hands these values, not row indexes, to its compare function.
void ListCtrl::SetData(int row, LPARAM data) const {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = data;
    Send(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

// Returns -1 when no row is at the point.
int ListCtrl::HitTest(POINT client) const {
    LVHITTESTINFO hit{};
    hit.pt = client;
    return static_cast<int>(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

void TabCtrl::InsertTab(int index, const char* caption, int image) const {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<char*>(caption);
    item.iImage = image;
    Send(TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
}

void TabCtrl::UnmarkUnselectedTabs() const {
    int selected = CurSel();
    for (int i = 0, n = static_cast<int>(Send(TCM_GETITEMCOUNT)); i < n; ++i) {
        if (i == selected) continue;
        TCITEMA item{};
        item.mask = TCIF_STATE;
        // The mask limits the change to this one bit; dwState is zero, so the bit is cleared and
        // the tab's other states stay.
        item.dwStateMask = TCIS_BUTTONPRESSED;
        Send(TCM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

}  // namespace fw
