// The Shares page: the shares of the current machine with their remarks and types.
#pragma once
#include "framework/controls.h"
#include "pages/list_rows.h"
#include "netapi/machine.h"
#include "pages/page_context.h"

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
// A hidden share's name ends in "$".
bool IsHiddenShare(const std::wstring& name);

class CShareCtrl : public fw::WithHandlers<CShareCtrl, CListPage> {
public:
    static constexpr DWORD kBatchBytes = 10000;

    explicit CShareCtrl(const PageContext& context) : m_ctxPage(context) {}

    bool Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id);
    void LoadForMachine(const netapi::Machine& machine);

    // The selected row's record, or null.
    const CShareItem* SelectedShare() const;

    static fw::HandlerTable<CShareCtrl> Handlers();

protected:
    void ShowContextMenu(int row, POINT screen) override;

private:
    LRESULT OnRClick(const NMHDR& nm);
    void OnAltEnter();
    PageContext m_ctxPage;
};
