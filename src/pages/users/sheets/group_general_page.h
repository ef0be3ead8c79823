// The page of a group's sheet: the group's description and its members, to add and remove.
#pragma once
#include "framework/dialog.h"
#include "pages/users/sheets/group_sheet_data.h"
#include "pages/users/sheets/pick_list.h"

class CGroupGeneralPage : public fw::WithHandlers<CGroupGeneralPage, fw::PropertyPage> {
public:
    explicit CGroupGeneralPage(CGroupSheetData& sheet);

    static fw::HandlerTable<CGroupGeneralPage> Handlers();

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    bool OnEdit(UINT id, UINT code, HWND from);
    void OnAdd();
    void OnRemove();
    CGroupSheetData& m_rSheet;
    CPickList m_wndMembers;
};
