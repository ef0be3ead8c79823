// Dialogs on resource templates: modal dialogs and child forms with data exchange, and
// property sheets with their pages (the platform's PropertySheet). Modal dialogs and sheets
// are Unicode windows, so that their edit controls keep what the user types whole.
#pragma once
#include "framework/handler_table.h"

#include <optional>
#include <string>
#include <vector>

namespace fw {

class Dialog;

// Moves member texts into controls (save false) or back (save true).
class DataExchange {
public:
    DataExchange(Dialog& dialog, bool save) : m_rDialog(dialog), m_bSave(save) {}
    void Text(int id, std::string& value);
    void Text(int id, std::wstring& value);
    // Binds a control wrapper to the dialog's control.
    void Control(int id, Window& control);
    bool Saving() const { return m_bSave; }

private:
    Dialog& m_rDialog;
    bool m_bSave;
};

// The whole text of a control (GetWindowTextW).
std::wstring ControlText(HWND control);

class Dialog : public WithHandlers<Dialog, Window> {
public:
    explicit Dialog(UINT templateId) : m_nTemplateId(templateId) {}

    static HandlerTable<Dialog> Handlers();

    // Runs the dialog modally (DialogBoxParamW); returns what EndDialog was given. Its owner is
    // the top-level window of `parent`, which it disables while it runs.
    INT_PTR DoModal(HWND parent);
    // Creates the dialog as a modeless child (a form view).
    bool CreateChild(HWND parent);
    void EndDialog(INT_PTR result) const { ::EndDialog(Handle(), result); }
    bool UpdateData(bool save);

    HWND Item(int id) const { return ::GetDlgItem(Handle(), id); }
    // The program's own narrow text, or wide text (a name from a machine) as it is.
    void SetItemText(int id, const std::string& text) const { ::SetDlgItemTextA(Handle(), id, text.c_str()); }
    void SetItemText(int id, const std::wstring& text) const { ::SetDlgItemTextW(Handle(), id, text.c_str()); }
    // What the control holds, whole.
    std::wstring ItemText(int id) const { return ControlText(Item(id)); }
    void SetTitle(const std::wstring& title) const { ::SetWindowTextW(Handle(), title.c_str()); }
    // DM_SETDEFID: the push button that Enter presses.
    void SetDefID(int id) const { ::SendMessageW(Handle(), DM_SETDEFID, static_cast<WPARAM>(id), 0); }
    void CheckRadio(int first, int last, int id) const { ::CheckRadioButton(Handle(), first, last, id); }
    bool IsChecked(int id) const { return ::IsDlgButtonChecked(Handle(), id) == BST_CHECKED; }
    UINT TemplateId() const { return m_nTemplateId; }

protected:
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    static INT_PTR Process(Dialog* self, HWND, UINT, WPARAM, LPARAM);

    virtual bool OnInitDialog() {
        UpdateData(false);
        return true;
    }
    virtual void DoDataExchange(DataExchange&) {}
    virtual void OnOK() {
        if (UpdateData(true)) EndDialog(IDOK);
    }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

private:
    // OK and Cancel clicked, and Cancel from the keyboard (Esc) or a menu.
    bool OnDialogCommand(UINT id, UINT code, HWND from);
    void Bind(HWND hwnd);

    UINT m_nTemplateId;
};

class PropertySheet;

class PropertyPage : public WithHandlers<PropertyPage, Dialog> {
public:
    using WithHandlers::WithHandlers;
    PropertySheet* Sheet() const { return m_pSheet; }
    HWND SheetHandle() const { return ::GetParent(Handle()); }
    // PSM_CHANGED: the page has changes, and the sheet's Apply button comes on; or
    // PSM_UNCHANGED: it has none now, and the button goes off once no page has any.
    void SetModified(bool changed = true) const;

    static HandlerTable<PropertyPage> Handlers();

protected:
    // Apply or OK (PSN_APPLY, which the sheet sends to every page it has made): the page
    // writes what changed. False refuses: the sheet stays open on this page, everything as
    // typed.
    virtual bool OnApply() { return true; }
    // A page never ends itself: OK and Cancel that reach it (Esc in a multi-line edit closes
    // the edit's parent) press the sheet's buttons.
    void OnOK() final;
    void OnCancel() final;

private:
    friend class PropertySheet;
    LRESULT OnApplyNotify(const PSHNOTIFY&);
    static INT_PTR CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);
    PropertySheet* m_pSheet = nullptr;
};

class PropertySheet {
public:
    PropertySheet(std::wstring caption, HWND parent, UINT startPage)
        : m_strCaption(std::move(caption)), m_hWndParent(parent), m_nStartPage(startPage) {}
    virtual ~PropertySheet() = default;

    void AddPage(PropertyPage& page);
    void HideApplyButton() { m_bNoApply = true; }
    // Runs the sheet modally (PropertySheetW), owned by the top-level window of its parent;
    // returns what EndDialog was given, or else what the platform's PropertySheet returned.
    INT_PTR DoModal();
    HWND Handle() const { return m_hWnd; }
    // PSM_SETTITLEW with no style flags: the text becomes the whole caption.
    void SetTitle(const std::wstring& title) const;
    // Closes the modal sheet as its Cancel button would, once the current message is done;
    // DoModal then returns `result`.
    void EndDialog(int result) const;

private:
    friend class PropertyPage;
    std::wstring m_strCaption;
    HWND m_hWndParent;
    UINT m_nStartPage;
    bool m_bNoApply = false;
    std::vector<PropertyPage*> m_vecPages;
    mutable HWND m_hWnd = nullptr;
    mutable std::optional<int> m_nEndResult;  // what EndDialog was given while the sheet ran
    bool m_bPlaced = false;  // the sheet was put over its owner
};

}  // namespace fw
