// The texts errors are shown with: the system's own, and ours for the sockets errors that a
// system may have none for (Wine's message table lacks most of them).
#include "framework/error_text.h"
#include "seam/sim/sim_network.h"

#include <gtest/gtest.h>

namespace {

std::string WithoutFullStop(std::string text) {
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

bool SystemHasText(DWORD code) {
    char text[512] = {};
    return ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                            sizeof text, nullptr) != 0;
}

TEST(ErrorTextTest, EverySocketsErrorHasAText) {
    int ours = 0;
    for (DWORD code = WSABASEERR; code <= WSANO_DATA; ++code) {
        const char* own = fw::OwnErrorText(code);
        if (!own) continue;
        ++ours;
        std::string text = fw::SystemErrorText(code);
        EXPECT_NE(0u, text.rfind("Error ", 0)) << code << ": " << text;
        // The system's text where it has one, ours where it has none.
        if (!SystemHasText(code)) {
            EXPECT_EQ(WithoutFullStop(own), text) << code;
        }
    }
    // From "interrupted" (10004) to "no data" (11004), every code a sockets call answers.
    EXPECT_EQ(62, ours);
    EXPECT_EQ(nullptr, fw::OwnErrorText(ERROR_ACCESS_DENIED));
}

TEST(ErrorTextTest, AComputerThatDoesNotAnswerInTimeIsSaidSo) {
    if (!SystemHasText(WSAETIMEDOUT)) {
        EXPECT_EQ("The computer did not answer in time", fw::SystemErrorText(WSAETIMEDOUT));
    }
    // Through the seam the simulated network's message table answers, which has no sockets texts.
    sim::Network net;
    platform::ScopedPlatform seam(net);
    EXPECT_EQ("The computer did not answer in time.", fw::ErrorText(WSAETIMEDOUT));
    EXPECT_EQ("The computer refused the connection.", fw::ErrorText(WSAECONNREFUSED));
    EXPECT_EQ("Access is denied.", fw::ErrorText(ERROR_ACCESS_DENIED));
    EXPECT_EQ("Error 12345", fw::ErrorText(12345));
}

// Every text is read through the seam: the simulated network's table answers, not this
// system's ("General failure" under Wine), an HRESULT that wraps a Win32 code gives that
// code's, and a table that cannot be read leaves the code's number, or our own sockets text.
TEST(ErrorTextTest, SystemTextsAreReadThroughTheSeam) {
    sim::Network net;
    platform::ScopedPlatform seam(net);
    const std::string kDevice = "A device attached to the system is not functioning";
    EXPECT_EQ(kDevice, fw::SystemErrorText(ERROR_GEN_FAILURE));
    EXPECT_EQ(kDevice + ".", fw::ErrorSentence(ERROR_GEN_FAILURE));
    EXPECT_EQ(kDevice + ".", fw::ErrorText(ERROR_GEN_FAILURE));
    EXPECT_EQ(kDevice, fw::SystemErrorText(HRESULT_FROM_WIN32(ERROR_GEN_FAILURE)));
    ASSERT_EQ(4, net.CallCount("FormatMessageA"));
    EXPECT_EQ("31", net.LastCall("FormatMessageA")->detail);
    net.FailAlways("FormatMessageA", ERROR_GEN_FAILURE);
    EXPECT_EQ("Error 31", fw::SystemErrorText(ERROR_GEN_FAILURE));
    EXPECT_EQ("Error 31.", fw::ErrorSentence(ERROR_GEN_FAILURE));
    EXPECT_EQ("Error 31", fw::ErrorText(ERROR_GEN_FAILURE));
    EXPECT_EQ("Error 0x80041003", fw::SystemErrorText(0x80041003));
    EXPECT_EQ("The computer refused the connection", fw::SystemErrorText(WSAECONNREFUSED));
}

// A network management code's text is netmsg.dll's, as Windows' own tools read it; where the
// computer has no such library (Wine), ours; a code neither knows is named by its number.
TEST(ErrorTextTest, NetworkManagementCodesAreNetmsgsTexts) {
    struct Case {
        bool library;
        DWORD code;
        const char* sentence;
    };
    const Case cases[] = {
        {true, NERR_ClientNameNotFound, "A session does not exist with that computer name."},
        {false, NERR_ClientNameNotFound, "The operation failed with error 2312."},
        {true, NERR_UserNotFound, "The user name could not be found."},
        {false, NERR_UserNotFound, "The user name could not be found."},
        {true, MAX_NERR, "The operation failed with error 2999."},
    };
    for (const Case& c : cases) {
        sim::Network net;
        net.hasNetMessages = c.library;
        platform::ScopedPlatform seam(net);
        EXPECT_EQ(c.sentence, fw::ErrorSentence(c.code)) << c.code << ", netmsg.dll " << c.library;
        // The library is loaded by its name, asked for the code's text alone, and let go.
        ASSERT_EQ(1, net.CallCount("LoadLibraryA")) << c.code;
        EXPECT_EQ("netmsg.dll", net.LastCall("LoadLibraryA")->detail);
        EXPECT_EQ(c.library ? 1 : 0, net.CallCount("FormatMessageA")) << c.code;
        EXPECT_TRUE(net.OpenResources().empty()) << c.code;
    }
    sim::Network net;
    net.hasNetMessages = true;
    platform::ScopedPlatform seam(net);
    EXPECT_EQ("A session does not exist with that computer name", fw::SystemErrorText(NERR_ClientNameNotFound));
    EXPECT_EQ("A session does not exist with that computer name.", fw::ErrorText(NERR_ClientNameNotFound));
}

}  // namespace
