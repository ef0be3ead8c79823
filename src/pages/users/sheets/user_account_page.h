// The Account page of a user's sheet: last logon, password last set and account expiry, shown.
#pragma once
#include "framework/dialog.h"
#include "pages/users/sheets/user_sheet_data.h"

class CUserAccountPage : public fw::PropertyPage {
public:
    explicit CUserAccountPage(const CUserSheetData& sheet);

protected:
    bool OnInitDialog() override;

private:
    const CUserSheetData& m_rSheet;
};
