// Wrappers of the common controls. Each is a Window bound to the control it created or
// subclassed; pages derive from them. Methods stand for the control's messages. Item texts go
// in and come out wide (the controls keep wide text whatever the window's character set), so
// that a name from a machine is shown as the machine gave it.
#pragma once
#include "framework/handler_table.h"

#include <string>

namespace fw {

// SysTreeView32.
class TreeCtrl : public Window {
public:
    bool CreateTree(DWORD style, const RECT& rect, HWND parent, UINT id);
    // TVM_INSERTITEMW.
    HTREEITEM Insert(const std::wstring& text, int image, HTREEITEM parent = TVI_ROOT,
                     HTREEITEM after = TVI_LAST, LPARAM data = 0, int children = -1) const;
    // The program's own narrow text (the system code page).
    HTREEITEM Insert(const std::string& text, int image, HTREEITEM parent = TVI_ROOT,
                     HTREEITEM after = TVI_LAST, LPARAM data = 0, int children = -1) const;
    bool DeleteAll() const { return Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != 0; }
    bool Delete(HTREEITEM item) const { return Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != 0; }
    bool Expand(HTREEITEM item, UINT action = TVE_EXPAND) const {
        return Send(TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)) != 0;
    }
    HTREEITEM Next(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM Root() const { return Next(nullptr, TVGN_ROOT); }
    HTREEITEM Child(HTREEITEM item) const { return Next(item, TVGN_CHILD); }
    HTREEITEM Sibling(HTREEITEM item) const { return Next(item, TVGN_NEXT); }
    HTREEITEM Parent(HTREEITEM item) const { return Next(item, TVGN_PARENT); }
    HTREEITEM Selection() const { return Next(nullptr, TVGN_CARET); }
    bool IsExpanded(HTREEITEM item) const {
        return (Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }
    bool Select(HTREEITEM item, UINT code = TVGN_CARET) const {
        return Send(TVM_SELECTITEM, code, reinterpret_cast<LPARAM>(item)) != 0;
    }
    // TVM_GETITEMW: the whole text.
    std::wstring Text(HTREEITEM item) const;
    // Whether the item's text is exactly `text`, read without building a string for it.
    bool TextEquals(HTREEITEM item, const std::wstring& text) const;
    LPARAM Data(HTREEITEM item) const;
    int ChildrenFlag(HTREEITEM item) const;
    void SetChildrenFlag(HTREEITEM item, int children) const;
    HTREEITEM HitTest(POINT client) const;
    void SetImageList(HIMAGELIST list, int which = TVSIL_NORMAL) const {
        Send(TVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list));
    }
};

// SysListView32 in any of its four views.
class ListCtrl : public Window {
public:
    bool CreateList(DWORD style, const RECT& rect, HWND parent, UINT id);
    void InsertColumn(int index, const char* header, int width, int format = LVCFMT_LEFT) const;
    // Every column's width, in pixels at `fromDpi`, made the same at `toDpi`.
    void ScaleColumns(int fromDpi, int toDpi) const;
    // Adds a row after the last one, where a list without a sort style puts it; -1 on refusal
    // (LVM_INSERTITEMW).
    int AppendRow(const std::wstring& text, int image, LPARAM data) const;
    // LVM_SETITEMTEXTW.
    void SetText(int row, int column, const std::wstring& text) const;
    // LVM_GETITEMTEXTW: the whole text.
    std::wstring Text(int row, int column) const;
    LPARAM Data(int row) const;
    void SetData(int row, LPARAM data) const;
    int Count() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
    int Selected() const { return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); }
    bool DeleteAllItems() const { return Send(LVM_DELETEALLITEMS) != 0; }
    int HitTest(POINT client) const;
    bool SortItems(PFNLVCOMPARE compare, LPARAM param) const {
        return Send(LVM_SORTITEMS, static_cast<WPARAM>(param), reinterpret_cast<LPARAM>(compare)) != 0;
    }
    void SetImageList(HIMAGELIST list, int which) const { Send(LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list)); }
};

// While it lives, the list takes rows where they are added, in the details view and without
// drawing: for rows that come in the list's text order already. The control's own sorted
// placement searches from the top and moves every row below, and its icon views place each
// new row as it comes; both grow with the square of the rows. The style comes back when it
// ends, and with it the control's own layout of the rows for the view.
class ListFillMode {
public:
    explicit ListFillMode(const ListCtrl& list) : m_rList(list), m_nStyle(list.Style()) {
        m_rList.Send(WM_SETREDRAW, FALSE);
        m_rList.SetStyle((m_nStyle & ~(LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_TYPEMASK)) | LVS_REPORT);
    }
    ListFillMode(const ListFillMode&) = delete;
    ListFillMode& operator=(const ListFillMode&) = delete;
    ~ListFillMode() {
        m_rList.SetStyle(m_nStyle);
        m_rList.Send(WM_SETREDRAW, TRUE);
    }

private:
    const ListCtrl& m_rList;
    DWORD m_nStyle;
};

// SysTabControl32.
class TabCtrl : public Window {
public:
    void InsertTab(int index, const char* caption, int image) const;
    int CurSel() const { return static_cast<int>(Send(TCM_GETCURSEL)); }
    void SetCurSel(int index) const { Send(TCM_SETCURSEL, index); }
    // Takes the pressed mark off every tab but the selected one. Wine's strip moves the
    // selection on an arrow key without moving the mark, and ignores a click while a tab
    // other than the selected one carries it.
    void UnmarkUnselectedTabs() const;
};

// ComboBox.
class ComboBox : public Window {
public:
    int InsertString(int index, const char* text) const {
        return static_cast<int>(Send(CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
    }
    int CurSel() const { return static_cast<int>(Send(CB_GETCURSEL)); }
    void SetCurSel(int index) const { Send(CB_SETCURSEL, index); }
};

}  // namespace fw
