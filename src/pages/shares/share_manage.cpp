// Our own share-management dialog: lists the machine's shares, creates a share and changes
// the remark and user limit of an existing one through the network management interface.
#include "pages/shares/share_manage.h"

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/fields.h"
#include "framework/ui.h"
#include "pages/text_limits.h"
#include "framework/error_text.h"
#include "netapi/machine_name.h"
#include "netapi/netapi.h"
#include "res/resource.h"

#include <cwchar>
#include <string>
#include <vector>

namespace shares {
namespace {

class ShareManageDialog : public fw::WithHandlers<ShareManageDialog, fw::Dialog> {
public:
    explicit ShareManageDialog(LPCWSTR machine) : WithHandlers(IDD_SHARE_MANAGE), m_strMachine(netapi::Text(machine)) {}

protected:
    bool OnInitDialog() override {
        SetTitle(L"Manage Shares - " + m_strMachine);
        ::CheckDlgButton(Handle(), IDC_SM_UNLIMITED, BST_CHECKED);
        LimitField(Handle(), IDC_SM_NAME, kShareNameLimit);
        LimitField(Handle(), IDC_SM_PATH, kSharePathLimit);
        LimitField(Handle(), IDC_SM_REMARK, kCommentLimit);
        OnUnlimited();
        FillList();
        return true;
    }

public:
    static fw::HandlerTable<ShareManageDialog> Handlers() {
        static constexpr fw::Handler<ShareManageDialog> rows[] = {
            fw::OnControl<&ShareManageDialog::ShowSelected>(IDC_SM_LIST, LBN_SELCHANGE),
            fw::OnControl<&ShareManageDialog::Create>(IDC_SM_CREATE),
            fw::OnControl<&ShareManageDialog::Apply>(IDC_SM_APPLY),
            fw::OnControl<&ShareManageDialog::OnUnlimited>(IDC_SM_UNLIMITED),
        };
        return rows;
    }

private:
    void OnUnlimited() { fw::EnableField(Item(IDC_SM_LIMIT), !IsChecked(IDC_SM_UNLIMITED)); }

    // Each entry of the list stands for a share by its position in m_vecShares.
    void FillList() {
        fw::ListBox list(Item(IDC_SM_LIST));
        list.ResetContent();
        m_vecShares.clear();
        netapi::EnumerateBatches<SHARE_INFO_1>(
            [&](fw::NetBuffer<SHARE_INFO_1>& buffer, DWORD& read, DWORD& total, DWORD& resume) {
                return sys().NetShareEnum(netapi::Arg(m_strMachine), 1, buffer.put(), 10000, &read, &total, &resume);
            },
            [&](const SHARE_INFO_1* entries, DWORD count) {
                for (DWORD i = 0; i < count; ++i) {
                    m_vecShares.push_back(netapi::Text(entries[i].shi1_netname));
                    list.AddString(m_vecShares.back(), static_cast<LPARAM>(m_vecShares.size() - 1));
                }
            });
    }

    // The machine's name of the selected share; empty for none.
    std::wstring SelectedName() const {
        LPARAM index = fw::ListBox(Item(IDC_SM_LIST)).SelectedData();
        return index >= 0 && static_cast<size_t>(index) < m_vecShares.size() ? m_vecShares[static_cast<size_t>(index)]
                                                                              : std::wstring();
    }

    void ShowSelected() {
        std::wstring name = SelectedName();
        fw::NetBuffer<SHARE_INFO_2> info;
        NET_API_STATUS status = sys().NetShareGetInfo(netapi::Arg(m_strMachine), netapi::Arg(name), 2, info.put());
        if (netapi::Succeeded(status) && !info) status = ERROR_INVALID_DATA;
        // Administrators alone read the details: anyone else sees the summary, read-only.
        if (status == ERROR_ACCESS_DENIED) {
            ShowSummary(name);
            return;
        }
        if (!netapi::Succeeded(status)) {
            ShowFailure("read the share", name, status);
            return;
        }
        ShowDetailsEnabled(true);
        SetItemText(IDC_SM_NAME, name);
        SetItemText(IDC_SM_PATH, netapi::Text(info.get()->shi2_path));
        SetItemText(IDC_SM_REMARK, netapi::Text(info.get()->shi2_remark));
        bool unlimited = info.get()->shi2_max_uses == SHI_USES_UNLIMITED;
        ::CheckDlgButton(Handle(), IDC_SM_UNLIMITED, unlimited ? BST_CHECKED : BST_UNCHECKED);
        SetItemText(IDC_SM_LIMIT, unlimited ? std::string() : std::to_string(info.get()->shi2_max_uses));
        fw::EnableField(Item(IDC_SM_LIMIT), !unlimited);
    }

    // The share's name and remark, which every account may read; the fields they cannot fill
    // and the changes disabled, with a line that says why.
    void ShowSummary(const std::wstring& name) {
        fw::NetBuffer<SHARE_INFO_1> summary;
        NET_API_STATUS status = sys().NetShareGetInfo(netapi::Arg(m_strMachine), netapi::Arg(name), 1, summary.put());
        if (netapi::Succeeded(status) && !summary) status = ERROR_INVALID_DATA;
        if (!netapi::Succeeded(status)) {
            ShowFailure("read the share", name, status);
            return;
        }
        SetItemText(IDC_SM_NAME, name);
        SetItemText(IDC_SM_PATH, std::string());
        SetItemText(IDC_SM_REMARK, netapi::Text(summary.get()->shi1_remark));
        SetItemText(IDC_SM_LIMIT, std::string());
        ::CheckDlgButton(Handle(), IDC_SM_UNLIMITED, BST_UNCHECKED);  // the limit is not known
        ShowDetailsEnabled(false);
    }

    // The fields of a share's details and its changes, enabled for an administrator; else
    // disabled, with the line that says they need administrator rights.
    void ShowDetailsEnabled(bool enabled) {
        for (int id : {IDC_SM_PATH, IDC_SM_REMARK, IDC_SM_UNLIMITED, IDC_SM_APPLY}) fw::EnableField(Item(id), enabled);
        if (enabled) OnUnlimited();
        else fw::EnableField(Item(IDC_SM_LIMIT), false);
        SetItemText(IDC_SM_ADMIN_ONLY, enabled ? std::wstring()
                                               : L"The path, the remark and the user limit need administrator rights on " +
                                                     netapi::ShownComputerName(m_strMachine) + L".");
    }

    DWORD Limit() const {
        if (IsChecked(IDC_SM_UNLIMITED)) return SHI_USES_UNLIMITED;
        return static_cast<DWORD>(std::wcstoul(ItemText(IDC_SM_LIMIT).c_str(), nullptr, 10));
    }

    bool RemarkFits() const { return FieldFits(Handle(), IDC_SM_REMARK, "remark", kCommentLimit); }

    void Create() {
        std::wstring name = ItemText(IDC_SM_NAME), path = ItemText(IDC_SM_PATH), remark = ItemText(IDC_SM_REMARK);
        if (name.empty() || path.empty()) {
            fw::AppMessageBox("Enter the share name and the path to share.", MB_OK | MB_ICONSTOP);
            return;
        }
        if (!FieldFits(Handle(), IDC_SM_NAME, "share name", kShareNameLimit) ||
            !FieldFits(Handle(), IDC_SM_PATH, "path", kSharePathLimit) || !RemarkFits()) {
            return;
        }
        SHARE_INFO_2 info{};
        info.shi2_netname = netapi::Arg(name);
        info.shi2_type = STYPE_DISKTREE;
        info.shi2_remark = netapi::Arg(remark);
        info.shi2_max_uses = Limit();
        info.shi2_path = netapi::Arg(path);
        DWORD parameter = 0;
        NET_API_STATUS status = sys().NetShareAdd(netapi::Arg(m_strMachine), 2, reinterpret_cast<LPBYTE>(&info), &parameter);
        if (!netapi::Succeeded(status)) {
            ShowFailure("create the share", name, status);
            return;
        }
        FillList();
    }

    void Apply() {
        std::wstring name = SelectedName();
        if (name.empty()) {
            fw::AppMessageBox("Select the share to change.", MB_OK | MB_ICONSTOP);
            return;
        }
        if (!RemarkFits()) return;
        std::wstring remark = ItemText(IDC_SM_REMARK);
        SHARE_INFO_1004 newRemark{netapi::Arg(remark)};
        SHARE_INFO_1006 newLimit{Limit()};
        DWORD parameter = 0;
        NET_API_STATUS status = sys().NetShareSetInfo(netapi::Arg(m_strMachine), netapi::Arg(name), 1004,
                                                      reinterpret_cast<LPBYTE>(&newRemark), &parameter);
        if (netapi::Succeeded(status)) {
            status = sys().NetShareSetInfo(netapi::Arg(m_strMachine), netapi::Arg(name), 1006,
                                           reinterpret_cast<LPBYTE>(&newLimit), &parameter);
        }
        if (!netapi::Succeeded(status)) {
            ShowFailure("change the share", name, status);
        }
    }

    // "Unable to create the share docs on ALPHA:", then the machine's reason.
    void ShowFailure(const char* what, const std::wstring& share, NET_API_STATUS status) const {
        fw::AppMessageBox(L"Unable to " + fw::Widen(what) + L" " + share + L" on " +
                              netapi::ShownComputerName(m_strMachine) + L":\n" + fw::Widen(fw::ErrorSentence(status)),
                          MB_OK | MB_ICONSTOP);
    }

    std::wstring m_strMachine;             // as the caller named it, whole
    std::vector<std::wstring> m_vecShares;  // the machine's share names, as the list's item data points to them
};

}  // namespace

void WINAPI OwnShareManage(HWND owner, LPCWSTR machine) {
    ShareManageDialog dialog(machine);
    dialog.DoModal(owner);
}

void RegisterOwnShareManage() {
    platform::RegisterStandIn("ntlanman.dll", "ShareManage", reinterpret_cast<FARPROC>(&OwnShareManage));
}

}  // namespace shares
