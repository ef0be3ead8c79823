// The Information page: the machine's system, address, users and drives, and its commands to
// shut the machine down or restart it and to abort a pending shutdown.
#pragma once
#include "pages/info/info_ctrl.h"
#include "pages/page_kinds.h"
#include "res/resource.h"

class CInfoPage : public fw::WithCommands<CInfoPage, CTreePageOf<CInfoCtrl>> {
public:
    explicit CInfoPage(const PageContext& context) : WithCommands(context) {}

    const char* Caption() const override { return "Information"; }
    const wchar_t* Reading() const override { return L"the information"; }
    int Image() const override { return static_cast<int>(PageId::Info); }
    UINT MenuId() const override { return IDR_MENU_INFO; }
    void SetDpi(int, int toDpi) override { m_wndTree.SetDpi(toDpi); }

    static fw::CommandTable<CInfoPage> Commands();

private:
    void OnShutdown(UINT);
    void OnAbortShutdown(UINT);
};
