// The page selector on the frame's toolbar.
#pragma once
#include "framework/controls.h"
#include "framework/splitter.h"

#include <functional>
#include <utility>

class CPageComboBox : public fw::WithHandlers<CPageComboBox, fw::ComboBoxT<fw::Window>> {
public:
    // `select` shows the page chosen; Tab moves the focus to the splitter's first pane.
    CPageComboBox(std::function<void(int)> select, const fw::Splitter& splitter)
        : m_fnSelect(std::move(select)), m_pSplitter(splitter) {}

    static fw::HandlerTable<CPageComboBox> Handlers();

private:
    void OnSelChange();
    bool OnChar(UINT ch);

    std::function<void(int)> m_fnSelect;
    const fw::Splitter& m_pSplitter;
};
