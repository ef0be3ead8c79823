// A property page says it has changes and the sheet's Apply button comes on; it says it has
// none and the button goes off. Apply and OK reach the page's OnApply; a page that refuses keeps
// the sheet open, its Apply button on, and one that accepts lets Apply go off and OK close.
#include "framework/dialog.h"
#include "res/resource.h"
#include "support/window_fixture.h"

#include <functional>

namespace {

constexpr int kApplyButton = 0x3021;
constexpr UINT kRun = WM_APP + 7;

// A page that runs the test's script once the sheet is up, and counts its applies.
class ScriptedPage : public fw::WithHandlers<ScriptedPage, fw::PropertyPage> {
public:
    explicit ScriptedPage(std::function<void(ScriptedPage&)> script)
        : WithHandlers(IDD_USER_ACCOUNT), m_fnScript(std::move(script)) {}

    static fw::HandlerTable<ScriptedPage> Handlers() {
        static constexpr fw::Handler<ScriptedPage> rows[] = {
            fw::OnMessage<&ScriptedPage::OnRun>(kRun),
        };
        return rows;
    }

    bool m_bRefuse = false;
    int m_nApplied = 0;

protected:
    bool OnInitDialog() override {
        ::PostMessageW(Handle(), kRun, 0, 0);
        return true;
    }
    bool OnApply() override {
        ++m_nApplied;
        return !m_bRefuse;
    }

private:
    void OnRun() { m_fnScript(*this); }
    std::function<void(ScriptedPage&)> m_fnScript;
};

bool ApplyOn(const ScriptedPage& page) { return ::IsWindowEnabled(::GetDlgItem(page.SheetHandle(), kApplyButton)) != FALSE; }
void Press(const ScriptedPage& page, int button) { ::SendMessageW(page.SheetHandle(), PSM_PRESSBUTTON, button, 0); }

using PropertyPageTest = WindowTest<>;

TEST_F(PropertyPageTest, ChangesLightApplyAndTheApplyNotificationDecides) {
    bool ran = false;
    ScriptedPage page([&](ScriptedPage& p) {
        ran = true;
        EXPECT_FALSE(ApplyOn(p)) << "nothing changed yet";
        p.SetModified();
        EXPECT_TRUE(ApplyOn(p));
        p.SetModified(false);
        EXPECT_FALSE(ApplyOn(p));
        p.SetModified();
        p.m_bRefuse = true;
        Press(p, PSBTN_APPLYNOW);
        EXPECT_EQ(1, p.m_nApplied);
        EXPECT_TRUE(ApplyOn(p)) << "a refusal keeps the changes";
        p.m_bRefuse = false;
        Press(p, PSBTN_APPLYNOW);
        EXPECT_EQ(2, p.m_nApplied);
        EXPECT_FALSE(ApplyOn(p)) << "applied";
        p.SetModified();
        p.m_bRefuse = true;
        Press(p, PSBTN_OK);
        EXPECT_EQ(3, p.m_nApplied);
        EXPECT_TRUE(::IsWindowVisible(p.SheetHandle())) << "a refused OK keeps the sheet open";
        p.m_bRefuse = false;
        Press(p, PSBTN_OK);
        // Should OK leave it open, the test still ends.
        ::PostMessageW(p.SheetHandle(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    fw::PropertySheet sheet(L"Scripted", window.Handle(), 0);
    sheet.AddPage(page);
    sheet.DoModal();
    EXPECT_TRUE(ran);
    EXPECT_EQ(4, page.m_nApplied) << "OK applies";
    EXPECT_EQ(nullptr, sheet.Handle()) << "the sheet closed";
}

}  // namespace
