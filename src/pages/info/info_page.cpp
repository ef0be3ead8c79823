/*
 * Binds the page's two shutdown commands to free functions, passing the machine that the page
 * holds at the moment the command runs.
 */
#include "pages/info/info_page.h"

#include "pages/info/shutdown.h"

fw::CommandTable<CInfoPage> CInfoPage::Commands() {
    static const fw::Command<CInfoPage> rows[] = {
        {ID_SHUTDOWN, ID_SHUTDOWN, &CInfoPage::OnShutdown, nullptr},
        {ID_ABORT_SHUTDOWN, ID_ABORT_SHUTDOWN, &CInfoPage::OnAbortShutdown, nullptr},
    };
    return rows;
}

void CInfoPage::OnShutdown(UINT) { ShowShutdownDialog(Owner(), PageMachine()); }

void CInfoPage::OnAbortShutdown(UINT) { AbortShutdown(PageMachine()); }
