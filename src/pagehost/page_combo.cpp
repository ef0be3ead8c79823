#include "pagehost/page_combo.h"

#include "app/admin_app.h"
#include "app/main_frame.h"
#include "pagehost/page_tab_ctrl.h"

void CPageComboBox::OnSelChange() { PageHost().SelectPage(CurSel()); }

// Tab moves the focus to the network tree.
bool CPageComboBox::OnChar(UINT ch) {
    if (ch != '\t') return false;
    ::SetFocus(MainFrame().m_wndSplitter.PaneHandle(0));
    return true;
}

bool CPageComboBox::HandleMessage(const fw::Message& m, LRESULT& result) {
    static constexpr fw::Handler<CPageComboBox> table[] = {
        fw::OnReflectedCommand<CPageComboBox, &CPageComboBox::OnSelChange>(CBN_SELCHANGE),
        fw::OnChar<CPageComboBox, &CPageComboBox::OnChar>(),
    };
    return fw::Dispatch(*this, table, m, result) || fw::ComboBox::HandleMessage(m, result);
}
