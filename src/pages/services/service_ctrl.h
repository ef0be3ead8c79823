// The Services page: the Win32 services of the current machine with their states, and the
// five service operations on the selected row.
#pragma once
#include "framework/controls.h"
#include "seam/handle.h"
#include "pages/list_rows.h"
#include "pages/page_context.h"

#include <string>

// A service's row: its key name exactly as the manager gave it, which every operation on the
// row passes.
class CServiceItem : public CListRecord {
public:
    std::wstring m_strName;         // the key name: item text and column 0
    std::wstring m_strDisplayName;  // column 1
    std::wstring m_strStatus;       // the state text: column 2
    const std::wstring* Column(int index) const override;
};

// The text shown for a service state ("" for a value outside 1 to 7).
const wchar_t* ServiceStateText(DWORD state);

class CServiceCtrl : public fw::WithHandlers<CServiceCtrl, CListPage> {
public:
    static constexpr DWORD kBatchBytes = 360;
    // The removal waits at most this long for a stop to end (300 steps of 100 ms).
    static constexpr int kStopWaitSteps = 300;

    explicit CServiceCtrl(const PageContext& context) : m_ctxPage(context) {}

    bool Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id);
    void LoadForMachine(const std::wstring& machine);

    void OnStartService();
    void OnStopService();
    void OnPauseService();
    void OnContinueService();
    void OnRemoveService();
    // The key name of the selected row, as the manager gave it; beeps and answers false when
    // none is selected.
    bool GetSelectedService(std::wstring& name);
    // Makes the row of the service named exactly `name` the one selected row; false when it is
    // not listed.
    bool SelectService(const std::wstring& name);

    static fw::HandlerTable<CServiceCtrl> Handlers();

protected:
    void ShowContextMenu(int row, POINT screen) override;

private:
    LRESULT OnRClick(const NMHDR& nm);
    // A double-click on a row, or Enter: the service's properties (command 32831).
    LRESULT OnDblClick(const NMHDR& nm);
    LRESULT OnKeyDown(const NMLVKEYDOWN& key);
    // Gathers the entries of one batch whose names lie inside the buffer; returns how many.
    int AddBatch(const BYTE* buffer, DWORD size, DWORD returned, CRowBatch& rows);
    PageContext m_ctxPage;
};

// The service control manager handle and the service handle of one service operation.
// Whatever is open when it goes is closed, the manager's handle first.
struct ServiceHandles {
    ServiceHandles() = default;
    ServiceHandles(const ServiceHandles&) = delete;
    ServiceHandles& operator=(const ServiceHandles&) = delete;
    ~ServiceHandles();
    fw::UniqueServiceHandle manager;
    fw::UniqueServiceHandle service;
};

// Closes the two handles of one operation, the manager's first.
void CloseServiceHandles(ServiceHandles& handles);
// Opens the manager and the service with full access; returns the state or -1. A manager
// that cannot be opened leaves its reason in `managerError` (else 0).
int OpenServiceForControl(const std::wstring& machine, const std::wstring& service, ServiceHandles& handles,
                          DWORD& managerError);
