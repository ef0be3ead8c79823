// Our own share-management dialog: lists the machine's shares, creates a share and changes
// the remark and user limit of an existing one through the network management interface.
#include "shares/share_manage.h"

#include "framework/dialog.h"
#include "framework/fields.h"
#include "framework/ui.h"
#include "pages/users/account_error.h"
#include "platform/machine_name.h"
#include "platform/netapi.h"
#include "res/resource.h"

#include <cstdlib>
#include <string>

namespace shares {
namespace {

// m_wszMachine is declared with the same 260 as a literal and filled with at most 259 characters,
// so a change here has to be carried over to both.
constexpr int kTextBuffer = 260;

// The list box holds share names only. Selecting one reads its details from the machine into the
// edit fields, Create works from those fields, and Apply takes the share from the list and only
// the remark and limit from the fields. Each network call goes to the machine kept in
// m_wszMachine.
class ShareManageDialog : public fw::WithHandlers<ShareManageDialog, fw::Dialog> {
public:
    // wcsncat appends at the existing end of the string, so the first character must be zero
    // before it runs. It copies up to 259 characters and then adds the terminator, which fills the
    // array exactly. A null machine leaves the name empty.
    explicit ShareManageDialog(LPCWSTR machine) : WithHandlers(IDD_SHARE_MANAGE) { m_wszMachine[0] = L'\0'; if (machine) wcsncat(m_wszMachine, machine, 259); }

protected:
    bool OnInitDialog() override {
        std::string title = "Manage Shares - " + netapi::Narrow(m_wszMachine, kTextBuffer);
        ::SetWindowTextA(Handle(), title.c_str());
        ::CheckDlgButton(Handle(), IDC_SM_UNLIMITED, BST_CHECKED);
        // CheckDlgButton sends no click notification, so the limit field has to be disabled by
        // hand here.
        OnUnlimited();
        FillList();
        return true;
    }

public:
    static fw::HandlerTable<ShareManageDialog> Handlers() {
        // Static storage keeps the rows valid after the function returns the table built from
        // them.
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

    void FillList() {
        ::SendDlgItemMessageA(Handle(), IDC_SM_LIST, LB_RESETCONTENT, 0, 0);
        // The first callback fetches a batch and the second adds its names to the list. The 10000
        // is a preferred size in bytes, so a long list can take several calls, with resume
        // carrying the position from one to the next.
        netapi::EnumerateBatches<SHARE_INFO_1>(
            [&](fw::NetBuffer<SHARE_INFO_1>& buffer, DWORD& read, DWORD& total, DWORD& resume) {
                return sys().NetShareEnum(m_wszMachine, 1, buffer.put(), 10000, &read, &total, &resume);
            },
            [&](const SHARE_INFO_1* entries, DWORD count) {
                for (DWORD i = 0; i < count; ++i) {
                    std::string name = netapi::Narrow(entries[i].shi1_netname, kTextBuffer);
                    ::SendDlgItemMessageA(Handle(), IDC_SM_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
                }
            });
    }

    // An empty string stands for no selection, which Apply tests for before it changes anything.
    std::string SelectedName() const {
        LRESULT index = ::SendDlgItemMessageA(Handle(), IDC_SM_LIST, LB_GETCURSEL, 0, 0);
        if (index == LB_ERR) return std::string();
        char name[kTextBuffer] = {};
        // LB_GETTEXT is given no buffer size, so the length is checked first. It excludes the
        // terminator: 259 characters still fit in the buffer, 260 do not.
        if (::SendDlgItemMessageA(Handle(), IDC_SM_LIST, LB_GETTEXTLEN, index, 0) >= kTextBuffer) return std::string();
        ::SendDlgItemMessageA(Handle(), IDC_SM_LIST, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name));
        return name;
    }

    void ShowSelected() {
        std::string name = SelectedName();
        netapi::WideName<kTextBuffer> share(name);
        fw::NetBuffer<SHARE_INFO_2> info;
        NET_API_STATUS status = sys().NetShareGetInfo(m_wszMachine, share.get(), 2, info.put());
        // A success that brings no buffer is turned into an error, because the code below
        // dereferences info without another test.
        if (netapi::Succeeded(status) && !info) status = ERROR_INVALID_DATA;
        if (!netapi::Succeeded(status)) {
            ShowFailure("read the share", name, status);
            return;
        }
        SetItemText(IDC_SM_NAME, name);
        SetItemText(IDC_SM_PATH, netapi::Narrow(info.get()->shi2_path, kTextBuffer));
        SetItemText(IDC_SM_REMARK, netapi::Narrow(info.get()->shi2_remark, kTextBuffer));
        // The unlimited value is the largest DWORD, so it is shown as a ticked box and an empty
        // field instead of 4294967295. A limit of 10 clears the box and shows "10" in an enabled
        // field.
        bool unlimited = info.get()->shi2_max_uses == SHI_USES_UNLIMITED;
        ::CheckDlgButton(Handle(), IDC_SM_UNLIMITED, unlimited ? BST_CHECKED : BST_UNCHECKED);
        SetItemText(IDC_SM_LIMIT, unlimited ? std::string() : std::to_string(info.get()->shi2_max_uses));
        fw::EnableField(Item(IDC_SM_LIMIT), !unlimited);
    }

    DWORD Limit() const {
        if (IsChecked(IDC_SM_UNLIMITED)) return SHI_USES_UNLIMITED;
        return static_cast<DWORD>(std::strtoul(ItemText(IDC_SM_LIMIT).c_str(), nullptr, 10));
    }

    void Create() {
        std::string name = ItemText(IDC_SM_NAME), path = ItemText(IDC_SM_PATH);
        if (name.empty() || path.empty()) {
            fw::AppMessageBox("Enter the share name and the path to share.", MB_OK | MB_ICONSTOP);
            return;
        }
        // The structure below holds bare pointers obtained from these objects, so they have to
        // live until NetShareAdd returns.
        netapi::WideName<kTextBuffer> wideName(name), widePath(path), wideRemark(ItemText(IDC_SM_REMARK));
        // Zeroing the structure gives the members not set below, such as the permissions and the
        // password, a defined zero or null.
        SHARE_INFO_2 info{};
        info.shi2_netname = wideName.get();
        info.shi2_type = STYPE_DISKTREE;
        info.shi2_remark = wideRemark.get();
        info.shi2_max_uses = Limit();
        info.shi2_path = widePath.get();
        DWORD parameter = 0;
        NET_API_STATUS status = sys().NetShareAdd(m_wszMachine, 2, reinterpret_cast<LPBYTE>(&info), &parameter);
        if (!netapi::Succeeded(status)) {
            ShowFailure("create the share", name, status);
            return;
        }
        // Reloading empties the list first, so no share is selected afterwards and Apply asks for
        // a selection again.
        FillList();
    }

    void Apply() {
        std::string name = SelectedName();
        if (name.empty()) {
            fw::AppMessageBox("Select the share to change.", MB_OK | MB_ICONSTOP);
            return;
        }
        netapi::WideName<kTextBuffer> share(name);
        netapi::WideName<kTextBuffer> remark(ItemText(IDC_SM_REMARK));
        // Levels 1004 and 1006 each carry one property, the remark and the user limit, so the
        // share's path and type are not sent.
        SHARE_INFO_1004 newRemark{remark.get()};
        SHARE_INFO_1006 newLimit{Limit()};
        DWORD parameter = 0;
        NET_API_STATUS status = sys().NetShareSetInfo(m_wszMachine, share.get(), 1004, reinterpret_cast<LPBYTE>(&newRemark), &parameter);
        // The limit is sent only once the remark is accepted. If the limit is then refused, the
        // new remark is already in force.
        if (netapi::Succeeded(status)) {
            status = sys().NetShareSetInfo(m_wszMachine, share.get(), 1006, reinterpret_cast<LPBYTE>(&newLimit), &parameter);
        }
        if (!netapi::Succeeded(status)) {
            ShowFailure("change the share", name, status);
        }
    }

    // "Unable to create the share docs on ALPHA:", then the machine's reason.
    void ShowFailure(const char* what, const std::string& share, NET_API_STATUS status) const {
        std::string machine = netapi::Narrow(m_wszMachine, kTextBuffer);
        fw::AppMessageBox("Unable to " + std::string(what) + " " + share + " on " + netapi::ShownComputerName(machine) +
                              ":\n" + AccountErrorText(status),
                          MB_OK | MB_ICONSTOP);
    }

    wchar_t m_wszMachine[260];
};

}  // namespace

// The signature and WINAPI have to match what callers of ShareManage expect: the cast to FARPROC
// below discards the type, so the compiler cannot check it.
void WINAPI OwnShareManage(HWND owner, LPCWSTR machine) {
    ShareManageDialog dialog(machine);
    dialog.DoModal(owner);
}

void RegisterOwnShareManage() {
    platform::RegisterStandIn("ntlanman.dll", "ShareManage", reinterpret_cast<FARPROC>(&OwnShareManage));
}

}  // namespace shares
