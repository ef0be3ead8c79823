// Our own share-management dialog: lists the machine's shares, creates a share and changes
// the remark and user limit of an existing one through the network management interface.
#include "pages/shares/share_manage.h"

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/fields.h"
#include "framework/modal_work.h"
#include "framework/ui.h"
#include "pages/text_limits.h"
#include "framework/error_text.h"
#include "netapi/machine_name.h"
#include "netapi/netapi.h"
#include "res/resource.h"

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace shares {
namespace {

// The machine's share names (NetShareEnum, level 1, in batches), in its order.
std::vector<std::wstring> ReadShareNames(const std::wstring& machine) {
    std::vector<std::wstring> names;
    netapi::EnumerateBatches<SHARE_INFO_1>(
        [&](fw::NetBuffer<SHARE_INFO_1>& buffer, DWORD& read, DWORD& total, DWORD& resume) {
            return sys().NetShareEnum(netapi::Arg(machine), 1, buffer.put(), 10000, &read, &total, &resume);
        },
        [&](const SHARE_INFO_1* entries, DWORD count) {
            for (DWORD i = 0; i < count; ++i) names.push_back(netapi::Text(entries[i].shi1_netname));
        });
    return names;
}

// A share as the dialog shows it: its details (level 2) where this account may read them,
// else the summary every account may read (level 1).
struct ShareRead {
    NET_API_STATUS status = NERR_Success;
    bool details = false;
    std::wstring path, remark;
    DWORD maxUses = 0;
};

ShareRead ReadShare(const std::wstring& machine, const std::wstring& name) {
    ShareRead out;
    fw::NetBuffer<SHARE_INFO_2> info;
    out.status = sys().NetShareGetInfo(netapi::Arg(machine), netapi::Arg(name), 2, info.put());
    if (netapi::Succeeded(out.status) && !info) out.status = ERROR_INVALID_DATA;
    if (netapi::Succeeded(out.status)) {
        out.status = NERR_Success;
        out.details = true;
        out.path = netapi::Text(info.get()->shi2_path);
        out.remark = netapi::Text(info.get()->shi2_remark);
        out.maxUses = info.get()->shi2_max_uses;
        return out;
    }
    // Administrators alone read the details: anyone else sees the summary, read-only.
    if (out.status != ERROR_ACCESS_DENIED) return out;
    info.reset();
    fw::NetBuffer<SHARE_INFO_1> summary;
    out.status = sys().NetShareGetInfo(netapi::Arg(machine), netapi::Arg(name), 1, summary.put());
    if (netapi::Succeeded(out.status) && !summary) out.status = ERROR_INVALID_DATA;
    if (netapi::Succeeded(out.status)) {
        out.status = NERR_Success;
        out.remark = netapi::Text(summary.get()->shi1_remark);
    }
    return out;
}

class ShareManageDialog : public fw::WithHandlers<ShareManageDialog, fw::Dialog> {
public:
    // `shares`: the machine's share names, read before the dialog opens.
    ShareManageDialog(std::wstring machine, std::vector<std::wstring> shares)
        : WithHandlers(IDD_SHARE_MANAGE), m_strMachine(std::move(machine)), m_vecShares(std::move(shares)) {}

protected:
    bool OnInitDialog() override {
        SetTitle(L"Manage Shares - " + m_strMachine);
        ::CheckDlgButton(Handle(), IDC_SM_UNLIMITED, BST_CHECKED);
        LimitField(Handle(), IDC_SM_NAME, kShareNameLimit);
        LimitField(Handle(), IDC_SM_PATH, kSharePathLimit);
        LimitField(Handle(), IDC_SM_REMARK, kCommentLimit);
        OnUnlimited();
        ShowList(std::move(m_vecShares));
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

    // Reads the machine's shares on a worker, modal to the dialog, and lists them; each entry of
    // the list stands for a share by its position in m_vecShares. A wait given up leaves the list.
    void FillList() {
        std::optional<std::vector<std::wstring>> names = fw::RunModal(
            Handle(), L"Reading the shares of " + netapi::ShownComputerName(m_strMachine) + L"\u2026",
            [machine = m_strMachine] { return ReadShareNames(machine); });
        if (names) ShowList(std::move(*names));
    }

    void ShowList(std::vector<std::wstring> names) {
        fw::ListBox list(Item(IDC_SM_LIST));
        list.ResetContent();
        m_vecShares = std::move(names);
        for (size_t i = 0; i < m_vecShares.size(); ++i) list.AddString(m_vecShares[i], static_cast<LPARAM>(i));
    }

    // The machine's name of the selected share; empty for none.
    std::wstring SelectedName() const {
        LPARAM index = fw::ListBox(Item(IDC_SM_LIST)).SelectedData();
        return index >= 0 && static_cast<size_t>(index) < m_vecShares.size() ? m_vecShares[static_cast<size_t>(index)]
                                                                              : std::wstring();
    }

    void ShowSelected() {
        std::wstring name = SelectedName();
        std::optional<ShareRead> read = fw::RunModal(
            Handle(), L"Reading the share " + name + L" on " + netapi::ShownComputerName(m_strMachine) + L"\u2026",
            [machine = m_strMachine, name] { return ReadShare(machine, name); });
        // A wait given up leaves the fields as they were.
        if (!read) return;
        if (read->status != NERR_Success) {
            ShowFailure("read the share", name, read->status);
            return;
        }
        SetItemText(IDC_SM_NAME, name);
        SetItemText(IDC_SM_REMARK, read->remark);
        if (!read->details) {
            // The share's name and remark, which every account may read; the fields they cannot
            // fill and the changes disabled, with a line that says why.
            SetItemText(IDC_SM_PATH, std::string());
            SetItemText(IDC_SM_LIMIT, std::string());
            ::CheckDlgButton(Handle(), IDC_SM_UNLIMITED, BST_UNCHECKED);  // the limit is not known
            ShowDetailsEnabled(false);
            return;
        }
        ShowDetailsEnabled(true);
        SetItemText(IDC_SM_PATH, read->path);
        bool unlimited = read->maxUses == SHI_USES_UNLIMITED;
        ::CheckDlgButton(Handle(), IDC_SM_UNLIMITED, unlimited ? BST_CHECKED : BST_UNCHECKED);
        SetItemText(IDC_SM_LIMIT, unlimited ? std::string() : std::to_string(read->maxUses));
        fw::EnableField(Item(IDC_SM_LIMIT), !unlimited);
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
        // The share is made on a worker, the dialog waiting; a wait given up reads the list
        // again, since the share may still be made.
        std::optional<NET_API_STATUS> status = fw::RunModal(
            Handle(), L"Creating the share " + name + L" on " + netapi::ShownComputerName(m_strMachine) + L"\u2026",
            [machine = m_strMachine, name, path, remark, limit = Limit()]() mutable {
                SHARE_INFO_2 info{};
                info.shi2_netname = netapi::Arg(name);
                info.shi2_type = STYPE_DISKTREE;
                info.shi2_remark = netapi::Arg(remark);
                info.shi2_max_uses = limit;
                info.shi2_path = netapi::Arg(path);
                DWORD parameter = 0;
                return sys().NetShareAdd(netapi::Arg(machine), 2, reinterpret_cast<LPBYTE>(&info), &parameter);
            });
        if (status && !netapi::Succeeded(*status)) {
            ShowFailure("create the share", name, *status);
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
        // The remark, then the limit, written on a worker while the dialog waits.
        std::optional<NET_API_STATUS> status = fw::RunModal(
            Handle(), L"Changing the share " + name + L" on " + netapi::ShownComputerName(m_strMachine) + L"\u2026",
            [machine = m_strMachine, name, remark = ItemText(IDC_SM_REMARK), limit = Limit()]() mutable {
                SHARE_INFO_1004 newRemark{netapi::Arg(remark)};
                SHARE_INFO_1006 newLimit{limit};
                DWORD parameter = 0;
                NET_API_STATUS written = sys().NetShareSetInfo(netapi::Arg(machine), netapi::Arg(name), 1004,
                                                               reinterpret_cast<LPBYTE>(&newRemark), &parameter);
                if (netapi::Succeeded(written)) {
                    written = sys().NetShareSetInfo(netapi::Arg(machine), netapi::Arg(name), 1006,
                                                    reinterpret_cast<LPBYTE>(&newLimit), &parameter);
                }
                return written;
            });
        if (status && !netapi::Succeeded(*status)) ShowFailure("change the share", name, *status);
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
    const std::wstring name = netapi::Text(machine);
    std::optional<std::vector<std::wstring>> shares = fw::RunModal(
        owner, L"Reading the shares of " + netapi::ShownComputerName(name) + L"\u2026", [name] { return ReadShareNames(name); });
    if (!shares) return;
    ShareManageDialog dialog(name, std::move(*shares));
    dialog.DoModal(owner);
}

void RegisterOwnShareManage() {
    platform::RegisterStandIn("ntlanman.dll", "ShareManage", reinterpret_cast<FARPROC>(&OwnShareManage));
}

}  // namespace shares
