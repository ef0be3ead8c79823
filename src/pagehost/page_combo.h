// The page selector on the frame's toolbar.
#pragma once
#include "framework/controls.h"

class CPageComboBox : public fw::WithHandlers<CPageComboBox, fw::ComboBox> {
public:
    static fw::HandlerTable<CPageComboBox> Handlers();

private:
    void OnSelChange();
    bool OnChar(UINT ch);
};
