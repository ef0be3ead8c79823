// The General page: names, description, path, start type, and the state with its buttons.
#pragma once
#include "pages/services/service_page.h"

#include <string>

class CServiceGeneralPage : public CServicePage {
public:
    explicit CServiceGeneralPage(CServiceSheetHost& owner);
    void Fill() override;
    // Shows a state and enables the buttons that it allows; `known` false for a state unread.
    void ShowState(bool known, DWORD state);

    // The start-type list's item data: the start type, with kDelayed for the delayed start.
    static constexpr LPARAM kDelayed = 0x100;

protected:
    bool Save() override;
    void OnControl(int id, int code) override;
};

// Fills a start-type list: Automatic, Automatic (Delayed Start) when `delayedKnown`, Manual and
// Disabled; Boot and System alone, and the list disabled, for a driver's start types.
void FillStartTypes(HWND combo, DWORD start, bool delayedKnown, bool delayed);
// The chosen start type (with kDelayed), or -1.
LPARAM ChosenStartType(HWND combo);
