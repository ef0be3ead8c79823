// The Processes page: the processes of the current machine with their ids.
#pragma once
#include "framework/controls.h"
#include "pages/list_rows.h"
#include "netapi/machine.h"
#include "pages/page_context.h"
#include "pages/page_load.h"
#include "pages/processes/process_read.h"

#include <string>

// A process's row: its name as the machine gave it, and its id, which Kill passes.
class CProcessItem : public CListRecord {
public:
    std::wstring m_strName;  // item text and column 0
    std::wstring m_strId;    // "%5d": column 1
    int m_nId = 0;
    const std::wstring* Column(int index) const override;
};

class CProcessCtrl : public fw::WithHandlers<CProcessCtrl, CListPage> {
public:
    explicit CProcessCtrl(const PageContext& context) : m_ctxPage(context) {}

    bool Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id);
    // Starts a read in the background; what it read replaces what is on show when it arrives.
    void StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded);
    CPageLoad& Load() { return m_load; }
    // Reads the processes and shows them.
    void LoadForMachine(const netapi::Machine& machine);
    // Shows the rows of a read in place of those on show.
    void Fill(ProcessRead read);
    // How the last read shown ended.
    const ReadOutcome& Outcome() const { return m_outcome; }
    // Where the last read's processes came from, or why no source gave them.
    const std::wstring& Source() const { return m_strSource; }
    // Several processes share a name: the id tells them apart.
    int IdentityColumns() const override { return 2; }

    static fw::HandlerTable<CProcessCtrl> Handlers();

protected:
    void ShowContextMenu(int row, POINT screen) override;

private:
    LRESULT OnRClick(const NMHDR& nm);
    LRESULT OnKeyDown(const NMLVKEYDOWN& key);
    PageContext m_ctxPage;
    ReadOutcome m_outcome;
    std::wstring m_strSource;
    CPageLoad m_load;  // last: whatever is under way is dropped before the page goes
};
