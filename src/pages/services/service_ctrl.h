// The Services page: the Win32 services of the current machine with their states, and the
// five service operations on the selected row.
#pragma once
#include "framework/controls.h"
#include "seam/handle.h"
#include "pages/list_rows.h"
#include "netapi/machine.h"
#include "pages/page_context.h"
#include "pages/page_load.h"
#include "pages/services/service_ops.h"
#include "pages/services/service_read.h"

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
    // Starts a read in the background; what it read replaces what is on show when it arrives.
    void StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded);
    CPageLoad& Load() { return m_load; }
    // Reads the services and shows them.
    void LoadForMachine(const netapi::Machine& machine);
    // Shows the rows of a read in place of those on show.
    void Fill(ServiceRead read);
    // How the last read shown ended.
    const ReadOutcome& Outcome() const { return m_outcome; }

    // The key name of the selected row, as the manager gave it; beeps and answers false when
    // none is selected.
    bool GetSelectedService(std::wstring& name);
    // Makes the row of the service named exactly `name` the one selected row; false when it is
    // not listed.
    bool SelectService(const std::wstring& name);
    // Runs `operation` on the selected service of `machine`, or says that one must be
    // selected; the page reloads for the machine, keeping its place, when the operation says so.
    void RunOnSelection(ServiceOperation operation, const netapi::Machine& machine);
    // Asks, then removes the selected service of `machine`, or says that one must be selected.
    void RemoveSelection(const netapi::Machine& machine);

    static fw::HandlerTable<CServiceCtrl> Handlers();

protected:
    void ShowContextMenu(int row, POINT screen) override;

private:
    LRESULT OnRClick(const NMHDR& nm);
    // A double-click on a row, or Enter: the service's properties (command 32831).
    LRESULT OnDblClick(const NMHDR& nm);
    LRESULT OnKeyDown(const NMLVKEYDOWN& key);
    PageContext m_ctxPage;
    ReadOutcome m_outcome;
    CPageLoad m_load;  // last: whatever is under way is dropped before the page goes
};
