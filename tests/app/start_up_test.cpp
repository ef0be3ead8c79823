// Start-up itself: the first page read for the local computer, whatever its name.
#include "pages/info/info_ctrl.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

// Start-up itself, before anything else happens.
class StartUpTest : public AppTest {
protected:
    void SetUp() override { BuildSmallNetwork(net); }
};

TEST_F(StartUpTest, TheInformationPageLoadsOnceForTheLocalComputer) {
    Start();
    EXPECT_THAT(Details("NetServerGetInfo"), ElementsAre("\\\\LOCALPC 101"));
    EXPECT_THAT(Details("GetAddrInfoW"), ElementsAre("LOCALPC"));
    std::vector<std::string> lines = TreeLines(Host().Info().Handle());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("Computer : LOCALPC", lines[0]);
}

TEST_F(StartUpTest, AnUnreadableLocalNameIsTheEmptyName) {
    net.Fail("GetComputerNameW", ERROR_ACCESS_DENIED);
    Start();
    EXPECT_EQ(L"", Frame().m_strMachine);
    // The empty name addresses the local computer.
    EXPECT_THAT(Details("NetServerGetInfo"), ElementsAre(" 101"));
    EXPECT_EQ("Zorbel - ", Title());
}

}  // namespace
