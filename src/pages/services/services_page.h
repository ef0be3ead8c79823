// The Services page: the machine's services with their states, and its commands to start,
// stop, pause, continue and remove the selected one, open its properties and install one.
#pragma once
#include "pages/page_kinds.h"
#include "pages/services/service_ctrl.h"
#include "res/resource.h"

class CServicesPage : public fw::WithCommands<CServicesPage, CListPageOf<CServiceCtrl>> {
public:
    explicit CServicesPage(const PageContext& context) : WithCommands(context) {}

    const char* Caption() const override { return "Services"; }
    const wchar_t* Reading() const override { return L"the services"; }
    int Image() const override { return static_cast<int>(PageId::Services); }
    UINT MenuId() const override { return IDR_MENU_SERVICES; }

    static fw::CommandTable<CServicesPage> Commands();

private:
    void OnStart(UINT);
    void OnStop(UINT);
    void OnPause(UINT);
    void OnContinue(UINT);
    void OnRemove(UINT);
    void OnProperties(UINT);
    void OnInstall(UINT);
};
