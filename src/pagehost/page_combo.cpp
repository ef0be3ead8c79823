/*
 * Passes the index of a newly selected entry to the callback, and sends the focus to pane 0 on
 * Tab.
 */
#include "pagehost/page_combo.h"

void CPageComboBox::OnSelChange() { m_fnSelect(CurSel()); }

// Tab moves the focus to the network tree.
bool CPageComboBox::OnChar(UINT ch) {
    if (ch != '\t') return false;
    ::SetFocus(m_pSplitter.PaneHandle(0));
    // Handled, so the combo's default processing gets no Tab.
    return true;
}

fw::HandlerTable<CPageComboBox> CPageComboBox::Handlers() {
    static constexpr fw::Handler<CPageComboBox> rows[] = {
        fw::OnReflectedCommand<&CPageComboBox::OnSelChange>(CBN_SELCHANGE),
        fw::OnChar<&CPageComboBox::OnChar>(),
    };
    return rows;
}
