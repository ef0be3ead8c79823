#include "pages/services/service_page.h"

#include "pages/services/service_fields.h"

bool CServicePage::OnInitDialog() {
    UpdateData(false);
    Fill();
    return true;
}

void CServicePage::SetChanged() {
    if (m_bFilling) return;
    m_bChanged = true;
    ::SendMessageA(SheetHandle(), PSM_CHANGED, reinterpret_cast<WPARAM>(Handle()), 0);
}

void CServicePage::OnControl(int, int code) {
    if (code == EN_CHANGE || code == CBN_SELCHANGE || code == BN_CLICKED) SetChanged();
}

void CServicePage::Refuse(int id, const char* message) const { RefuseField(Handle(), id, message); }

bool CServicePage::HandleMessage(const fw::Message& m, LRESULT& result) {
    if (m.id == WM_NOTIFY && reinterpret_cast<const NMHDR*>(m.lp)->code == static_cast<UINT>(PSN_APPLY)) {
        bool saved = !m_bChanged || Save();
        if (saved && m_bChanged) {
            // Shows what the machine reports now.
            Fill();
            ::SendMessageA(SheetHandle(), PSM_UNCHANGED, reinterpret_cast<WPARAM>(Handle()), 0);
        }
        result = saved ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        return true;
    }
    if (m.id == WM_COMMAND && m.lp != 0) {
        OnControl(LOWORD(m.wp), HIWORD(m.wp));
        return true;
    }
    if (m.id == WM_DESTROY) OnDestroyPage();
    return fw::PropertyPage::HandleMessage(m, result);
}
