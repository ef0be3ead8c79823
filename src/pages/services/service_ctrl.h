// The Services page: the Win32 services of the current machine with their states, and the
// five service operations on the selected row.
#pragma once
#include "framework/controls.h"
#include "seam/handle.h"
#include "pages/list_rows.h"
#include "pages/page_context.h"
#include "pages/services/service_ops.h"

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
    // Runs `operation` on the selected service, or says that one must be selected; the page
    // reloads, keeping its place, when the operation says so.
    void RunOnSelection(ServiceOperation operation);
    PageContext m_ctxPage;
};
