// The right pane: a form on dialog IDD_TABVIEW holding the page host, which it keeps sized to the
// pane. It offers every command to the page on show first, then takes the commands that act on
// whichever page is on show: refresh, copy and export.
#pragma once
#include "framework/dialog.h"
#include "framework/view.h"
#include "pagehost/page_tab_ctrl.h"

class CTabView : public fw::WithHandlers<CTabView, fw::Dialog>, public fw::WithCommands<CTabView, fw::View> {
public:
    explicit CTabView(const HostContext& context);
    bool CreateView(HWND splitter, UINT id);
    bool DestroyWindow() override;
    HWND ViewHandle() const override { return Handle(); }
    // F6 stops at the page selector and the page on show; Tab moves between the tab strip and
    // the page; the page takes the focus.
    std::vector<HWND> CycleStops() const override;
    std::vector<HWND> TabStops() const override;
    HWND FocusTarget() const override;

    // The pages first (the host's order), then this view's own commands.
    bool RunCommand(UINT id) override;
    bool UpdateCommand(fw::CommandUI& ui) override;
    bool HasCommand(UINT id) const override;

    CPageTabCtrl m_wndTabCtrl;

    static fw::CommandTable<CTabView> Commands();

    static fw::HandlerTable<CTabView> Handlers();

protected:
    // A child form: Enter and Esc do not close it.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnSize(UINT type, int cx, int cy);
    void OnPageRefresh(UINT);
    void OnCopy(UINT);
    void OnExportList(UINT);

    HostContext m_ctxHost;
};
