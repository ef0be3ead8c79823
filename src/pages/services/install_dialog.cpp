#include "pages/services/install_dialog.h"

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
#include "platform/machine_name.h"
#include "res/resource.h"

namespace {

constexpr char kUnclearPath[] =
    "Path to executable: the path holds a space but names no .exe, .com, .bat or .cmd program; put the program in "
    "quotes.";

struct TypeChoice {
    const char* text;
    DWORD type;
};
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
    default: return 0;
    }
}

}  // namespace

CInstallServiceDlg::CInstallServiceDlg(const std::string& machine, std::vector<std::string> services)
    : WithHandlers(IDD_SERVICE_INSTALL), m_strMachine(machine), m_vecServices(std::move(services)) {}

bool CInstallServiceDlg::IsLocalMachine() const {
    std::string name = netapi::ComputerName(m_strMachine);
    return name.empty() || fw::EqualsNoCase(name, netapi::LocalComputerName());
}

bool CInstallServiceDlg::OnInitDialog() {
    ::SetWindowTextA(Handle(), ("Install Service on " + netapi::ShownComputerName(m_strMachine)).c_str());
    HWND types = Item(IDC_INS_TYPE);
    for (const TypeChoice& t : kTypes) ::SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.text));
    ::SendMessageA(types, CB_SETCURSEL, 0, 0);
    FillStartTypes(Item(IDC_SVC_STARTTYPE), SERVICE_DEMAND_START, false, false);
    account_fields::Choose(Handle(), true);
    HWND list = Item(IDC_INS_DEPENDENCIES);
    for (const std::string& name : m_vecServices) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // The file browser shows this computer's files: no use for another machine's path.
    ::EnableWindow(Item(IDC_INS_BROWSE), IsLocalMachine());
    for (int id : {IDC_SVC_NAME, IDC_SVC_DISPLAY, IDC_SVC_PATH, IDC_SVC_ACCOUNT, IDC_SVC_DESCRIPTION}) {
        ::SendDlgItemMessageA(Handle(), id, EM_LIMITTEXT, id == IDC_SVC_PATH || id == IDC_SVC_DESCRIPTION ? 2048 : 256, 0);
    }
    account_fields::LimitPasswords(Handle());
    return true;
}

void CInstallServiceDlg::OnOK() {
    std::string name = ControlText(Handle(), IDC_SVC_NAME);
    std::string display = ControlText(Handle(), IDC_SVC_DISPLAY);
    std::string path = ControlText(Handle(), IDC_SVC_PATH);
    std::string description = ControlText(Handle(), IDC_SVC_DESCRIPTION);
    if (name.empty()) return RefuseField(Handle(), IDC_SVC_NAME, "Service name: enter the name of the new service.");
    if (name.find_first_of("/\\") != std::string::npos) {
        return RefuseField(Handle(), IDC_SVC_NAME, "Service name: a service name cannot contain \"/\" or \"\\\".");
    }
    if (path.empty()) return RefuseField(Handle(), IDC_SVC_PATH, "Path to executable: enter the program the service runs.");
    std::string command;
    if (!QuoteProgram(path, command)) return RefuseField(Handle(), IDC_SVC_PATH, kUnclearPath);
    account_fields::Choice account;
    if (!account_fields::Read(Handle(), account)) return;

    LRESULT typeIndex = ::SendDlgItemMessageA(Handle(), IDC_INS_TYPE, CB_GETCURSEL, 0, 0);
    DWORD type = kTypes[typeIndex >= 0 && typeIndex < 3 ? typeIndex : 0].type;
    LPARAM start = ChosenStartType(Item(IDC_SVC_STARTTYPE));
    std::vector<std::string> dependencies;
    HWND list = Item(IDC_INS_DEPENDENCIES);
    for (LRESULT i = 0, n = ::SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
        if (::SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
        LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0 || length > 256) continue;
        std::string dependency(static_cast<size_t>(length) + 1, '\0');
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&dependency[0]));
        dependency.resize(static_cast<size_t>(length));
        dependencies.push_back(dependency);
    }
    std::string dependencyList = svcconfig::MakeList(dependencies);

    DWORD error = 0;
    bool described = true;
    {
        fw::UniqueServiceHandle manager(sys().OpenSCManagerA(m_strMachine.c_str(), nullptr, SC_MANAGER_CREATE_SERVICE));
        if (!manager) {
            error = svcquery::LastError();
        } else {
            fw::UniqueServiceHandle service(sys().CreateServiceA(
                manager.get(), name.c_str(), display.empty() ? name.c_str() : display.c_str(), SERVICE_CHANGE_CONFIG,
                type, start < 0 ? SERVICE_DEMAND_START : static_cast<DWORD>(start), SERVICE_ERROR_NORMAL, command.c_str(),
                nullptr, nullptr, dependencies.empty() ? nullptr : dependencyList.c_str(),
                account.m_bLocalSystem ? nullptr : account.m_strAccount.c_str(),
                account.m_bLocalSystem ? nullptr : account.m_password.c_str()));
            account.m_password.Wipe();
            if (!service) {
                error = svcquery::LastError();
            } else if (!description.empty()) {
                SERVICE_DESCRIPTIONA info{const_cast<LPSTR>(description.c_str())};
                if (!sys().ChangeServiceConfig2A(service.get(), SERVICE_CONFIG_DESCRIPTION, &info)) {
                    error = svcquery::LastError();
                    described = false;
                }
            }
        }
    }
    if (error && described) {
        // Not installed: everything typed stays for another try.
        fw::AppMessageBox("Unable to install " + name + " on " + netapi::ShownComputerName(m_strMachine) + ":\n" +
                              svcquery::SystemText(error),
                          MB_OK | MB_ICONSTOP);
        if (int field = FieldOf(error)) ::SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(field)), TRUE);
        return;
    }
    if (!described) {
        fw::AppMessageBox("The service " + name + " is installed on " + netapi::ShownComputerName(m_strMachine) +
                              ", but its description could not be set:\n" + svcquery::SystemText(error),
                          MB_OK);
    }
    if (!account.m_bLocalSystem && NeedsServiceLogonRight(account.m_strAccount)) {
        GrantServiceLogonRight(m_strMachine, account.m_strAccount,
                               "The service is installed, but the account " + account.m_strAccount +
                                   " could not be granted the Log On As A Service right:");
    }
    m_strInstalled = name;
    account_fields::WipePasswords(Handle());
    EndDialog(IDOK);
}

void CInstallServiceDlg::OnCancel() {
    account_fields::WipePasswords(Handle());
    EndDialog(IDCANCEL);
}

void CInstallServiceDlg::OnBrowse() {
    char file[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Handle();
    ofn.lpstrFilter = "Programs (*.exe)\0*.exe\0All files (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Path to executable";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!sys().GetOpenFileNameA(&ofn)) return;
    file[sizeof file - 1] = '\0';
    // A path with a space is quoted, so that the manager cannot take its first part for the program.
    std::string path = file;
    if (path.find(' ') != std::string::npos) path = "\"" + path + "\"";
    SetItemText(IDC_SVC_PATH, path);
}

void CInstallServiceDlg::OnAccountChoice() { account_fields::EnableFor(Handle()); }
void CInstallServiceDlg::OnPasswordCut() { account_fields::NoticeCutPassword(IDC_SVC_PASSWORD, EN_MAXTEXT); }
void CInstallServiceDlg::OnConfirmationCut() { account_fields::NoticeCutPassword(IDC_SVC_CONFIRM, EN_MAXTEXT); }

fw::HandlerTable<CInstallServiceDlg> CInstallServiceDlg::Handlers() {
    static constexpr fw::Handler<CInstallServiceDlg> rows[] = {
        fw::OnControl<&CInstallServiceDlg::OnBrowse>(IDC_INS_BROWSE),
        fw::OnControl<&CInstallServiceDlg::OnAccountChoice>(IDC_SVC_LOCALSYSTEM),
        fw::OnControl<&CInstallServiceDlg::OnAccountChoice>(IDC_SVC_THISACCOUNT),
        fw::OnControl<&CInstallServiceDlg::OnPasswordCut>(IDC_SVC_PASSWORD, EN_MAXTEXT),
        fw::OnControl<&CInstallServiceDlg::OnConfirmationCut>(IDC_SVC_CONFIRM, EN_MAXTEXT),
    };
    return rows;
}

void InstallService(CServiceCtrl& services, const std::string& machine, HWND owner) {
    std::vector<std::string> names;
    for (int row = 0; row < services.Count(); ++row) names.push_back(services.Text(row, 0));
    CInstallServiceDlg dialog(machine, std::move(names));
    if (dialog.DoModal(owner) != IDOK) return;
    services.LoadForMachine(machine);
    services.SelectService(dialog.m_strInstalled);
}
