// The General page of a user's sheet: the full name, the description, the account's flags,
// and a lockout shown and clearable.
#pragma once
#include "framework/dialog.h"
#include "pages/users/sheets/user_sheet_data.h"

class CUserGeneralPage : public fw::WithHandlers<CUserGeneralPage, fw::PropertyPage> {
public:
    explicit CUserGeneralPage(CUserSheetData& sheet);

    static fw::HandlerTable<CUserGeneralPage> Handlers();

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    bool OnEdit(UINT id, UINT code, HWND from);
    CUserSheetData& m_rSheet;
};
