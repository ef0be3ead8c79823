// The Processes page: the machine's processes with their ids, and its commands to end the
// selected one and to start a new one.
#pragma once
#include "pages/page_kinds.h"
#include "pages/processes/process_ctrl.h"
#include "res/resource.h"

class CProcessesPage : public fw::WithCommands<CProcessesPage, CListPageOf<CProcessCtrl>> {
public:
    explicit CProcessesPage(const PageContext& context) : WithCommands(context) {}

    const char* Caption() const override { return "Processes"; }
    const wchar_t* Reading() const override { return L"the processes"; }
    // Where the processes came from, or why no source gave them.
    std::wstring LoadedStatus() const override { return m_wndList.Source(); }
    // Another computer's processes come from two sources: where neither gave them for a reason
    // other than a refusal, both reasons are told.
    std::wstring RefusalText(DWORD error) const override {
        if (error == ERROR_ACCESS_DENIED || m_wndList.Source().empty()) return CPage::RefusalText(error);
        return m_wndList.Source();
    }
    int Image() const override { return static_cast<int>(PageId::Processes); }
    UINT MenuId() const override { return IDR_MENU_PROCESSES; }

    static fw::CommandTable<CProcessesPage> Commands();

private:
    void OnKill(UINT);
    void OnSpawn(UINT);
};
