#include "app/connect_command.h"

#include "app/reachability.h"
#include "app/server_name.h"
#include "framework/error_text.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "netapi/machine_name.h"
#include "res/resource.h"

namespace {

// While a connection is awaited, the windows are repainted; nothing else is handled.
void Repaint() {
    MSG msg;
    for (int i = 0; i < 100 && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i) ::DispatchMessageA(&msg);
}

}  // namespace

bool AskForComputer(HWND owner, ComputerNames& names, std::wstring& machine, std::wstring& shown, bool& otherUser) {
    std::wstring localName = netapi::LocalComputerName();
    CConnectDlg dialog(names.Names(), [&](const std::wstring& name) {
        fw::WaitCursor wait;
        app::Reachability answer = app::CheckComputer(name, localName, Repaint);
        if (answer.error != 0) {
            fw::AppMessageBox(fw::FormatString2(IDS_NO_ANSWER, name, fw::Widen(fw::SystemErrorText(answer.error))),
                              MB_OK | MB_ICONSTOP);
            return false;
        }
        shown = answer.local ? localName : name;
        machine = shown.empty() ? std::wstring() : MachineNameFor(shown);
        return true;
    });
    if (dialog.DoModal(owner) != IDOK) return false;
    names.Add(dialog.m_strName);
    otherUser = dialog.m_bOtherUser;
    return true;
}
