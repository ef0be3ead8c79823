/*
 * Reads one share of a machine on a worker, then shows it in a modal property sheet.
 * ShowShareSheet sets the order: selection, read, sheet, so a failed read ends in a message and no
 * sheet is built. The sheet holds the details, and the properties page reaches them through
 * Owner(). Removing the share from that page reloads the list behind the sheet and closes the
 * sheet.
 */
#include "pages/shares/share_sheet.h"

#include "framework/dpi.h"
#include "framework/error_text.h"
#include "framework/modal_work.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "netapi/machine.h"
#include "pages/selection_keeper.h"
#include "netapi/netapi.h"
#include "res/resource.h"
#include "pages/shares/share_commands.h"
#include "pages/shares/share_ctrl.h"

CSharePropSheet::CSharePropSheet(CShareCtrl& shares, const netapi::Machine& machine, const std::wstring& share,
                                 const CShareDetails& details, const std::wstring& caption, HWND parent, UINT firstPage)
    : fw::PropertySheet(caption, parent, firstPage), m_wndShares(shares), m_strShare(share), m_machine(machine),
      m_details(details) {
    m_imlConnections = fw::LoadImageStrip(IDB_CONNECTIONS, 16, fw::DpiOf(parent));
    HideApplyButton();
    // The order of these calls sets the page numbers, properties 0 and connections 1, which the
    // firstPage values given to ShowShareSheet rely on.
    AddPage(m_pageProperties);
    AddPage(m_pageConnections);
}

std::wstring CSharePropSheet::AdminOnlyText(const wchar_t* fields) const {
    if (!m_details.m_bSummary) return std::wstring();
    return std::wstring(fields) + L" need administrator rights on " + m_machine.Shown() + L".";
}

void CSharePropSheet::SetShareTitle() const { SetTitle(L"Share - " + m_strShare); }

void ShowShareReadFailure(const netapi::Machine& machine, const std::wstring& share, NET_API_STATUS status) {
    fw::AppMessageBox(L"Unable to read the share " + share + L" on " + machine.Shown() + L":\n" +
                          fw::Widen(fw::ErrorSentence(status)),
                      MB_OK | MB_ICONEXCLAMATION);
}

void ShowShareSheet(CShareCtrl& shares, const netapi::Machine& machine, HWND parent, UINT firstPage) {
    const CShareItem* record = shares.SelectedShare();
    if (!record) return;
    // Copied, so that neither the worker nor the sheet depends on the list's record after the
    // wait.
    const std::wstring share = record->m_strName;
    struct Opening {
        NET_API_STATUS status = 0;
        CShareDetails details;
        std::optional<CConnectionsRead> connections;  // opening on the connections page
    };
    const bool connections = firstPage == 1;
    std::optional<Opening> read = fw::RunModal(
        parent, L"Reading the share " + share + L" on " + machine.Shown() + L"\u2026", [machine, share, connections] {
            Opening out;
            out.status = ReadShareDetails(machine, share, out.details);
            // Connections are read only for a sheet opening on page 1, and after the details,
            // which the call takes.
            if (out.status == 0 && connections) out.connections = ReadConnections(machine, share, out.details);
            return out;
        });
    // An empty result is a wait given up and ends silently; a nonzero status ends with a message.
    if (!read) return;
    if (read->status) {
        ShowShareReadFailure(machine, share, read->status);
        return;
    }
    CSharePropSheet sheet(shares, machine, share, read->details, share + L" on " + machine.Server(), parent, firstPage);
    // Must come before DoModal, during which the page is first filled; it stays empty when the
    // sheet opens on page 0.
    sheet.m_pageConnections.m_firstRead = std::move(read->connections);
    sheet.DoModal();
}

CSharePropPage::CSharePropPage() : WithHandlers(IDD_SHARE_PROPERTIES) {}

// The cast holds because this page is a member of CSharePropSheet, whose constructor adds it.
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
    const CShareDetails& info = sheet.m_details;
    if (info.m_bDetails) {
        m_strRemarks = info.m_strRemark;
        m_strLocation = info.m_strPath;
        // SHI_USES_UNLIMITED is a DWORD of all ones and would print as -1 through the cast below,
        // so it gets its own radio button and an empty edit. A limit of 10 selects IDC_ALLOW and
        // shows "10".
        if (info.m_nMaxUses == SHI_USES_UNLIMITED) {
            CheckRadio(IDC_MAX_ALLOWED, IDC_ALLOW, IDC_MAX_ALLOWED);
            SetItemText(IDC_USERS_EDIT, "");
        } else {
            CheckRadio(IDC_MAX_ALLOWED, IDC_ALLOW, IDC_ALLOW);
            SetItemText(IDC_USERS_EDIT, std::to_string(static_cast<long>(info.m_nMaxUses)));
        }
    } else if (info.m_bSummary) {
        // Read-only from the summary: what it cannot fill stays empty and disabled.
        m_strRemarks = info.m_strRemark;
        for (int id : {IDC_LOCATION, IDC_USERS_SPIN}) ::EnableWindow(Item(id), FALSE);
    }
    SetItemText(IDC_SHARE_ADMIN_ONLY, sheet.AdminOnlyText(L"The location and the user limit"));
    // The strings assigned above reach their controls through this second exchange.
    UpdateData(false);
    sheet.SetShareTitle();
    return true;
}

void CSharePropPage::OnRemoveShare() {
    CSharePropSheet& sheet = Owner();
    if (!StopSharing(sheet.m_wndShares, sheet.m_machine)) return;
    // The list is reloaded here because ShowShareSheet ignores what DoModal returns; when
    // StopSharing answers false, the sheet stays open and the list untouched.
    ReloadKeepingPlace(sheet.m_wndShares, sheet.m_machine);
    sheet.EndDialog(1);
}

fw::HandlerTable<CSharePropPage> CSharePropPage::Handlers() {
    static constexpr fw::Handler<CSharePropPage> rows[] = {
        fw::OnControl<&CSharePropPage::OnRemoveShare>(IDC_REMOVE_SHARE),
    };
    return rows;
}
