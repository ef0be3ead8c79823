// The texts errors are shown with: the system's own, and ours for the sockets errors that a
// system may have none for (Wine's message table lacks most of them).
#include "framework/error_text.h"
#include "pages/services/service_query.h"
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
    // The service calls' helper reads the machine's table, which has no sockets texts.
    sim::Network net;
    platform::ScopedPlatform seam(net);
    EXPECT_EQ("The computer did not answer in time.", svcquery::SystemText(WSAETIMEDOUT));
    EXPECT_EQ("The computer refused the connection.", svcquery::SystemText(WSAECONNREFUSED));
    EXPECT_EQ("Access is denied.", svcquery::SystemText(ERROR_ACCESS_DENIED));
    EXPECT_EQ("Error 12345", svcquery::SystemText(12345));
}

}  // namespace
