/*
 * Connects the Services page's commands to the list that carries them out. Each handler passes on
 * the page's current machine, and the list control supplies the selected service. Properties and
 * Install also receive the page's owner window for their dialogs.
 */
#include "pages/services/services_page.h"

#include "pages/services/install_dialog.h"
#include "pages/services/service_sheet.h"

fw::CommandTable<CServicesPage> CServicesPage::Commands() {
    // Static, so the rows still exist after the table has been returned.
    static const fw::Command<CServicesPage> rows[] = {
        {ID_SERVICE_START, ID_SERVICE_START, &CServicesPage::OnStart, nullptr},
        {ID_SERVICE_STOP, ID_SERVICE_STOP, &CServicesPage::OnStop, nullptr},
        {ID_SERVICE_PAUSE, ID_SERVICE_PAUSE, &CServicesPage::OnPause, nullptr},
        {ID_SERVICE_CONTINUE, ID_SERVICE_CONTINUE, &CServicesPage::OnContinue, nullptr},
        {ID_SERVICE_REMOVE, ID_SERVICE_REMOVE, &CServicesPage::OnRemove, nullptr},
        {ID_SERVICE_PROPERTIES, ID_SERVICE_PROPERTIES, &CServicesPage::OnProperties, nullptr},
        {ID_SERVICE_INSTALL, ID_SERVICE_INSTALL, &CServicesPage::OnInstall, nullptr},
    };
    return rows;
}

// Unlike the property sheet, which names its own service, this acts on whatever is selected in the
// list when the command arrives.
void CServicesPage::OnStart(UINT) { m_wndList.RunOnSelection(ServiceOperation::kStart, PageMachine()); }

void CServicesPage::OnStop(UINT) { m_wndList.RunOnSelection(ServiceOperation::kStop, PageMachine()); }

void CServicesPage::OnPause(UINT) { m_wndList.RunOnSelection(ServiceOperation::kPause, PageMachine()); }

void CServicesPage::OnContinue(UINT) { m_wndList.RunOnSelection(ServiceOperation::kContinue, PageMachine()); }

void CServicesPage::OnRemove(UINT) { m_wndList.RemoveSelection(PageMachine()); }

// The list itself is handed over, since the sheet takes the service from its selection and reloads
// it after a write.
void CServicesPage::OnProperties(UINT) { ShowServiceProperties(m_wndList, PageMachine(), Owner()); }

void CServicesPage::OnInstall(UINT) { InstallService(m_wndList, PageMachine(), Owner()); }
