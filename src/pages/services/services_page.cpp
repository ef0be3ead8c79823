#include "pages/services/services_page.h"

#include "pages/services/install_dialog.h"
#include "pages/services/service_sheet.h"

fw::CommandTable<CServicesPage> CServicesPage::Commands() {
    static const fw::Command<CServicesPage> rows[] = {
        {ID_SERVICE_START, ID_SERVICE_PAUSE, &CServicesPage::OnOperation, nullptr},
        {ID_SERVICE_CONTINUE, ID_SERVICE_CONTINUE, &CServicesPage::OnOperation, nullptr},
        {ID_SERVICE_REMOVE, ID_SERVICE_REMOVE, &CServicesPage::OnRemove, nullptr},
        {ID_SERVICE_PROPERTIES, ID_SERVICE_PROPERTIES, &CServicesPage::OnProperties, nullptr},
        {ID_SERVICE_INSTALL, ID_SERVICE_INSTALL, &CServicesPage::OnInstall, nullptr},
    };
    return rows;
}

void CServicesPage::OnOperation(UINT id) { RunSelectedServiceOperation(m_wndList, PageMachine(), id); }

void CServicesPage::OnRemove(UINT) { RemoveSelectedService(m_wndList, PageMachine()); }

void CServicesPage::OnProperties(UINT) { ShowServiceProperties(m_wndList, PageMachine(), Owner()); }

void CServicesPage::OnInstall(UINT) { InstallService(m_wndList, PageMachine(), Owner()); }
