/*
 * Ties the page's two menu commands to the functions that carry them out, handing each the list
 * control and the page's machine; starting a process also needs the owner window, for its dialog.
 */
#include "pages/processes/processes_page.h"

#include "pages/processes/process_commands.h"

fw::CommandTable<CProcessesPage> CProcessesPage::Commands() {
    static const fw::Command<CProcessesPage> rows[] = {
        {ID_PROCESS_NEW, ID_PROCESS_NEW, &CProcessesPage::OnSpawn, nullptr},
        {ID_PROCESS_KILL, ID_PROCESS_KILL, &CProcessesPage::OnKill, nullptr},
    };
    return rows;
}

void CProcessesPage::OnKill(UINT) { KillSelectedProcess(m_wndList, PageMachine()); }

void CProcessesPage::OnSpawn(UINT) { SpawnNewProcess(m_wndList, PageMachine(), Owner()); }
