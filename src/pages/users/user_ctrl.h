// The Users page: the current machine's global and local groups with their members.
#pragma once
#include "framework/controls.h"
#include "pages/page_context.h"

#include <string>

class CUserCtrl : public fw::WithHandlers<CUserCtrl, fw::TreeCtrl> {
public:
    static constexpr int kMaxGroups = 100;
    static constexpr int kNameLength = 100;  // wide characters with the terminator

    explicit CUserCtrl(const PageContext& context) : m_ctxPage(context) {}

    bool Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id);
    void LoadForMachine(const std::string& machine);

    int InsertGlobalGroups(LPCWSTR machine, HTREEITEM root);
    int InsertLocalGroups(LPCWSTR machine, HTREEITEM root);
    bool InsertGlobalGroupMembers(LPCWSTR machine, LPCWSTR group, HTREEITEM item);
    bool InsertLocalGroupMembers(LPCWSTR machine, LPCWSTR group, HTREEITEM item);

    static fw::HandlerTable<CUserCtrl> Handlers();

private:
    LRESULT OnRClick(const NMHDR& nm);
    LRESULT OnKeyDown(const NMTVKEYDOWN& key);
    PageContext m_ctxPage;
    void OnContextKey();
};
