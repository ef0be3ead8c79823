// The Account Policies dialog over the simulated network: the policies as the machine tells
// them, the ranges checked before writing, only the changed level written, and the machine's
// refusals and silences.
#include "res/resource.h"
#include "support/user_fixture.h"

using ::testing::ElementsAre;

namespace {

// Each test drives the real dialog: Run queues an action for the next dialog, sends the menu
// command that opens it, and the action types the values and presses OK. The outcome is then read
// from the simulated network's records of calls and message boxes, or from ALPHA's stored policy.
// Run clears the records first, so they describe the latest opening, while the stored policy
// carries over from one Run to the next within a test.
class AccountPolicyTest : public UserPageTest {
protected:
    // Opens the dialog, sets the fields given, presses OK, then Cancel if it is still open;
    // `seen` receives the fields' texts as the dialog opened.
    void Run(const std::vector<std::pair<int, std::string>>& typed, std::vector<std::string>* seen = nullptr,
             bool* stayedOpen = nullptr, int* focus = nullptr) {
        net.ClearRecords();
        // The action captures by value, so it has its own copy of `typed`. The pointers are copied
        // as pointers: the caller's variables must live until the command has been handled.
        OnNextDialog([=](HWND dialog) {
            if (seen) {
                for (int id : {IDC_AP_MAX_AGE, IDC_AP_MIN_AGE, IDC_AP_MIN_LENGTH, IDC_AP_HISTORY, IDC_AP_THRESHOLD,
                               IDC_AP_DURATION, IDC_AP_OBSERVATION}) {
                    HWND field = ::GetDlgItem(dialog, id);
                    seen->push_back(WindowText(field) + (::IsWindowEnabled(field) ? "" : " (off)"));
                }
                // This is the eighth entry. Label mismatches are appended after it, so a test that
                // expects exactly eight entries also checks that there are none.
                seen->push_back(::IsDlgButtonChecked(dialog, IDC_AP_FORCE_LOGOFF) ? "force" : "no force");
                // A field's label greys with it.
                for (const std::string& problem : FieldsOutOfStep(dialog)) seen->push_back(problem);
            }
            for (const auto& [id, text] : typed) ::SetDlgItemTextA(dialog, id, text.c_str());
            ClickButton(dialog, IDOK);
            // A dialog still visible after OK has refused the input. This and the focus must be
            // read before Cancel closes the dialog and moves the focus.
            if (stayedOpen) *stayedOpen = ::IsWindowVisible(dialog) != FALSE;
            if (focus) *focus = ::GetDlgCtrlID(::GetFocus());
            if (::IsWindowVisible(dialog)) ClickButton(dialog, IDCANCEL);
        });
        Command(ID_ACCOUNT_POLICIES);
        ForgetDialogActions();
    }
    sim::AccountPolicy& Policy() { return net.Find("ALPHA")->policy; }
};

// Ages go out in seconds: 42 days become 3628800 and 30 minutes become 1800. 4294967295 is the
// API's "forever", used here for no forced logoff and for a lockout without end. Level 0 lists
// length, maximum age, minimum age, logoff and history; level 3 lists duration, observation and
// threshold.
TEST_F(AccountPolicyTest, ShowsThePoliciesAndWritesBothLevels) {
    std::vector<std::string> seen;
    Run({{IDC_AP_MIN_LENGTH, "8"}, {IDC_AP_THRESHOLD, "5"}, {IDC_AP_DURATION, "0"}}, &seen);
    EXPECT_THAT(seen, ElementsAre("42", "0", "0", "0", "0", "30", "30", "no force"));
    EXPECT_THAT(Details("NetUserModalsGet"), ElementsAre("\\\\ALPHA 0", "\\\\ALPHA 3"));
    // 0 minutes of lockout: until an administrator unlocks.
    EXPECT_THAT(Details("NetUserModalsSet"),
                ElementsAre("\\\\ALPHA 0 8 3628800 0 4294967295 0", "\\\\ALPHA 3 4294967295 1800 5"));
    EXPECT_EQ(8u, Policy().minLength);
    EXPECT_EQ(5u, Policy().lockoutThreshold);
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_TRUE(net.OpenResources().empty());
}

// The second Run starts from the threshold the first one stored and still writes level 0 alone,
// where a maximum age of 0 goes out as "forever". The third changes nothing and writes nothing.
TEST_F(AccountPolicyTest, OnlyTheLevelThatChangedIsWritten) {
    Run({{IDC_AP_THRESHOLD, "3"}});
    EXPECT_THAT(Details("NetUserModalsSet"), ElementsAre("\\\\ALPHA 3 1800 1800 3"));
    Run({{IDC_AP_MAX_AGE, "0"}});
    EXPECT_THAT(Details("NetUserModalsSet"), ElementsAre("\\\\ALPHA 0 0 4294967295 0 4294967295 0"));
    Run({});
    EXPECT_EQ(0, net.CallCount("NetUserModalsSet"));
}

TEST_F(AccountPolicyTest, RangesAreCheckedBeforeWriting) {
    struct Case {
        int id;
        const char* value;
        const char* message;
        int focus;
    };
    // Nothing is written in these cases, so each one starts from the same policy: maximum age 42,
    // lockout and observation 30. That is why a minimum age of 42 fails as equal, and an
    // observation of 31 as one minute too long. An empty field counts as out of range.
    const Case cases[] = {
        {IDC_AP_MAX_AGE, "1000", "The maximum password age must be between 0 and 999.", IDC_AP_MAX_AGE},
        {IDC_AP_MIN_LENGTH, "15", "The minimum password length must be between 0 and 14.", IDC_AP_MIN_LENGTH},
        {IDC_AP_HISTORY, "25", "The password history must be between 0 and 24.", IDC_AP_HISTORY},
        {IDC_AP_HISTORY, "", "The password history must be between 0 and 24.", IDC_AP_HISTORY},
        {IDC_AP_OBSERVATION, "0", "The time after which the bad logon count is reset must be between 1 and 99999.",
         IDC_AP_OBSERVATION},
        {IDC_AP_MIN_AGE, "42", "The minimum password age must be less than the maximum password age.", IDC_AP_MIN_AGE},
        {IDC_AP_OBSERVATION, "31", "The bad logon count must be reset no later than the lockout ends.", IDC_AP_OBSERVATION},
    };
    for (const Case& c : cases) {
        bool open = false;
        int focus = 0;
        Run({{c.id, c.value}}, nullptr, &open, &focus);
        EXPECT_THAT(BoxTexts(), ElementsAre(c.message));
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), net.messageBoxes.at(0).flags);
        EXPECT_TRUE(open) << c.message;
        EXPECT_EQ(c.focus, focus) << c.message;
        EXPECT_EQ(0, net.CallCount("NetUserModalsSet")) << c.message;
    }
}

TEST_F(AccountPolicyTest, RefusalsAndSilencesShowTheMachinesError) {
    // Run's clearing of the records does not remove a failure set up beforehand.
    net.Fail("NetUserModalsSet", ERROR_ACCESS_DENIED);
    bool open = false;
    Run({{IDC_AP_MIN_LENGTH, "6"}}, nullptr, &open);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to change the account policies of ALPHA:\n\nThe password policy: " +
                                        SystemText(ERROR_ACCESS_DENIED)));
    EXPECT_TRUE(open);
    EXPECT_EQ(0u, Policy().minLength);
    // The local Wine machine's answer: no policy, no dialog; the message says what was read.
    net.Fail("NetUserModalsGet", NERR_InternalError);
    net.ClearRecords();
    EXPECT_FALSE(OpensADialog(ID_ACCOUNT_POLICIES));
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the password policy of ALPHA:\nAn internal error occurred."));
    // No lockout policy: said so, and its fields stay off and empty.
    net.Fail("NetUserModalsGet", NERR_InternalError, 1, 1);
    std::vector<std::string> seen;
    Run({}, &seen);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the lockout policy of ALPHA:\nAn internal error occurred.\n\n"
                                        "The password policy can still be changed; the lockout fields stay off."));
    EXPECT_THAT(seen, ElementsAre("42", "0", "0", "0", " (off)", " (off)", " (off)", "no force"));
    EXPECT_TRUE(net.OpenResources().empty());
}

}  // namespace
