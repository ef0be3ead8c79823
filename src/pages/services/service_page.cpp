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
    SetModified();
}

void CServicePage::OnControl(int, int code) {
    if (code == EN_CHANGE || code == CBN_SELCHANGE || code == BN_CLICKED) SetChanged();
}

void CServicePage::Refuse(int id, const char* message) const { RefuseField(Handle(), id, message); }

bool CServicePage::OnApply() {
    bool saved = !m_bChanged || Save();
    if (saved && m_bChanged) {
        // Shows what the machine reports now.
        Fill();
        SetModified(false);
    }
    return saved;
}

// Every command of a control goes to the page's OnControl; the rest to the dialog.
bool CServicePage::OnCommand(UINT id, UINT code, HWND from) {
    if (!from) return false;
    OnControl(static_cast<int>(id), static_cast<int>(code));
    return true;
}

// The window goes on to its default processing.
bool CServicePage::OnDestroy() {
    OnDestroyPage();
    return false;
}

fw::HandlerTable<CServicePage> CServicePage::Handlers() {
    static constexpr fw::Handler<CServicePage> rows[] = {
        fw::OnCommand<&CServicePage::OnCommand>(),
        fw::OnMessage<&CServicePage::OnDestroy>(WM_DESTROY),
    };
    return rows;
}
