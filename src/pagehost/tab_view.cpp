/*
 * Wraps the page host in a child dialog and passes it size, focus and commands. A command reaches
 * this view's own table only when the pages have not taken it, and the handlers there act on the
 * page on show. The dialog is made before the host, which is its child, and destroyed after it.
 */
#include "pagehost/tab_view.h"

#include "pagehost/page_export.h"
#include "res/resource.h"

CTabView::CTabView(const HostContext& context) : WithHandlers(IDD_TABVIEW), m_wndTabCtrl(context), m_ctxHost(context) {}

fw::CommandTable<CTabView> CTabView::Commands() {
    static const fw::Command<CTabView> rows[] = {
        {ID_PAGE_REFRESH, ID_PAGE_REFRESH, &CTabView::OnPageRefresh, nullptr},
        {ID_EDIT_COPY, ID_EDIT_COPY, &CTabView::OnCopy, nullptr},
        {ID_EXPORT_LIST, ID_EXPORT_LIST, &CTabView::OnExportList, nullptr},
    };
    return rows;
}

// The pages also answer true when a page's window could not be made and the user was told so: the
// view's own command is not tried then.
bool CTabView::RunCommand(UINT id) { return m_wndTabCtrl.RunPageCommand(id) || WithCommands::RunCommand(id); }

bool CTabView::UpdateCommand(fw::CommandUI& ui) {
    return m_wndTabCtrl.UpdatePageCommand(ui) || WithCommands::UpdateCommand(ui);
}

bool CTabView::HasCommand(UINT id) const { return m_wndTabCtrl.HasPageCommand(id) || WithCommands::HasCommand(id); }

bool CTabView::CreateView(HWND splitter, UINT id) {
    if (!CreateChild(splitter)) return false;
    ::SetWindowLongPtrA(Handle(), GWLP_ID, static_cast<LONG_PTR>(id));
    Show(SW_SHOW);
    RECT rc = ClientRect();
    if (!m_wndTabCtrl.Create(WS_CHILD | WS_VISIBLE, rc, Handle(), IDC_TABCTRL)) return false;
    // A new control does not take its parent's font by itself; FALSE asks for no redraw.
    m_wndTabCtrl.Send(WM_SETFONT, Send(WM_GETFONT), FALSE);
    return true;
}

std::vector<HWND> CTabView::CycleStops() const { return {m_wndTabCtrl.m_wndPageCombo.Handle(), FocusTarget()}; }

std::vector<HWND> CTabView::TabStops() const { return {m_wndTabCtrl.Handle(), FocusTarget()}; }

HWND CTabView::FocusTarget() const {
    CPage* page = m_wndTabCtrl.PageOnShow();
    // Without a page window to take the focus, the form itself stands in, so the stops built from
    // this hold no null for the page.
    return page && page->Control().Handle() ? page->Control().Handle() : Handle();
}

bool CTabView::DestroyWindow() {
    // First, while the tab control still has its window: the host stops the pages' reads and takes
    // its menus off the frame before it frees them. Destroying the dialog first would take its
    // child windows along.
    m_wndTabCtrl.DestroyWindow();
    return fw::Dialog::DestroyWindow();
}

void CTabView::OnSize(UINT, int cx, int cy) {
    // The form can be sized before the tab control exists. The extra pixel puts the control's
    // right and bottom edges outside the form: a pane of 300 by 200 gives a control of 301 by 201.
    if (m_wndTabCtrl.Handle()) m_wndTabCtrl.Move(0, 0, cx + 1, cy + 1, true);
}

void CTabView::OnPageRefresh(UINT) { m_wndTabCtrl.RefreshPage(); }

void CTabView::OnCopy(UINT) { CopyPageSelection(m_ctxHost.frame.Handle(), m_wndTabCtrl.ActivePage()); }

void CTabView::OnExportList(UINT) { ExportPage(m_ctxHost.frame.Handle(), m_wndTabCtrl.ActivePage()); }

fw::HandlerTable<CTabView> CTabView::Handlers() {
    static constexpr fw::Handler<CTabView> rows[] = {
        fw::OnSize<&CTabView::OnSize>(),
    };
    return rows;
}
