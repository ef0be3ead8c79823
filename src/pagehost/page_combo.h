// The page selector on the frame's toolbar.
#pragma once
#include "framework/controls.h"

class CPageComboBox : public fw::ComboBox {
protected:
    bool HandleMessage(const fw::Message& m, LRESULT& result) override;

private:
    void OnSelChange();
    bool OnChar(UINT ch);
};
