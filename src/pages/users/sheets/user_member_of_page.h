// The Member Of page of a user's sheet: the groups the user is in, to add and remove.
#pragma once
#include "framework/dialog.h"
#include "pages/users/sheets/pick_list.h"
#include "pages/users/sheets/user_sheet_data.h"

class CUserMemberOfPage : public fw::WithHandlers<CUserMemberOfPage, fw::PropertyPage> {
public:
    explicit CUserMemberOfPage(CUserSheetData& sheet);

    static fw::HandlerTable<CUserMemberOfPage> Handlers();

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    void OnAdd();
    void OnRemove();
    CUserSheetData& m_rSheet;
    CPickList m_wndGroups;
};
