// The Audit Policies dialog over the simulated network: the policy read with the right to view
// it, written with the right to set it only when something changed, every handle and buffer
// released, and the machine's refusals keeping the dialog open.
#include "res/resource.h"
#include "support/user_fixture.h"

using ::testing::ElementsAre;

namespace {

class AuditPolicyTest : public UserPageTest {
protected:
    void SetUp() override {
        UserPageTest::SetUp();
        Audit().options[AuditCategoryLogon] = POLICY_AUDIT_EVENT_SUCCESS | POLICY_AUDIT_EVENT_FAILURE;
    }
    sim::AuditPolicy& Audit() { return net.Find("ALPHA")->audit; }
    // The dialog's boxes: "on" or "off", then per category "SF", "S-", "--", in brackets when
    // the category is off.
    static std::string Boxes(HWND dialog) {
        std::string seen = ::IsDlgButtonChecked(dialog, IDC_AU_ON) ? "on" : "off";
        for (int i = 0; i < 9; ++i) {
            std::string checks = std::string(::IsDlgButtonChecked(dialog, IDC_AU_SUCCESS + i) ? "S" : "-") +
                                 (::IsDlgButtonChecked(dialog, IDC_AU_FAILURE + i) ? "F" : "-");
            bool on = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_AU_SUCCESS + i)) != FALSE;
            EXPECT_EQ(on, ::IsWindowEnabled(::GetDlgItem(dialog, IDC_AU_FAILURE + i)) != FALSE) << i;
            seen += " " + (on ? checks : "[" + checks + "]");
        }
        return seen;
    }
    // "Audit these events" clicked as the user would.
    static void ClickAuditing(HWND dialog) { ::SendMessageA(::GetDlgItem(dialog, IDC_AU_ON), BM_CLICK, 0, 0); }
    // Opens the dialog, reads its boxes into `seen`, clicks the boxes given, presses OK, then
    // Cancel if still open.
    void Run(const std::vector<int>& clicks, std::string* seen = nullptr, bool* stayedOpen = nullptr) {
        net.ClearRecords();
        OnNextDialog([=](HWND dialog) {
            if (seen) *seen = Boxes(dialog);
            for (int id : clicks) {
                if (id == IDC_AU_ON) ClickAuditing(dialog);
                else ::CheckDlgButton(dialog, id, ::IsDlgButtonChecked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
            }
            ClickButton(dialog, IDOK);
            if (stayedOpen) *stayedOpen = ::IsWindowVisible(dialog) != FALSE;
            if (::IsWindowVisible(dialog)) ClickButton(dialog, IDCANCEL);
        });
        Command(ID_AUDIT_POLICIES);
        ForgetDialogActions();
    }
};

TEST_F(AuditPolicyTest, ShowsThePolicyAndWritesTheChoices) {
    std::string seen;
    Run({IDC_AU_ON, IDC_AU_SUCCESS + AuditCategorySystem, IDC_AU_FAILURE + AuditCategoryLogon}, &seen);
    EXPECT_EQ("off [--] [SF] [--] [--] [--] [--] [--] [--] [--]", seen);
    std::vector<std::string> lsa;
    for (const sim::Call& call : net.calls) {
        if (call.name.rfind("Lsa", 0) == 0 && call.name != "LsaNtStatusToWinError") lsa.push_back(call.name + " " + call.detail);
    }
    // Read with the right to view, written with the right to set; each category cleared, then set.
    EXPECT_THAT(lsa, ElementsAre("LsaOpenPolicy \\\\ALPHA " + std::to_string(POLICY_VIEW_AUDIT_INFORMATION),
                                 "LsaQueryInformationPolicy 2", "LsaFreeMemory ", "LsaClose ",
                                 "LsaOpenPolicy \\\\ALPHA " + std::to_string(POLICY_SET_AUDIT_REQUIREMENTS),
                                 "LsaSetInformationPolicy 2 on 5 5 4 4 4 4 4 4 4", "LsaClose "));
    EXPECT_TRUE(Audit().on);
    EXPECT_THAT(Audit().options, ElementsAre(1u, 1u, 0u, 0u, 0u, 0u, 0u, 0u, 0u));
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(AuditPolicyTest, NothingChangedWritesNothing) {
    Run({});
    EXPECT_EQ(1, net.CallCount("LsaOpenPolicy"));
    EXPECT_EQ(0, net.CallCount("LsaSetInformationPolicy"));
}

TEST_F(AuditPolicyTest, CategoriesTheMachineDoesNotKnowStayOff) {
    Audit().options.resize(7);
    Audit().on = true;
    std::string seen;
    Run({IDC_AU_FAILURE + AuditCategorySystem}, &seen);
    EXPECT_EQ("on -- SF -- -- -- -- -- [--] [--]", seen);
    EXPECT_THAT(Details("LsaSetInformationPolicy"), ElementsAre("2 on 6 7 4 4 4 4 4"));
}

// While "Audit these events" is off the categories, their labels and the column heads are off
// too; what they hold is kept and written as it stands.
TEST_F(AuditPolicyTest, TheCategoriesAreOffWhileAuditingIsOff) {
    Audit().options.resize(7);
    std::vector<std::string> states, outOfStep;
    auto look = [&](HWND dialog) {
        std::string heads = std::string(::IsWindowEnabled(::GetDlgItem(dialog, IDC_AU_SUCCESS_HEAD)) ? "heads" : "[heads]");
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(dialog, IDC_AU_SUCCESS_HEAD)),
                  ::IsWindowEnabled(::GetDlgItem(dialog, IDC_AU_FAILURE_HEAD)));
        states.push_back(heads + " " + Boxes(dialog));
        std::vector<std::string> found = FieldsOutOfStep(dialog);
        outOfStep.insert(outOfStep.end(), found.begin(), found.end());
    };
    OnNextDialog([&](HWND dialog) {
        look(dialog);
        ClickAuditing(dialog);
        look(dialog);
        ClickAuditing(dialog);
        look(dialog);
        ClickAuditing(dialog);
        ClickButton(dialog, IDOK);
    });
    Command(ID_AUDIT_POLICIES);
    EXPECT_THAT(states, ElementsAre("[heads] off [--] [SF] [--] [--] [--] [--] [--] [--] [--]",
                                    "heads on -- SF -- -- -- -- -- [--] [--]",
                                    "[heads] off [--] [SF] [--] [--] [--] [--] [--] [--] [--]"));
    EXPECT_THAT(outOfStep, ElementsAre());
    EXPECT_THAT(Details("LsaSetInformationPolicy"), ElementsAre("2 on 4 7 4 4 4 4 4"));
}

TEST_F(AuditPolicyTest, RefusalsShowTheSystemsTextAndCloseEverything) {
    // No right to view: no dialog.
    net.Find("ALPHA")->lsaAccess = 0;
    net.ClearRecords();
    EXPECT_FALSE(OpensADialog(ID_AUDIT_POLICIES));
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the audit policy of ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)));
    // The right to view but not to set: the dialog stays open with the choices.
    net.Find("ALPHA")->lsaAccess = POLICY_VIEW_AUDIT_INFORMATION;
    bool open = false;
    Run({IDC_AU_ON}, nullptr, &open);
    EXPECT_TRUE(open);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to change the audit policy of ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes.at(0).flags);
    EXPECT_FALSE(Audit().on);
    // The query refused.
    net.Find("ALPHA")->lsaAccess = POLICY_ALL_ACCESS;
    net.Fail("LsaQueryInformationPolicy", ERROR_ACCESS_DENIED);
    net.ClearRecords();
    Command(ID_AUDIT_POLICIES);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the audit policy of ALPHA:\n" + SystemText(ERROR_ACCESS_DENIED)));
    EXPECT_EQ(1, net.CallCount("LsaClose"));
    EXPECT_TRUE(net.OpenResources().empty());
}

}  // namespace
