#include "app/connect_command.h"

#include "app/reachability.h"
#include "app/server_name.h"
#include "framework/error_text.h"
#include "framework/modal_work.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "res/resource.h"

bool AskForComputer(HWND owner, ComputerNames& names, netapi::Machine& machine, bool& otherUser) {
    std::wstring localName = netapi::LocalComputerName();
    CConnectDlg dialog(names.Names(), [&](const std::wstring& name) {
        // The check runs on a worker, the dialog waiting as under a modal one; Cancel in the
        // progress dialog keeps the dialog open, with what was typed.
        std::optional<app::Reachability> checked = fw::RunModal(owner, L"Connecting to " + name + L"\u2026", [=] {
            return app::CheckComputer(name, localName);
        });
        if (!checked) return false;
        const app::Reachability& answer = *checked;
        if (answer.error != 0) {
            fw::AppMessageBox(fw::FormatString2(IDS_NO_ANSWER, name, fw::Widen(fw::SystemErrorText(answer.error))),
                              MB_OK | MB_ICONSTOP);
            return false;
        }
        const std::wstring shown = answer.local ? localName : name;
        machine = netapi::Machine(shown.empty() ? std::wstring() : MachineNameFor(shown), shown);
        return true;
    });
    if (dialog.DoModal(owner) != IDOK) return false;
    names.Add(dialog.m_strName);
    otherUser = dialog.m_bOtherUser;
    return true;
}
