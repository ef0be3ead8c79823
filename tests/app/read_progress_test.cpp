// Progress in the frame while reads run: the status bar says what is read from where and for
// how long (with the count so far), the pointer is the working-in-background one, and Esc or
// View > Stop stops waiting for every read, each told so, with the status bar saying it was
// stopped; the texts of a read that stopped or failed part-way.
#include "framework/error_text.h"
#include "framework/read_texts.h"
#include "framework/read_progress.h"
#include "framework/standard_ids.h"
#include "support/app_fixture.h"

namespace {

using ::testing::Contains;

TEST(ReadProgressTexts, SayWhatIsReadFromWhereForHowLongAndHowFarItGot) {
    struct Case {
        ULONGLONG milliseconds;
        size_t read;
        bool counted;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, 0, false, L"Reading the services of SERVER1\u2026"},
        {999, 0, false, L"Reading the services of SERVER1\u2026"},
        {4200, 0, false, L"Reading the services of SERVER1\u2026 4 s"},
        {0, 1200, true, L"Reading the services of SERVER1\u2026 1200 read"},
        {61000, 1200, true, L"Reading the services of SERVER1\u2026 1200 read, 61 s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::ReadingText(L"Reading the services of SERVER1", c.milliseconds, c.read, c.counted), c.text);
    }
    EXPECT_EQ(fw::StoppedText(L"Reading the shares of Ｐublic", 4500), L"Reading the shares of Ｐublic\u2026 stopped after 4 s.");
    EXPECT_EQ(fw::PartialReadText(L"Shares of SERVER1", 2, ERROR_BAD_NETPATH),
              L"Shares of SERVER1: 2 read, then: " + fw::Widen(fw::SystemErrorText(ERROR_BAD_NETPATH)) + L".");
}

class ReadProgressTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        Start();
    }
    fw::ReadProgress& Reads() { return Frame().Reads(); }
    std::wstring Status() { return Frame().Status().WideText(); }
    void Tick() {
        ::SendMessageA(Frame().Handle(), WM_TIMER, fw::ReadProgress::kTimerId, 0);
    }
    // Whether the pointer over the page is the working-in-background one.
    bool PointerWorking() {
        HWND page = Host().Handle();
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
        ::SendMessageA(page, WM_SETCURSOR, reinterpret_cast<WPARAM>(page), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor() == ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_APPSTARTING));
    }
    // Whether the toolbar's Stop button (beside Refresh) can be pressed, once the frame has
    // brought its buttons up to date.
    bool StopButtonEnabled() {
        Frame().OnIdle();
        HWND bar = Frame().Bar().Handle();
        EXPECT_EQ(ID_VIEW_STOP, Frame().Bar().CommandAt(13));
        return ::SendMessageA(bar, TB_ISBUTTONENABLED, ID_VIEW_STOP, 0) != 0;
    }
};

TEST_F(ReadProgressTest, TheStatusBarCountsTheSecondsAndTheRowsOfTheLatestRead) {
    EXPECT_FALSE(PointerWorking());
    EXPECT_THAT(OpenPopup(1), Contains("(grey)&Stop\tEsc"));
    EXPECT_FALSE(StopButtonEnabled());
    const auto tree = Reads().Begin(L"Reading the computers of OFFICE", nullptr);
    const auto services = Reads().Begin(L"Reading the services of Ｐublic", nullptr);
    EXPECT_EQ(Status(), L"Reading the services of Ｐublic\u2026");
    EXPECT_TRUE(PointerWorking());
    EXPECT_THAT(OpenPopup(1), Contains("&Stop\tEsc"));
    EXPECT_TRUE(StopButtonEnabled());
    net.PassTime(4000);
    Tick();
    EXPECT_EQ(Status(), L"Reading the services of Ｐublic\u2026 4 s");
    Reads().Progress(services, 1200);
    EXPECT_EQ(Status(), L"Reading the services of Ｐublic\u2026 1200 read, 4 s");
    Reads().End(services, L"ignored while another read runs");
    EXPECT_EQ(Status(), L"Reading the computers of OFFICE\u2026 4 s");
    EXPECT_TRUE(PointerWorking());
    Reads().End(tree);
    EXPECT_EQ(Status(), L"Ready");
    EXPECT_FALSE(PointerWorking());
    EXPECT_THAT(OpenPopup(1), Contains("(grey)&Stop\tEsc"));
    EXPECT_FALSE(StopButtonEnabled());
    const auto shares = Reads().Begin(L"Reading the shares of SERVER1", nullptr);
    Reads().End(shares, fw::PartialReadText(L"Shares of SERVER1", 2, ERROR_BAD_NETPATH));
    EXPECT_EQ(Status().rfind(L"Shares of SERVER1: 2 read, then: ", 0), 0u) << fw::ToUtf8(Status());
}

TEST_F(ReadProgressTest, EscAndViewStopStopWaitingForEveryRead) {
    for (bool byMenu : {false, true}) {
        std::vector<std::string> stopped;
        const auto tree = Reads().Begin(L"Reading the computers of OFFICE", [&] { stopped.push_back("tree"); });
        Reads().Begin(L"Reading the users of SERVER1", [&] { stopped.push_back("users"); });
        net.PassTime(3000);
        if (byMenu) Command(ID_VIEW_STOP);
        else PressKey(VK_ESCAPE);
        EXPECT_EQ(stopped, (std::vector<std::string>{"tree", "users"})) << byMenu;
        EXPECT_EQ(Status(), L"Reading the users of SERVER1\u2026 stopped after 3 s.");
        EXPECT_FALSE(Reads().Running());
        EXPECT_FALSE(PointerWorking());
        Reads().End(tree);  // a stopped read that returns changes nothing
        EXPECT_EQ(Status(), L"Reading the users of SERVER1\u2026 stopped after 3 s.");
    }
    // With nothing read, Esc is the focused window's as before.
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(Reads().Running());
}

}  // namespace
