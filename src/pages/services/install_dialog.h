// The Install Service dialog: a new service on a machine, checked before any call, created
// with CreateServiceW and given its description; a refusal keeps everything typed.
#pragma once
#include "framework/dialog.h"
#include "framework/handler_table.h"
#include "netapi/machine.h"

#include <string>
#include <vector>

class CServiceCtrl;

class CInstallServiceDlg : public fw::WithHandlers<CInstallServiceDlg, fw::Dialog> {
public:
    // `services`: the machine's services the new one may depend on, by their key names.
    CInstallServiceDlg(const netapi::Machine& machine, std::vector<std::wstring> services);

    static fw::HandlerTable<CInstallServiceDlg> Handlers();

    netapi::Machine m_machine;
    std::vector<std::wstring> m_vecServices;  // the dependency list's entries point here by their item data
    std::wstring m_strInstalled;  // the name of the service installed

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnBrowse();
    // Local System or an account chosen: the fields that go with it.
    void OnAccountChoice();
    // A password field was given more than it takes.
    void OnPasswordCut();
    void OnConfirmationCut();
};

// Command 32820: the dialog for `machine`, modal to `owner`; after an installation the page
// reloads with the new service as its selected row.
void InstallService(CServiceCtrl& services, const netapi::Machine& machine, HWND owner);
