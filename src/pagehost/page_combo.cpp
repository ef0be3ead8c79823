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

fw::HandlerTable<CPageComboBox> CPageComboBox::Handlers() {
    static constexpr fw::Handler<CPageComboBox> rows[] = {
        fw::OnReflectedCommand<&CPageComboBox::OnSelChange>(CBN_SELCHANGE),
        fw::OnChar<&CPageComboBox::OnChar>(),
    };
    return rows;
}
