// What the service sheet's pages share: the sheet that owns them, the change flag that lights
// the sheet's Apply button, and the write on Apply and OK.
#pragma once
#include "framework/dialog.h"

class CServicePropSheet;

class CServicePage : public fw::PropertyPage {
public:
    using fw::PropertyPage::PropertyPage;
    // Shows what the sheet read; clears the change flag.
    virtual void Fill() = 0;
    bool Changed() const { return m_bChanged; }

protected:
    CServicePropSheet& Owner() const;
    // Writes what the user changed; false keeps the sheet open with everything as typed.
    virtual bool Save() { return true; }
    // A control the user changed (an edit, a list, a button).
    virtual void OnControl(int id, int code);
    // The page's window goes.
    virtual void OnDestroyPage() {}
    bool OnInitDialog() override;
    bool HandleMessage(const fw::Message& m, LRESULT& result) override;
    void SetChanged();
    // Says what is wrong with a field before any call, and puts the focus on it.
    void Refuse(int id, const char* message) const;

    bool m_bFilling = false;  // the page itself is setting its controls
    bool m_bChanged = false;
};
