// The Shares page: the machine's shares, and its commands to stop sharing, open a share's
// properties or connections, manage the shares and map or disconnect network drives.
#pragma once
#include "pages/page_kinds.h"
#include "pages/shares/share_ctrl.h"
#include "res/resource.h"

class CSharesPage : public fw::WithCommands<CSharesPage, CListPageOf<CShareCtrl>> {
public:
    explicit CSharesPage(const PageContext& context) : WithCommands(context) {}

    const char* Caption() const override { return "Shares"; }
    const wchar_t* Reading() const override { return L"the shares"; }
    int Image() const override { return static_cast<int>(PageId::Shares); }
    UINT MenuId() const override { return IDR_MENU_SHARES; }

    static fw::CommandTable<CSharesPage> Commands();

private:
    void OnStopSharing(UINT);
    void OnManageShares(UINT);
    void OnMapDrive(UINT);
    void OnDisconnectDrive(UINT);
    // Properties or Connections: the share's sheet open on that page.
    void OnShareSheet(UINT id);
    // The hidden-shares option, which the frame owns and runs, applies to this page.
    void OnUpdateShowHidden(fw::CommandUI& ui);
};
