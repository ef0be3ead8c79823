#include "pagehost/page_combo.h"

void CPageComboBox::OnSelChange() { m_fnSelect(CurSel()); }

// Tab moves the focus to the network tree.
bool CPageComboBox::OnChar(UINT ch) {
    if (ch != '\t') return false;
    ::SetFocus(m_pSplitter.PaneHandle(0));
    return true;
}

bool CPageComboBox::HandleMessage(const fw::Message& m, LRESULT& result) {
    static constexpr fw::Handler<CPageComboBox> table[] = {
        fw::OnReflectedCommand<CPageComboBox, &CPageComboBox::OnSelChange>(CBN_SELCHANGE),
        fw::OnChar<CPageComboBox, &CPageComboBox::OnChar>(),
    };
    return fw::Dispatch(*this, table, m, result) || fw::ComboBox::HandleMessage(m, result);
}
