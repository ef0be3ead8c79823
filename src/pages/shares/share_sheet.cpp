#include "pages/shares/share_sheet.h"

#include "framework/dpi.h"
#include "framework/error_text.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "netapi/machine.h"
#include "pages/selection_keeper.h"
#include "netapi/netapi.h"
#include "res/resource.h"
#include "pages/shares/share_commands.h"
#include "pages/shares/share_ctrl.h"

CSharePropSheet::CSharePropSheet(CShareCtrl& shares, const netapi::Machine& machine, const std::wstring& share,
                                 const std::wstring& caption, HWND parent, UINT firstPage)
    : fw::PropertySheet(caption, parent, firstPage), m_wndShares(shares), m_strShare(share), m_machine(machine) {
    m_imlConnections = fw::LoadImageStrip(IDB_CONNECTIONS, 16, fw::DpiOf(parent));
    m_nReadStatus = ReadShareInfo();
    HideApplyButton();
    AddPage(m_pageProperties);
    AddPage(m_pageConnections);
}

namespace {

// The share's information at `level`; 0 or the machine's error, ERROR_INVALID_DATA for an
// answer without a buffer.
template <class Info>
NET_API_STATUS ReadAtLevel(const std::wstring& machine, const std::wstring& share, DWORD level,
                           fw::NetBuffer<Info>& out) {
    fw::NetBuffer<Info> info;
    NET_API_STATUS status = sys().NetShareGetInfo(netapi::Arg(machine), netapi::Arg(share), level, info.put());
    if (!netapi::Succeeded(status)) info.reset();
    else if (!info) status = ERROR_INVALID_DATA;
    out = std::move(info);
    return netapi::Succeeded(status) ? 0 : status;
}

}  // namespace

NET_API_STATUS CSharePropSheet::ReadShareInfo() {
    m_pShareSummary.reset();
    NET_API_STATUS status = ReadAtLevel(m_machine.Server(), m_strShare, 502, m_pShareInfo);
    // Administrators alone read the details: anyone else gets the summary.
    if (status == ERROR_ACCESS_DENIED) status = ReadAtLevel(m_machine.Server(), m_strShare, 1, m_pShareSummary);
    return status;
}

void CSharePropSheet::ShowReadFailure(NET_API_STATUS status) const {
    fw::AppMessageBox(L"Unable to read the share " + m_strShare + L" on " + m_machine.Shown() +
                          L":\n" + fw::Widen(fw::ErrorSentence(status)),
                      MB_OK | MB_ICONEXCLAMATION);
}

std::wstring CSharePropSheet::AdminOnlyText(const wchar_t* fields) const {
    if (m_pShareInfo || !m_pShareSummary) return std::wstring();
    return std::wstring(fields) + L" need administrator rights on " + m_machine.Shown() + L".";
}

void CSharePropSheet::SetShareTitle() const { SetTitle(L"Share - " + m_strShare); }

void ShowShareSheet(CShareCtrl& shares, const netapi::Machine& machine, HWND parent, UINT firstPage) {
    const CShareItem* record = shares.SelectedShare();
    if (!record) return;
    const std::wstring share = record->m_strName;
    CSharePropSheet sheet(shares, machine, share, share + L" on " + machine.Server(), parent, firstPage);
    if (sheet.m_pShareInfo || sheet.m_pShareSummary) sheet.DoModal();
    else sheet.ShowReadFailure(sheet.m_nReadStatus);
}

CSharePropPage::CSharePropPage() : WithHandlers(IDD_SHARE_PROPERTIES) {}

CSharePropSheet& CSharePropPage::Owner() const { return *static_cast<CSharePropSheet*>(Sheet()); }

void CSharePropPage::DoDataExchange(fw::DataExchange& dx) {
    dx.Control(IDC_USERS_SPIN, m_spinUsers);
    dx.Text(IDC_SHARE_TITLE, m_strTitle);
    dx.Text(IDC_REMARKS, m_strRemarks);
    dx.Text(IDC_LOCATION, m_strLocation);
}

bool CSharePropPage::OnInitDialog() {
    UpdateData(false);
    ::SendDlgItemMessageA(Handle(), IDC_USERS_SPIN, UDM_SETRANGE32, 0, 10);
    CSharePropSheet& sheet = Owner();
    m_strTitle = sheet.m_strShare + L" on " + sheet.m_machine.Name();
    if (const SHARE_INFO_502* info = sheet.m_pShareInfo.get()) {
        m_strRemarks = netapi::Text(info->shi502_remark);
        m_strLocation = netapi::Text(info->shi502_path);
        if (info->shi502_max_uses == SHI_USES_UNLIMITED) {
            CheckRadio(IDC_MAX_ALLOWED, IDC_ALLOW, IDC_MAX_ALLOWED);
            SetItemText(IDC_USERS_EDIT, "");
        } else {
            CheckRadio(IDC_MAX_ALLOWED, IDC_ALLOW, IDC_ALLOW);
            SetItemText(IDC_USERS_EDIT, std::to_string(static_cast<long>(info->shi502_max_uses)));
        }
    } else if (const SHARE_INFO_1* summary = sheet.m_pShareSummary.get()) {
        // Read-only from the summary: what it cannot fill stays empty and disabled.
        m_strRemarks = netapi::Text(summary->shi1_remark);
        for (int id : {IDC_LOCATION, IDC_USERS_SPIN}) ::EnableWindow(Item(id), FALSE);
    }
    SetItemText(IDC_SHARE_ADMIN_ONLY, sheet.AdminOnlyText(L"The location and the user limit"));
    UpdateData(false);
    sheet.SetShareTitle();
    return true;
}

void CSharePropPage::OnRemoveShare() {
    CSharePropSheet& sheet = Owner();
    if (!StopSharing(sheet.m_wndShares, sheet.m_machine)) return;
    ReloadKeepingPlace(sheet.m_wndShares, sheet.m_machine);
    sheet.EndDialog(1);
}

fw::HandlerTable<CSharePropPage> CSharePropPage::Handlers() {
    static constexpr fw::Handler<CSharePropPage> rows[] = {
        fw::OnControl<&CSharePropPage::OnRemoveShare>(IDC_REMOVE_SHARE),
    };
    return rows;
}
