#include "framework/dialog.h"

#include "framework/dialog_placement.h"
#include "framework/focus.h"
#include "framework/strings.h"

#include <vector>

namespace fw {
namespace {

// A modal window's owner is a top-level window: given a child (a pane, a page), the system
// would disable only that child, and the window around it would stay live over the dialog.
HWND ModalOwner(HWND parent) { return parent ? ::GetAncestor(parent, GA_ROOT) : nullptr; }

// Over a property sheet's own procedure: a button that the sheet disables while it holds the
// focus (Apply, once applied) loses it to no one, and passes it on instead.
LRESULT CALLBACK KeepFocusInSheet(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
    if (msg == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hwnd, &KeepFocusInSheet, id);
        return ::DefSubclassProc(hwnd, msg, wp, lp);
    }
    HWND focus = ::GetFocus();
    LRESULT result = ::DefSubclassProc(hwnd, msg, wp, lp);
    if (focus && !::GetFocus() && ::IsWindow(focus) && !::IsWindowEnabled(focus) && ::IsChild(hwnd, focus)) {
        PassFocusOn(focus);
    }
    return result;
}

}  // namespace

void DataExchange::Text(int id, std::string& value) {
    if (m_bSave) value = NarrowForDisplay(m_rDialog.ItemText(id));
    else m_rDialog.SetItemText(id, value);
}

void DataExchange::Text(int id, std::wstring& value) {
    if (m_bSave) value = m_rDialog.ItemText(id);
    else m_rDialog.SetItemText(id, value);
}

std::wstring ControlText(HWND control) {
    int length = ::GetWindowTextLengthW(control);
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int read = ::GetWindowTextW(control, &text[0], length + 1);
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return text;
}

void DataExchange::Control(int id, Window& control) {
    if (!control.Handle()) control.Subclass(m_rDialog.Item(id));
}

INT_PTR Dialog::DoModal(HWND parent) {
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplateId), ModalOwner(parent), &DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

bool Dialog::CreateChild(HWND parent) {
    return ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId), parent, &DialogProc,
                                reinterpret_cast<LPARAM>(this)) != nullptr;
}

bool Dialog::UpdateData(bool save) {
    DataExchange dx(*this, save);
    DoDataExchange(dx);
    return true;
}

void Dialog::Bind(HWND hwnd) {
    ::SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
    AttachDialog(hwnd);
}

bool Dialog::OnDialogCommand(UINT id, UINT code, HWND from) {
    if (from ? code != BN_CLICKED : id != IDCANCEL) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

// Dialog messages: the result goes into DWLP_MSGRESULT.
HandlerTable<Dialog> Dialog::Handlers() {
    static constexpr Handler<Dialog> rows[] = {
        fw::OnCommand<&Dialog::OnDialogCommand>(),
    };
    return rows;
}

INT_PTR Dialog::Process(Dialog* self, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        if (msg == WM_INITDIALOG) {
            if (!self) return FALSE;
            self->Bind(hwnd);
            BOOL focusDefault = self->OnInitDialog() ? TRUE : FALSE;
            // Every modal dialog opens over its owner; forms and sheet pages are children.
            if (!(::GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD)) PlaceOnOwner(hwnd);
            return focusDefault;
        }
        if (!self) return FALSE;
        if (msg == WM_NCDESTROY) {
            self->DetachDialog();
            ::SetWindowLongPtrA(hwnd, DWLP_USER, 0);
            return FALSE;
        }
        LRESULT result = 0;
        if (!self->Offer({msg, wp, lp}, result)) return FALSE;
        ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
        return TRUE;
    } catch (...) {
        // Nothing may unwind into the system.
        return FALSE;
    }
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Dialog* self = msg == WM_INITDIALOG ? reinterpret_cast<Dialog*>(lp)
                                        : reinterpret_cast<Dialog*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
    return Process(self, hwnd, msg, wp, lp);
}

namespace {

// An edit that cannot be typed in: read-only, or disabled.
bool IsFieldToRead(HWND control) {
    char cls[16] = {};
    if (!::GetClassNameA(control, cls, sizeof cls) || lstrcmpiA(cls, "Edit") != 0) return false;
    return (::GetWindowLongA(control, GWL_STYLE) & ES_READONLY) || !::IsWindowEnabled(control);
}

}  // namespace

INT_PTR CALLBACK PropertyPage::PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // A page takes the tab's themed background, which an edit that cannot be typed in would
    // take too and look like one that can: such an edit keeps the face colour instead.
    if (msg == WM_CTLCOLORSTATIC && IsFieldToRead(reinterpret_cast<HWND>(lp))) {
        ::SetBkColor(reinterpret_cast<HDC>(wp), ::GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    // A page gets its PROPSHEETPAGE, whose lParam is the page object.
    PropertyPage* self = msg == WM_INITDIALOG
                             ? reinterpret_cast<PropertyPage*>(reinterpret_cast<PROPSHEETPAGEW*>(lp)->lParam)
                             : reinterpret_cast<PropertyPage*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
    if (msg == WM_INITDIALOG && self && self->m_pSheet) self->m_pSheet->m_hWnd = ::GetParent(hwnd);
    INT_PTR result = Process(self, hwnd, msg, wp, lp);
    // The first page is made once the sheet has its size: the sheet opens over its owner.
    if (msg == WM_INITDIALOG && self && self->m_pSheet && !self->m_pSheet->m_bPlaced) {
        self->m_pSheet->m_bPlaced = true;
        ::SetWindowSubclass(::GetParent(hwnd), &KeepFocusInSheet, 1, 0);
        PlaceOnOwner(::GetParent(hwnd));
    }
    return result;
}

void PropertyPage::SetModified(bool changed) const {
    ::SendMessageW(SheetHandle(), changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(Handle()), 0);
}

LRESULT PropertyPage::OnApplyNotify(const PSHNOTIFY&) { return OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; }

HandlerTable<PropertyPage> PropertyPage::Handlers() {
    static constexpr Handler<PropertyPage> rows[] = {
        fw::OnChildNotify<static_cast<UINT>(PSN_APPLY), &PropertyPage::OnApplyNotify>(),
    };
    return rows;
}

void PropertyPage::OnOK() { ::SendMessageA(SheetHandle(), PSM_PRESSBUTTON, PSBTN_OK, 0); }
void PropertyPage::OnCancel() { ::SendMessageA(SheetHandle(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0); }

void PropertySheet::AddPage(PropertyPage& page) {
    page.m_pSheet = this;
    m_vecPages.push_back(&page);
}

INT_PTR PropertySheet::DoModal() {
    std::vector<PROPSHEETPAGEW> pages(m_vecPages.size());
    for (size_t i = 0; i < m_vecPages.size(); ++i) {
        PROPSHEETPAGEW& p = pages[i];
        p.dwSize = sizeof p;
        p.hInstance = ::GetModuleHandleW(nullptr);
        p.pszTemplate = MAKEINTRESOURCEW(m_vecPages[i]->TemplateId());
        p.pfnDlgProc = &PropertyPage::PageProc;
        p.lParam = reinterpret_cast<LPARAM>(m_vecPages[i]);
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | (m_bNoApply ? PSH_NOAPPLYNOW : 0);
    header.hwndParent = ModalOwner(m_hWndParent);
    header.hInstance = ::GetModuleHandleW(nullptr);
    header.pszCaption = m_strCaption.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = m_nStartPage;
    header.ppsp = pages.data();
    m_nEndResult.reset();
    m_bPlaced = false;
    INT_PTR result = ::PropertySheetW(&header);
    m_hWnd = nullptr;
    return m_nEndResult ? *m_nEndResult : result;
}

void PropertySheet::SetTitle(const std::wstring& title) const {
    if (m_hWnd) ::SendMessageW(m_hWnd, PSM_SETTITLEW, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

void PropertySheet::EndDialog(int result) const {
    // Posted: a sheet ignores a button pressed while a page is still initialising, and a
    // page may end the sheet from its first display.
    if (!m_hWnd) return;
    m_nEndResult = result;
    ::PostMessageA(m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

}  // namespace fw
