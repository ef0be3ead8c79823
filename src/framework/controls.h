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

// A dialog's control, borrowed by its handle: the dialog owns the window. The wrappers below
// are values over it (fw::ComboBox(Item(IDC_...))), or over a Window that subclassed the
// control (ComboBoxT<Window>). Names and typed texts go in wide; the program's own texts
// (`const char*`) go in narrow, in the system code page, as the control takes them.
class Control {
public:
    explicit Control(HWND hwnd = nullptr) : m_hWnd(hwnd) {}
    HWND Handle() const { return m_hWnd; }

private:
    HWND m_hWnd;
};

namespace detail {
inline LRESULT SendWide(HWND hwnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageW(hwnd, msg, wp, lp); }
inline LRESULT SendNarrow(HWND hwnd, UINT msg, WPARAM wp, const char* text) {
    return ::SendMessageA(hwnd, msg, wp, reinterpret_cast<LPARAM>(text));
}
inline LPARAM TextParam(const std::wstring& text) { return reinterpret_cast<LPARAM>(text.c_str()); }
}  // namespace detail

// ComboBox: its entries, each with its item data, and the selection.
template <class Base>
class ComboBoxT : public Base {
public:
    using Base::Base;
    // CB_ADDSTRING: the entry's index, or CB_ERR / CB_ERRSPACE.
    int AddString(const std::wstring& text) const { return SendW(CB_ADDSTRING, 0, detail::TextParam(text)); }
    int AddString(const char* text) const {
        return static_cast<int>(detail::SendNarrow(this->Handle(), CB_ADDSTRING, 0, text));
    }
    // CB_ADDSTRING, then CB_SETITEMDATA on the entry made.
    int AddString(const std::wstring& text, LPARAM data) const { return WithData(AddString(text), data); }
    int AddString(const char* text, LPARAM data) const { return WithData(AddString(text), data); }
    // CB_INSERTSTRING.
    int InsertString(int index, const char* text) const {
        return static_cast<int>(detail::SendNarrow(this->Handle(), CB_INSERTSTRING, static_cast<WPARAM>(index), text));
    }
    void ResetContent() const { SendW(CB_RESETCONTENT); }
    int Count() const { return SendW(CB_GETCOUNT); }
    // CB_GETCURSEL: CB_ERR for none.
    int CurSel() const { return SendW(CB_GETCURSEL); }
    // CB_SETCURSEL; -1 selects none.
    void SetCurSel(int index) const { SendW(CB_SETCURSEL, static_cast<WPARAM>(index)); }
    LPARAM ItemData(int index) const { return detail::SendWide(this->Handle(), CB_GETITEMDATA, static_cast<WPARAM>(index)); }
    void SetItemData(int index, LPARAM data) const { SendW(CB_SETITEMDATA, static_cast<WPARAM>(index), data); }
    // The item data of the selected entry; CB_ERR when none is selected.
    LPARAM SelectedData() const {
        int index = CurSel();
        return index < 0 ? CB_ERR : ItemData(index);
    }
    // CB_LIMITTEXT: the most characters the edit of a drop-down takes as the user types.
    void LimitText(size_t length) const { SendW(CB_LIMITTEXT, static_cast<WPARAM>(length)); }
    // CB_SETEDITSEL: selects the whole text of the drop-down's edit.
    void SelectAllText() const { SendW(CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); }

private:
    int SendW(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
        return static_cast<int>(detail::SendWide(this->Handle(), msg, wp, lp));
    }
    int WithData(int index, LPARAM data) const {
        if (index >= 0) SetItemData(index, data);
        return index;
    }
};
using ComboBox = ComboBoxT<Control>;

// ListBox: its entries, each with its item data, and the selection (one, or several in a
// list of LBS_EXTENDEDSEL or LBS_MULTIPLESEL).
template <class Base>
class ListBoxT : public Base {
public:
    using Base::Base;
    // LB_ADDSTRING: the entry's index, or LB_ERR / LB_ERRSPACE.
    int AddString(const std::wstring& text) const { return SendW(LB_ADDSTRING, 0, detail::TextParam(text)); }
    // LB_ADDSTRING, then LB_SETITEMDATA on the entry made.
    int AddString(const std::wstring& text, LPARAM data) const {
        int index = AddString(text);
        if (index >= 0) SetItemData(index, data);
        return index;
    }
    void ResetContent() const { SendW(LB_RESETCONTENT); }
    int Count() const { return SendW(LB_GETCOUNT); }
    // LB_GETCURSEL (a list of one selection): LB_ERR for none.
    int CurSel() const { return SendW(LB_GETCURSEL); }
    void SetCurSel(int index) const { SendW(LB_SETCURSEL, static_cast<WPARAM>(index)); }
    // LB_GETSEL: whether the entry is among the selected.
    bool IsSelected(int index) const { return SendW(LB_GETSEL, static_cast<WPARAM>(index)) > 0; }
    LPARAM ItemData(int index) const { return detail::SendWide(this->Handle(), LB_GETITEMDATA, static_cast<WPARAM>(index)); }
    void SetItemData(int index, LPARAM data) const { SendW(LB_SETITEMDATA, static_cast<WPARAM>(index), data); }
    // The item data of the selected entry; LB_ERR when none is selected.
    LPARAM SelectedData() const {
        int index = CurSel();
        return index < 0 ? LB_ERR : ItemData(index);
    }
    // Selects the first entry whose item data is `data`; false when no entry has it.
    bool SelectData(LPARAM data) const {
        for (int i = 0, n = Count(); i < n; ++i) {
            if (ItemData(i) != data) continue;
            SetCurSel(i);
            return true;
        }
        return false;
    }

private:
    int SendW(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
        return static_cast<int>(detail::SendWide(this->Handle(), msg, wp, lp));
    }
};
using ListBox = ListBoxT<Control>;

// Edit.
template <class Base>
class EditT : public Base {
public:
    using Base::Base;
    // EM_LIMITTEXT: the most characters the user can type (a program can set more).
    void LimitText(size_t length) const { SendW(EM_LIMITTEXT, static_cast<WPARAM>(length)); }
    void SetReadOnly(bool readOnly) const { SendW(EM_SETREADONLY, readOnly ? TRUE : FALSE); }

private:
    void SendW(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { detail::SendWide(this->Handle(), msg, wp, lp); }
};
using Edit = EditT<Control>;

// Button.
template <class Base>
class ButtonT : public Base {
public:
    using Base::Base;
    // BM_SETSTYLE: a push button's look as the default button (BS_DEFPUSHBUTTON) or not (BS_PUSHBUTTON).
    void SetButtonStyle(DWORD style, bool redraw = true) const {
        detail::SendWide(this->Handle(), BM_SETSTYLE, style, redraw ? TRUE : FALSE);
    }
};
using Button = ButtonT<Control>;

}  // namespace fw
