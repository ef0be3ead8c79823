/*
 * Runs the property sheet of one service and keeps its pages, the machine and the Services page's
 * list in step. Load fills the shared m_settings, from which the pages are drawn, and has to
 * succeed before the sheet is shown. A page saves by passing its change to Write, which runs it on
 * a worker with an opened service, then reloads the list, loads the settings again and refills the
 * unchanged pages. State commands go through RunOperation, which ends by reading just the state
 * again.
 */
#include "pages/services/service_sheet.h"

#include "framework/modal_work.h"
#include "framework/error_text.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/services/service_ctrl.h"
#include "pages/selection_keeper.h"
#include "pages/services/service_ops.h"
#include "pages/services/service_query.h"
#include "pages/services/service_reads.h"
#include "res/resource.h"

// Each page gets the sheet as its host and finds the settings there. Nothing is read yet, so
// m_settings holds no data of the service until Load.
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

std::optional<DWORD> CServicePropSheet::Load(HWND owner) {
    struct Read {
        DWORD error = 0;
        CServiceSettings settings;
    };
    std::optional<Read> read = fw::RunModal(
        owner, L"Reading the properties of " + m_strService + L" on " + m_machine.Shown() + L"\u2026",
        [machine = m_machine.Server(), name = m_strService] {
            Read out;
            out.error = ReadServiceSettings(machine, name, out.settings);
            return out;
        });
    if (!read) return std::nullopt;
    // After an error the previous settings stay, and the pages still have the last good read to
    // show.
    if (read->error == 0) m_settings = std::move(read->settings);
    return read->error;
}

// True means that the whole change was written. A partial write or a wait given up returns false,
// yet still reloads the list and the settings.
bool CServicePropSheet::Write(DWORD rights, std::function<DWORD(SC_HANDLE, bool& wrote)> write) {
    struct Written {
        DWORD error;
        bool wrote;
    };
    std::optional<Written> written = fw::RunModal(
        Handle(), L"Applying the changes to " + m_strService + L" on " + m_machine.Shown() + L"\u2026",
        [machine = m_machine.Server(), name = m_strService, rights, write] {
            Written out{0, false};
            svcquery::COpenService service(machine, name, rights);
            // A service that cannot be opened with `rights` ends here with `wrote` still false,
            // and the callback is not run.
            out.error = service ? write(service.Get(), out.wrote) : service.Error();
            return out;
        });
    // A wait given up reads everything again, as a partial write does: some of it may be written.
    const DWORD error = written ? written->error : 0;
    // For example, error 5 with `wrote` set shows the message and still reloads; error 5 without
    // it stops after the message.
    const bool wrote = !written || written->wrote;
    if (error) {
        fw::AppMessageBox(L"Unable to apply the changes to " + m_strService + L" on " +
                              m_machine.Shown() + L":\n" + fw::Widen(fw::ErrorText(error)),
                          MB_OK | MB_ICONSTOP);
    }
    if (error && !wrote) return false;
    // Show what the machine reports now, part of it written or all.
    ReloadKeepingPlace(*m_pServices, m_machine, [services = m_pServices, service = m_strService] {
        services->SelectService(service);
    });
    // An empty result and an error both compare unequal to 0, so the pages are refilled only from
    // a fresh read.
    if (Load(Handle()) == DWORD{0}) RefillPages();
    return written && error == 0;
}

void CServicePropSheet::RefillPages() {
    for (CServicePage* page : {static_cast<CServicePage*>(&m_pageGeneral), static_cast<CServicePage*>(&m_pageLogOn),
                               static_cast<CServicePage*>(&m_pageDependencies),
                               static_cast<CServicePage*>(&m_pageRecovery)}) {
        // A page without a window has no controls to fill yet, and a changed page would lose what
        // the user typed.
        if (page->Handle() && !page->Changed()) page->Fill();
    }
}

void CServicePropSheet::RefreshState() {
    struct State {
        bool known = false;
        DWORD state = 0;
    };
    std::optional<State> read = fw::RunModal(
        Handle(), L"Reading the state of " + m_strService + L" on " + m_machine.Shown() + L"\u2026",
        [machine = m_machine.Server(), name = m_strService] {
            State out;
            out.known = ReadServiceState(machine, name, out.state);
            return out;
        });
    // A wait given up shows the state as it was.
    if (!read) return;
    // Kept in the settings as well, so that a later Fill does not bring back the old state.
    m_settings.m_bHasState = read->known;
    m_settings.m_nState = read->state;
    if (m_pageGeneral.Handle()) m_pageGeneral.ShowState(read->known, read->state);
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
        // The command is compared first, so the operation of a row that does not match is not run.
        // A false result skips the reload, but the selection and the state below are still
        // refreshed.
        if (row.command == command && RunServiceOperation(Handle(), m_machine, m_strService, row.operation)) {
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
    // Read before the sheet opens. An empty result means the user gave up the wait, so it closes
    // without a message, unlike an error.
    std::optional<DWORD> error = sheet.Load(owner);
    if (!error) return;
    if (*error) {
        fw::AppMessageBox(L"Unable to read the settings of " + name + L" on " + machine.Shown() +
                              L":\n" + fw::Widen(fw::ErrorText(*error)),
                          MB_OK | MB_ICONSTOP);
        return;
    }
    sheet.DoModal();
}
