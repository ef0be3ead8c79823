/*
 * Collects the settings of a new service, has it created on the chosen machine and brings the
 * service page up to date. InstallService gathers the existing key names and shows the dialog;
 * OnOK checks the fields in the window, copies them into a worker that talks to the service
 * manager, and then reports the outcome. A refusal leaves the dialog open, while IDOK ends it with
 * the new name in m_strInstalled, which InstallService uses to select the row after the reload.
 */
#include "pages/services/install_dialog.h"

#include "framework/modal_work.h"
#include "framework/controls.h"
#include "framework/error_text.h"
#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/program_path.h"
#include "pages/services/logon_right.h"
#include "pages/services/service_config.h"
#include "pages/services/service_ctrl.h"
#include "pages/services/service_fields.h"
#include "pages/services/service_general_page.h"
#include "pages/services/service_logon_page.h"
#include "pages/services/service_query.h"
#include "pages/text_limits.h"
#include "netapi/machine_name.h"
#include "res/resource.h"

#include <memory>

namespace {

constexpr char kUnclearPath[] =
    "Path to executable: the path holds a space but names no .exe, .com, .bat or .cmd program; put the program in "
    "quotes.";

struct TypeChoice {
    const char* text;
    DWORD type;
};
// The combo box position is used directly as the index into this table: OnInitDialog adds the
// texts in this order and OnOK reads the type back by position. Position 0 is also the preselected
// type and the fallback.
constexpr TypeChoice kTypes[] = {{"Own process", SERVICE_WIN32_OWN_PROCESS},
                                 {"Shared process", SERVICE_WIN32_SHARE_PROCESS},
                                 {"Interactive (own process)", SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS}};

// The field a refusal is about, for the focus.
int FieldOf(DWORD error) {
    switch (error) {
    case ERROR_SERVICE_EXISTS:
    case ERROR_INVALID_NAME:
    case ERROR_SERVICE_MARKED_FOR_DELETE: return IDC_SVC_NAME;
    case ERROR_DUPLICATE_SERVICE_NAME: return IDC_SVC_DISPLAY;
    case ERROR_INVALID_SERVICE_ACCOUNT: return IDC_SVC_ACCOUNT;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_BAD_PATHNAME: return IDC_SVC_PATH;
    // OnOK takes 0 as no particular field and leaves the focus alone.
    default: return 0;
    }
}

}  // namespace

CInstallServiceDlg::CInstallServiceDlg(const netapi::Machine& machine, std::vector<std::wstring> services)
    : WithHandlers(IDD_SERVICE_INSTALL), m_machine(machine), m_vecServices(std::move(services)) {}

bool CInstallServiceDlg::OnInitDialog() {
    SetTitle(L"Install Service on " + m_machine.Shown());
    fw::ComboBox types(Item(IDC_INS_TYPE));
    for (const TypeChoice& t : kTypes) types.AddString(t.text);
    types.SetCurSel(0);
    FillStartTypes(Item(IDC_SVC_STARTTYPE), SERVICE_DEMAND_START, false, false);
    account_fields::Choose(Handle(), true);
    fw::ListBox list(Item(IDC_INS_DEPENDENCIES));
    for (size_t i = 0; i < m_vecServices.size(); ++i) list.AddString(m_vecServices[i], static_cast<LPARAM>(i));
    // The file browser shows this computer's files: no use for another machine's path.
    ::EnableWindow(Item(IDC_INS_BROWSE), m_machine.IsLocal());
    // These are the same limits that OnOK checks again with FieldFits, so the two places have to
    // change together.
    for (int id : {IDC_SVC_NAME, IDC_SVC_DISPLAY}) LimitField(Handle(), id, kServiceNameLimit);
    for (int id : {IDC_SVC_PATH, IDC_SVC_DESCRIPTION}) LimitField(Handle(), id, kServiceTextLimit);
    LimitField(Handle(), IDC_SVC_ACCOUNT, kQualifiedNameLimit);
    account_fields::LimitPasswords(Handle());
    return true;
}

void CInstallServiceDlg::OnOK() {
    std::wstring name = ControlText(Handle(), IDC_SVC_NAME);
    std::wstring display = ControlText(Handle(), IDC_SVC_DISPLAY);
    std::wstring path = ControlText(Handle(), IDC_SVC_PATH);
    std::wstring description = ControlText(Handle(), IDC_SVC_DESCRIPTION);
    // RefuseField's return also leaves OnOK without reaching EndDialog, so the dialog stays open
    // with its fields as typed. The checks run before any call to the machine.
    if (name.empty()) return RefuseField(Handle(), IDC_SVC_NAME, "Service name: enter the name of the new service.");
    if (name.find_first_of(L"/\\") != std::wstring::npos) {
        return RefuseField(Handle(), IDC_SVC_NAME, "Service name: a service name cannot contain \"/\" or \"\\\".");
    }
    if (path.empty()) return RefuseField(Handle(), IDC_SVC_PATH, "Path to executable: enter the program the service runs.");
    if (!FieldFits(Handle(), IDC_SVC_NAME, "service name", kServiceNameLimit) ||
        !FieldFits(Handle(), IDC_SVC_DISPLAY, "display name", kServiceNameLimit) ||
        !FieldFits(Handle(), IDC_SVC_PATH, "path to executable", kServiceTextLimit) ||
        !FieldFits(Handle(), IDC_SVC_DESCRIPTION, "description", kServiceTextLimit)) {
        return;
    }
    std::wstring command;
    // From here on `command`, not the typed path, is what gets registered as the service's command
    // line. A path whose program part cannot be told from its arguments is turned down instead of
    // guessed at.
    if (!QuoteProgram(path, command)) return RefuseField(Handle(), IDC_SVC_PATH, kUnclearPath);
    // On the heap: the worker may hold the password after this returns, and wipes it when done.
    auto account = std::make_shared<account_fields::Choice>();
    if (!account_fields::Read(Handle(), *account)) return;

    int typeIndex = fw::ComboBox(Item(IDC_INS_TYPE)).CurSel();
    // The bound 3 is the number of entries in kTypes and has to follow it. With nothing selected
    // the index is negative, and the first type is used.
    DWORD type = kTypes[typeIndex >= 0 && typeIndex < 3 ? typeIndex : 0].type;
    // A negative value stands for no usable choice; the worker then registers
    // SERVICE_DEMAND_START.
    LPARAM start = ChosenStartType(Item(IDC_SVC_STARTTYPE));
    std::vector<std::wstring> dependencies;
    fw::ListBox list(Item(IDC_INS_DEPENDENCIES));
    for (int i = 0, n = list.Count(); i < n; ++i) {
        if (!list.IsSelected(i)) continue;
        // The entry's position in the box need not be its index in m_vecServices, so the index
        // comes from the item data. A negative value becomes a huge size_t and fails the range
        // check.
        size_t index = static_cast<size_t>(list.ItemData(i));
        if (index < m_vecServices.size()) dependencies.push_back(m_vecServices[index]);
    }
    // The list holds embedded null characters: "A" and "B" become A, null, B, null, null. It has
    // to stay a std::wstring with its full length; a copy made through c_str() alone would end
    // after "A".
    const std::wstring dependencyList = dependencies.empty() ? std::wstring() : svcconfig::MakeList(dependencies);

    // What the machine answered: the error, and whether it came from setting the description
    // of a service that was installed.
    struct Installed {
        DWORD error = 0;
        bool described = true;
    };
    // Everything the worker needs is captured by value, since it can still be running after OnOK
    // has returned; a reference to a local or to the dialog would then dangle. An empty optional
    // means the wait ended without an answer.
    std::optional<Installed> installed = fw::RunModal(
        Handle(), L"Installing " + name + L" on " + m_machine.Shown() + L"\u2026",
        [machine = m_machine.Server(), name, display, command, description, type, start, dependencyList, account] {
            Installed out;
            fw::UniqueServiceHandle manager(sys().OpenSCManagerW(machine.c_str(), nullptr, SC_MANAGER_CREATE_SERVICE));
            if (!manager) {
                out.error = svcquery::LastError();
                return out;
            }
            // SERVICE_CHANGE_CONFIG is the access that ChangeServiceConfig2W needs below for the
            // description. An empty display name falls back to the key name, and a null account
            // name makes CreateServiceW use LocalSystem.
            fw::UniqueServiceHandle service(sys().CreateServiceW(
                manager.get(), name.c_str(), display.empty() ? name.c_str() : display.c_str(), SERVICE_CHANGE_CONFIG, type,
                start < 0 ? SERVICE_DEMAND_START : static_cast<DWORD>(start), SERVICE_ERROR_NORMAL, command.c_str(),
                nullptr, nullptr, dependencyList.empty() ? nullptr : dependencyList.c_str(),
                account->m_bLocalSystem ? nullptr : account->m_strAccount.c_str(),
                account->m_bLocalSystem ? nullptr : account->m_password.c_str()));
            account->m_password.Wipe();
            if (!service) {
                out.error = svcquery::LastError();
            } else if (!description.empty()) {
                // The structure wants a writable pointer, but the call just reads the text, so the
                // const can be cast away.
                SERVICE_DESCRIPTIONW info{const_cast<LPWSTR>(description.c_str())};
                if (!sys().ChangeServiceConfig2W(service.get(), SERVICE_CONFIG_DESCRIPTION, &info)) {
                    out.error = svcquery::LastError();
                    // This flag separates two kinds of error: with `described` still true the
                    // service was not created, with it false the service exists and lacks its
                    // description.
                    out.described = false;
                }
            }
            return out;
        });
    account->m_password.Wipe();
    if (!installed) {
        // The wait was given up: the service may be installed all the same, and the page is read again.
        m_strInstalled = name;
        account_fields::WipePasswords(Handle());
        EndDialog(IDOK);
        return;
    }
    const DWORD error = installed->error;
    const bool described = installed->described;
    if (error && described) {
        // Not installed: everything typed stays for another try.
        fw::AppMessageBox(L"Unable to install " + name + L" on " + m_machine.Shown() + L":\n" +
                              fw::Widen(fw::ErrorText(error)),
                          MB_OK | MB_ICONSTOP);
        if (int field = FieldOf(error)) fw::FocusField(Item(field));
        return;
    }
    // A missing description is a warning and no reason to stop: the service exists, so the logon
    // right and the closing steps below still apply.
    if (!described) {
        fw::AppMessageBox(L"The service " + name + L" is installed on " + m_machine.Shown() +
                              L", but its description could not be set:\n" + fw::Widen(fw::ErrorText(error)),
                          MB_OK);
    }
    // The right is granted after the service has been created, so a refused installation changes
    // nothing about the account. A failure to grant it does not undo the installation.
    if (!account->m_bLocalSystem && NeedsServiceLogonRight(account->m_strAccount)) {
        GrantServiceLogonRight(Handle(), m_machine.Server(), account->m_strAccount,
                               L"The service is installed, but the account " + account->m_strAccount +
                                   L" could not be granted the Log On As A Service right:");
    }
    m_strInstalled = name;
    account_fields::WipePasswords(Handle());
    EndDialog(IDOK);
}

void CInstallServiceDlg::OnCancel() {
    // The password fields are wiped while the controls still exist, as before both EndDialog calls
    // in OnOK.
    account_fields::WipePasswords(Handle());
    EndDialog(IDCANCEL);
}

void CInstallServiceDlg::OnBrowse() {
    char file[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Handle();
    // The filter is a run of null-separated pairs that ends with two nulls: the last one written
    // here and the literal's own terminator.
    ofn.lpstrFilter = "Programs (*.exe)\0*.exe\0All files (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Path to executable";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // False covers both a cancelled dialog and a path too long for `file`; either way the path
    // field keeps what it had.
    if (!sys().GetOpenFileNameA(&ofn)) return;
    file[sizeof file - 1] = '\0';
    // A path with a space is quoted, so that the manager cannot take its first part for the program.
    std::wstring path = fw::Widen(file);
    if (path.find(L' ') != std::wstring::npos) path = L"\"" + path + L"\"";
    SetItemText(IDC_SVC_PATH, path);
}

void CInstallServiceDlg::OnAccountChoice() { account_fields::EnableFor(Handle()); }
void CInstallServiceDlg::OnPasswordCut() { account_fields::NoticeCutPassword(IDC_SVC_PASSWORD, EN_MAXTEXT); }
void CInstallServiceDlg::OnConfirmationCut() { account_fields::NoticeCutPassword(IDC_SVC_CONFIRM, EN_MAXTEXT); }

fw::HandlerTable<CInstallServiceDlg> CInstallServiceDlg::Handlers() {
    // The array is static, so a table that refers to these rows stays valid after the function
    // returns.
    static constexpr fw::Handler<CInstallServiceDlg> rows[] = {
        fw::OnControl<&CInstallServiceDlg::OnBrowse>(IDC_INS_BROWSE),
        fw::OnControl<&CInstallServiceDlg::OnAccountChoice>(IDC_SVC_LOCALSYSTEM),
        fw::OnControl<&CInstallServiceDlg::OnAccountChoice>(IDC_SVC_THISACCOUNT),
        fw::OnControl<&CInstallServiceDlg::OnPasswordCut>(IDC_SVC_PASSWORD, EN_MAXTEXT),
        fw::OnControl<&CInstallServiceDlg::OnConfirmationCut>(IDC_SVC_CONFIRM, EN_MAXTEXT),
    };
    return rows;
}

void InstallService(CServiceCtrl& services, const netapi::Machine& machine, HWND owner) {
    std::vector<std::wstring> names;
    for (int row = 0; row < services.Count(); ++row) {
        // A row without a service record is skipped. The key name is collected, not the display
        // name, because dependencies are registered by key name.
        if (const auto* record = services.Record<const CServiceItem>(row)) names.push_back(record->m_strName);
    }
    CInstallServiceDlg dialog(machine, std::move(names));
    if (dialog.DoModal(owner) != IDOK) return;
    // The load finishes after this function has returned and `dialog` is gone, so the name is
    // copied into the callback. `services` is held by reference and has to live until the load is
    // done.
    services.StartLoad(machine, [&services, installed = dialog.m_strInstalled] { services.SelectService(installed); });
}
