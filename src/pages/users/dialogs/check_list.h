// A list of checked choices on a report-style list view with check boxes and one column.
#pragma once
#include "framework/controls.h"

#include <string>

class CCheckList : public fw::ListCtrl {
public:
    // Binds the dialog's list control and gives it check boxes, its small images and a column
    // as wide as the list.
    void Attach(HWND list, HIMAGELIST images);
    int Add(const std::wstring& text, int image, bool checked, LPARAM data) const;
    bool IsChecked(int row) const;
};
