#include "pages/services/service_sheet.h"

#include "framework/error_text.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/services/service_ctrl.h"
#include "pages/selection_keeper.h"
#include "pages/services/service_ops.h"
#include "pages/services/service_query.h"
#include "res/resource.h"

CServicePropSheet::CServicePropSheet(CServiceCtrl& services, const netapi::Machine& machine, const std::wstring& service,
                                     HWND owner)
    : fw::PropertySheet(L"Service - " + service, owner, 0), m_pServices(&services), m_pageGeneral(*this),
      m_pageLogOn(*this), m_pageDependencies(*this), m_pageRecovery(*this) {
    m_machine = machine;
    m_strService = service;
    AddPage(m_pageGeneral);
    AddPage(m_pageLogOn);
    AddPage(m_pageDependencies);
    AddPage(m_pageRecovery);
}

DWORD CServicePropSheet::Load() {
    svcquery::COpenService service(m_machine.Server(), m_strService, SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS);
    if (!service) return service.Error();
    CServiceSettings settings;
    if (DWORD error = svcquery::QueryConfig(service.Get(), settings.m_config)) return error;
    SERVICE_STATUS status{};
    settings.m_bHasState = sys().QueryServiceStatus(service.Get(), &status) != FALSE;
    settings.m_nState = status.dwCurrentState;
    // The parts older machines do not have are left out.
    settings.m_bHasDescription = svcquery::QueryDescription(service.Get(), settings.m_strDescription) == 0;
    settings.m_bHasFailureActions = svcquery::QueryFailureActions(service.Get(), settings.m_failureActions) == 0;
    settings.m_bHasDelayedStart = svcquery::QueryDelayedStart(service.Get(), settings.m_bDelayedStart) == 0;
    m_settings = std::move(settings);
    return 0;
}

bool CServicePropSheet::Write(DWORD rights, const std::function<DWORD(SC_HANDLE, bool& wrote)>& write) {
    DWORD error = 0;
    bool wrote = false;
    {
        svcquery::COpenService service(m_machine.Server(), m_strService, rights);
        error = service ? write(service.Get(), wrote) : service.Error();
    }
    if (error) {
        fw::AppMessageBox(L"Unable to apply the changes to " + m_strService + L" on " +
                              m_machine.Shown() + L":\n" + fw::Widen(fw::ErrorText(error)),
                          MB_OK | MB_ICONSTOP);
    }
    if (error && !wrote) return false;
    // Show what the machine reports now, part of it written or all.
    m_pServices->LoadForMachine(m_machine);
    m_pServices->SelectService(m_strService);
    if (Load() == 0) RefillPages();
    return error == 0;
}

void CServicePropSheet::RefillPages() {
    for (CServicePage* page : {static_cast<CServicePage*>(&m_pageGeneral), static_cast<CServicePage*>(&m_pageLogOn),
                               static_cast<CServicePage*>(&m_pageDependencies),
                               static_cast<CServicePage*>(&m_pageRecovery)}) {
        if (page->Handle() && !page->Changed()) page->Fill();
    }
}

void CServicePropSheet::RefreshState() {
    svcquery::COpenService service(m_machine.Server(), m_strService, SERVICE_QUERY_STATUS);
    SERVICE_STATUS status{};
    bool known = service && sys().QueryServiceStatus(service.Get(), &status);
    m_settings.m_bHasState = known;
    m_settings.m_nState = status.dwCurrentState;
    if (m_pageGeneral.Handle()) m_pageGeneral.ShowState(known, status.dwCurrentState);
}

void CServicePropSheet::RunOperation(UINT command) {
    // The state buttons' commands and the operations they run.
    static constexpr struct {
        UINT command;
        ServiceOperation operation;
    } kOperations[] = {{ID_SERVICE_START, ServiceOperation::kStart},
                       {ID_SERVICE_STOP, ServiceOperation::kStop},
                       {ID_SERVICE_PAUSE, ServiceOperation::kPause},
                       {ID_SERVICE_CONTINUE, ServiceOperation::kContinue}};
    for (const auto& row : kOperations) {
        if (row.command == command && RunServiceOperation(m_machine, m_strService, row.operation)) {
            ReloadKeepingPlace(*m_pServices, m_machine);
        }
    }
    // The page may have reloaded: this service is its selected row, as when the sheet opened.
    m_pServices->SelectService(m_strService);
    RefreshState();
}

void ShowServiceProperties(CServiceCtrl& services, const netapi::Machine& machine, HWND owner) {
    std::wstring name;
    if (!services.GetSelectedService(name)) {
        fw::AppMessageBox(fw::LoadString(IDS_SELECT_SERVICE), MB_OK | MB_ICONSTOP);
        return;
    }
    CServicePropSheet sheet(services, machine, name, owner);
    if (DWORD error = sheet.Load()) {
        fw::AppMessageBox(L"Unable to read the settings of " + name + L" on " + machine.Shown() +
                              L":\n" + fw::Widen(fw::ErrorText(error)),
                          MB_OK | MB_ICONSTOP);
        return;
    }
    sheet.DoModal();
}
