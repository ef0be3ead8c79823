// Machines that do not answer: a network error is remembered for a minute by the seam's clock,
// by the machine's name whatever its case; an answer, or a refusal, forgets it, as F5 does;
// errors that are a machine's refusal are not taken for silence; and the text over the page
// names the machine and the system's reason.
#include "framework/unanswered.h"

#include "framework/error_text.h"
#include "framework/read_texts.h"
#include "framework/strings.h"
#include "seam/sim/sim_network.h"

#include <gtest/gtest.h>

namespace {

struct ErrorKind {
    DWORD error;
    bool noAnswer;
};

class NoAnswerError : public ::testing::TestWithParam<ErrorKind> {};

TEST_P(NoAnswerError, IsTakenForSilenceOnlyWhenTheMachineDidNotAnswer) {
    EXPECT_EQ(fw::IsNoAnswer(GetParam().error), GetParam().noAnswer) << GetParam().error;
}

INSTANTIATE_TEST_SUITE_P(
    Unanswered, NoAnswerError,
    ::testing::Values(ErrorKind{ERROR_BAD_NETPATH, true}, ErrorKind{RPC_S_SERVER_UNAVAILABLE, true},
                      ErrorKind{ERROR_TIMEOUT, true}, ErrorKind{WAIT_TIMEOUT, true}, ErrorKind{ERROR_SEM_TIMEOUT, true},
                      ErrorKind{ERROR_NETNAME_DELETED, true}, ErrorKind{WSAHOST_NOT_FOUND, true},
                      ErrorKind{static_cast<DWORD>(HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)), true},
                      ErrorKind{0x80041015 /* the management service's transport failure */, true},
                      ErrorKind{ERROR_SUCCESS, false}, ErrorKind{ERROR_ACCESS_DENIED, false},
                      ErrorKind{ERROR_BAD_NET_NAME /* no such share */, false},
                      ErrorKind{ERROR_CONNECTION_REFUSED, false}, ErrorKind{ERROR_INVALID_NAME, false},
                      ErrorKind{static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)), false}));

class UnansweredTest : public ::testing::Test {
protected:
    sim::Network net;
    platform::ScopedPlatform seam{net};
    fw::Unanswered unanswered;
};

TEST_F(UnansweredTest, ANetworkErrorIsRememberedForAMinuteByTheMachinesName) {
    unanswered.Note(L"DEADSRV", ERROR_BAD_NETPATH);
    EXPECT_EQ(unanswered.NoAnswer(L"DEADSRV"), static_cast<DWORD>(ERROR_BAD_NETPATH));
    EXPECT_EQ(unanswered.NoAnswer(L"deadsrv"), static_cast<DWORD>(ERROR_BAD_NETPATH));
    EXPECT_EQ(unanswered.NoAnswer(L"ＤEADSRV"), 0u) << "a full-width letter makes another name";
    EXPECT_EQ(unanswered.NoAnswer(L"SERVER1"), 0u);
    net.PassTime(59999);
    EXPECT_EQ(unanswered.NoAnswer(L"DEADSRV"), static_cast<DWORD>(ERROR_BAD_NETPATH));
    net.PassTime(1);
    EXPECT_EQ(unanswered.NoAnswer(L"DEADSRV"), 0u);
}

TEST_F(UnansweredTest, TheLatestSilenceCountsFromItsOwnTime) {
    unanswered.Note(L"DROPSRV", ERROR_BAD_NETPATH);
    net.PassTime(30000);
    unanswered.Note(L"DROPSRV", RPC_S_SERVER_UNAVAILABLE);
    net.PassTime(59999);
    EXPECT_EQ(unanswered.NoAnswer(L"DROPSRV"), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
}

TEST_F(UnansweredTest, AnAnswerARefusalOrTheUserAskingAgainForgetsIt) {
    for (DWORD answer : {static_cast<DWORD>(ERROR_SUCCESS), static_cast<DWORD>(ERROR_ACCESS_DENIED)}) {
        unanswered.Note(L"DROPSRV", ERROR_SEM_TIMEOUT);
        unanswered.Note(L"dropsrv", answer);
        EXPECT_EQ(unanswered.NoAnswer(L"DROPSRV"), 0u) << answer;
    }
    unanswered.Note(L"DEADSRV", ERROR_BAD_NETPATH);
    unanswered.Note(L"SLOWSRV", ERROR_TIMEOUT);
    unanswered.Forget(L"DEADSRV");
    EXPECT_EQ(unanswered.NoAnswer(L"DEADSRV"), 0u);
    EXPECT_EQ(unanswered.NoAnswer(L"SLOWSRV"), static_cast<DWORD>(ERROR_TIMEOUT));
}

TEST_F(UnansweredTest, ThePagesTextNamesTheMachineAndTheSystemsReason) {
    // The reason is the system's own text ("The network path was not found" on Windows).
    const std::wstring reason = fw::Widen(fw::SystemErrorText(ERROR_BAD_NETPATH));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(fw::NoAnswerText(L"DEADSRV", ERROR_BAD_NETPATH), L"DEADSRV does not answer: " + reason + L". Press F5 to try again.");
    EXPECT_EQ(fw::NoAnswerText(L"Ｐublic-ΕΛΛΑΔΑ", RPC_S_SERVER_UNAVAILABLE),
              L"Ｐublic-ΕΛΛΑΔΑ does not answer: " + fw::Widen(fw::SystemErrorText(RPC_S_SERVER_UNAVAILABLE)) +
                  L". Press F5 to try again.");
}

}  // namespace
