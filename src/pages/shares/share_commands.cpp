/*
 * Carries out the commands for a share: deleting the selected one, opening the management dialog
 * and mapping a drive. The share comes from the list's selected record, and the system is reached
 * through sys(). StopSharing queries the share before it asks, since the answer picks the
 * question, and deletes last. ManageShares reloads the list itself, while StopSharing leaves the
 * list alone and reports through its result.
 */
#include "pages/shares/share_commands.h"

#include "framework/strings.h"
#include "framework/ui.h"
#include "netapi/machine.h"
#include "pages/selection_keeper.h"
#include "framework/error_text.h"
#include "netapi/netapi.h"
#include "pages/shares/share_manage.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"

namespace {

// "Unable to stop sharing public on ALPHA:", then the system's text for the error it met, a
// refusal too.
void ShowStopFailure(const std::wstring& share, const netapi::Machine& machine, NET_API_STATUS status) {
    fw::AppMessageBox(L"Unable to stop sharing " + share + L" on " + machine.Shown() + L":\n" +
                          fw::Widen(fw::ErrorSentence(status)),
                      MB_OK | MB_ICONHAND);
}

}  // namespace

bool StopSharing(const CShareCtrl& shares, const netapi::Machine& machine) {
    const CShareItem* record = shares.SelectedShare();
    if (!record) return false;
    // A copy, because the message boxes below run a message loop, during which a background read
    // may replace the rows and their records.
    const std::wstring share = record->m_strName;

    fw::NetBuffer<SHARE_INFO_502> info;
    // This query comes first so that a refusal or a missing share is reported before the user is
    // asked anything.
    NET_API_STATUS status = sys().NetShareGetInfo(netapi::Arg(machine), netapi::Arg(share), 502, info.put());
    if (netapi::Succeeded(status) && !info) status = ERROR_INVALID_DATA;
    if (!netapi::Succeeded(status)) {
        ShowStopFailure(share, machine, status);
        return false;
    }
    std::wstring computer = machine.Name();
    // With 3 current uses the question is IDS_SHARE_IN_USE, with 0 the plain confirmation. The
    // count is the one at the query and may change while the box is open.
    UINT question = info.get()->shi502_current_uses != 0 ? IDS_SHARE_IN_USE : IDS_CONFIRM_REMOVE_SHARE;
    // No is the default button, so a stray Enter keeps the share.
    if (fw::AppMessageBox(fw::FormatString2(question, share, computer), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
        IDYES) {
        return false;
    }
    status = sys().NetShareDel(netapi::Arg(machine), netapi::Arg(share), 0);
    if (!netapi::Succeeded(status)) {
        ShowStopFailure(share, machine, status);
        return false;
    }
    fw::AppMessageBox("Share is removed successfully", MB_OK);
    return true;
}

void ManageShares(HWND window, CShareCtrl& shares, const netapi::Machine& machine) {
    fw::UniqueLibrary library(sys().LoadLibraryA("ntlanman.dll"));
    auto entry = library ? reinterpret_cast<shares::ShareManageProc>(sys().GetProcAddress(library.get(), "ShareManage"))
                         : nullptr;
    // A library that won't load and one without the entry point both end here, with a beep and no
    // reload.
    if (!entry) {
        library.reset();
        sys().MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // The library stays loaded until this function returns, as the entry's code lives in it.
    entry(window, machine.Server().c_str());
    ReloadKeepingPlace(shares, machine);
}

void ConnectNetworkDrive(HWND window, NETRESOURCEW& resource) {
    if (resource.lpRemoteName) {
        CONNECTDLGSTRUCTW dialog{};
        dialog.cbStructure = sizeof dialog;  // 20 bytes in a 32-bit build, 40 in a 64-bit one
        dialog.hwndOwner = window;
        dialog.lpConnRes = &resource;
        dialog.dwFlags = 0;
        dialog.dwDevNum = 0;
        sys().WNetConnectionDialog1W(&dialog);
    } else {
        sys().WNetConnectionDialog(window, RESOURCETYPE_DISK);
    }
}

void MapNetworkDrive(HWND window, const CShareCtrl& shares, const netapi::Machine& machine) {
    NETRESOURCEW resource{};
    // Declared outside the block because lpRemoteName points into its buffer, which must last
    // until the dialog returns.
    std::wstring remote;
    if (const CShareItem* record = shares.SelectedShare()) {
        remote = machine.Server() + L"\\" + record->m_strName;
        resource.dwScope = RESOURCE_GLOBALNET;
        resource.dwType = RESOURCETYPE_DISK;
        resource.dwDisplayType = RESOURCEDISPLAYTYPE_GENERIC;
        resource.dwUsage = RESOURCEUSAGE_CONNECTABLE | RESOURCEUSAGE_CONTAINER | RESOURCEUSAGE_ATTACHED;
        // This matches the text from ShareTypeText, so both must change together. An
        // "Administrative Share" row leaves the name null and gets the plain dialog.
        if (record->m_strType == L"Disk drive") resource.lpRemoteName = &remote[0];
    }
    ConnectNetworkDrive(window, resource);
}
