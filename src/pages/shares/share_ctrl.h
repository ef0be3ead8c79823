// The Shares page: the shares of the current machine with their remarks and types.
#pragma once
#include "framework/controls.h"
#include "pages/list_rows.h"
#include "netapi/machine.h"
#include "pages/page_context.h"
#include "pages/page_load.h"
#include "pages/shares/share_read.h"

#include <string>

// A share's row: its name exactly as the machine gave it, which every command for the row passes.
class CShareItem : public CListRecord {
public:
    std::wstring m_strName;    // item text and column 0
    std::wstring m_strRemark;  // column 1
    std::wstring m_strType;    // the type text: column 2
    const std::wstring* Column(int index) const override;
};

// The type text of a share type, compared as a whole 32-bit value ("" when unnamed).
const wchar_t* ShareTypeText(DWORD type);

class CShareCtrl : public fw::WithHandlers<CShareCtrl, CListPage> {
public:
    static constexpr DWORD kBatchBytes = 10000;

    explicit CShareCtrl(const PageContext& context) : m_ctxPage(context) {}

    bool Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id);
    // Starts a read in the background; what it read replaces what is on show when it arrives.
    void StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded);
    CPageLoad& Load() { return m_load; }
    // Reads the shares and shows them.
    void LoadForMachine(const netapi::Machine& machine);
    // Shows the rows of a read in place of those on show.
    void Fill(ShareRead read);
    // How the last read shown ended.
    const ReadOutcome& Outcome() const { return m_outcome; }

    // The selected row's record, or null.
    const CShareItem* SelectedShare() const;

    static fw::HandlerTable<CShareCtrl> Handlers();

protected:
    void ShowContextMenu(int row, POINT screen) override;

private:
    LRESULT OnRClick(const NMHDR& nm);
    void OnAltEnter();
    PageContext m_ctxPage;
    ReadOutcome m_outcome;
    CPageLoad m_load;  // last: whatever is under way is dropped before the page goes
};
