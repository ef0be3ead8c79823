// A group's property sheet on the Users page: its description and members. Apply and OK
// write only what changed; a refusal is reported by name and the sheet stays open.
#pragma once
#include "framework/dialog.h"
#include "pages/users/sheets/group_general_page.h"
#include "pages/users/sheets/group_sheet_data.h"

#include <string>

class CGroupSheet : public fw::PropertySheet, public CGroupSheetData {
public:
    CGroupSheet(const std::wstring& machine, const CUserTarget& group, HWND parent);

    CGroupGeneralPage m_pageGeneral;
};
