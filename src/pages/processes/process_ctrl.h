// The Processes page: the processes of the current machine with their ids.
#pragma once
#include "framework/controls.h"
#include "pages/list_rows.h"
#include "pages/page_context.h"

#include <string>

class CProcessItem : public CListRecord {
public:
    std::string m_strName;  // item text and column 0
    std::string m_strId;    // "%5d": column 1
    const std::string* Column(int index) const override;
};

class CProcessCtrl : public fw::WithHandlers<CProcessCtrl, CListPage> {
public:
    explicit CProcessCtrl(const PageContext& context) : m_ctxPage(context) {}

    bool Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id);
    void LoadForMachine(const std::string& machine);
    // Several processes share a name: the id tells them apart.
    int IdentityColumns() const override { return 2; }

    static fw::HandlerTable<CProcessCtrl> Handlers();

protected:
    void ShowContextMenu(int row, POINT screen) override;

private:
    LRESULT OnRClick(const NMHDR& nm);
    LRESULT OnKeyDown(const NMLVKEYDOWN& key);
    PageContext m_ctxPage;
};
