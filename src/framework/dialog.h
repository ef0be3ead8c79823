// Dialogs on resource templates: modal dialogs and child forms with data exchange, and
// property sheets with their pages (the platform's PropertySheet).
#pragma once
#include "framework/window.h"

#include <string>
#include <vector>

namespace fw {

class Dialog;

// Moves member texts into controls (save false) or back (save true).
class DataExchange {
public:
    DataExchange(Dialog& dialog, bool save) : dialog_(dialog), save_(save) {}
    void Text(int id, std::string& value);
    // Binds a control wrapper to the dialog's control.
    void Control(int id, Window& control);
    bool Saving() const { return save_; }

private:
    Dialog& dialog_;
    bool save_;
};

class Dialog : public Window {
public:
    explicit Dialog(UINT templateId) : templateId_(templateId) {}

    // Runs the dialog modally; returns what EndDialog was given.
    INT_PTR DoModal(HWND parent);
    // Creates the dialog as a modeless child (a form view).
    bool CreateChild(HWND parent);
    void EndDialog(INT_PTR result) const { ::EndDialog(Handle(), result); }
    bool UpdateData(bool save);

    HWND Item(int id) const { return ::GetDlgItem(Handle(), id); }
    void SetItemText(int id, const std::string& text) const { ::SetDlgItemTextA(Handle(), id, text.c_str()); }
    std::string ItemText(int id) const;
    void CheckRadio(int first, int last, int id) const { ::CheckRadioButton(Handle(), first, last, id); }
    bool IsChecked(int id) const { return ::IsDlgButtonChecked(Handle(), id) == BST_CHECKED; }
    UINT TemplateId() const { return templateId_; }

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
    // Dialog messages: the result goes into DWLP_MSGRESULT.
    bool HandleMessage(const Message& m, LRESULT& result) override;

private:
    void Bind(HWND hwnd);

    UINT templateId_;
};

class PropertySheet;

class PropertyPage : public Dialog {
public:
    using Dialog::Dialog;
    PropertySheet* Sheet() const { return sheet_; }
    HWND SheetHandle() const { return ::GetParent(Handle()); }

private:
    friend class PropertySheet;
    static INT_PTR CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);
    PropertySheet* sheet_ = nullptr;
};

class PropertySheet {
public:
    PropertySheet(std::string caption, HWND parent, UINT startPage)
        : caption_(std::move(caption)), parent_(parent), startPage_(startPage) {}
    virtual ~PropertySheet() = default;

    void AddPage(PropertyPage& page);
    void HideApplyButton() { noApply_ = true; }
    INT_PTR DoModal();
    HWND Handle() const { return hwnd_; }
    // PSM_SETTITLE with no style flags: the text becomes the whole caption.
    void SetTitle(const std::string& title) const;
    // Closes the modal sheet as its Cancel button would, once the current message is done.
    void EndDialog(int result) const;

private:
    friend class PropertyPage;
    std::string caption_;
    HWND parent_;
    UINT startPage_;
    bool noApply_ = false;
    std::vector<PropertyPage*> pages_;
    mutable HWND hwnd_ = nullptr;
};

}  // namespace fw
