// The owners of handles close what they hold once, through the seam, when they go or are
// reset, and never a value that stands for none; a move hands the handle on without closing it.
#include "seam/handle.h"
#include "seam/sim/sim_network.h"
#include "support/app_fixture.h"

namespace {

using ::testing::ElementsAre;

class HandleOwnersTest : public ::testing::Test {
protected:
    void SetUp() override { BuildSmallNetwork(net); }
    // Keeps the order of the calls, so a test can check which handle went first.
    std::vector<std::string> Closed(const std::string& call) const {
        std::vector<std::string> details;
        for (const sim::Call& c : net.calls) {
            if (c.name == call) details.push_back(c.detail);
        }
        return details;
    }

    sim::Network net;
    // Declared after net, so that it is destroyed first and does not outlive the network it was
    // given.
    platform::ScopedPlatform seam{net};
};

TEST_F(HandleOwnersTest, AKernelHandleIsClosedOnceAndNeitherNullNorInvalidIsClosed) {
    {
        // Both count as holding nothing: a null, and the INVALID_HANDLE_VALUE that a failed
        // snapshot call returns.
        fw::UniqueKernelHandle none, invalid(INVALID_HANDLE_VALUE);
        EXPECT_FALSE(none);
        EXPECT_FALSE(invalid);
    }
    EXPECT_EQ(0, net.CallCount("CloseHandle"));
    {
        fw::UniqueKernelHandle snapshot(sys().CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        ASSERT_TRUE(snapshot);
        fw::UniqueKernelHandle moved(std::move(snapshot));
        EXPECT_FALSE(snapshot);
        EXPECT_THAT(net.OpenResources(), ElementsAre("process snapshot"));
        EXPECT_EQ(0, net.CallCount("CloseHandle"));
    }
    // Two owners have gone by now, but the moved-from one was empty, so there is one close.
    EXPECT_EQ(1, net.CallCount("CloseHandle"));
    EXPECT_THAT(net.OpenResources(), ElementsAre());
}

TEST_F(HandleOwnersTest, AnOperationsServiceHandlesCloseTheManagerFirst) {
    net.Local().services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING}};
    {
        fw::ServiceHandles handles;
        handles.manager.reset(sys().OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        handles.service.reset(sys().OpenServiceW(handles.manager.get(), L"Spooler", SERVICE_QUERY_STATUS));
        ASSERT_TRUE(handles.service);
        // Close empties both owners, so the one refilled below adds a single "manager" at the end
        // of the scope and the service is not closed again.
        handles.Close();
        EXPECT_THAT(Closed("CloseServiceHandle"), ElementsAre("manager", "service Spooler"));
        handles.manager.reset(sys().OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    }
    EXPECT_THAT(Closed("CloseServiceHandle"), ElementsAre("manager", "service Spooler", "manager"));
    EXPECT_THAT(net.OpenResources(), ElementsAre());
}

// An interface that counts its releases.
struct Counted {
    // Release destroys nothing and the count lives outside the owners, so it can be read after
    // they have gone.
    int releases = 0;
    void Release() { ++releases; }
};

// Resetting to second releases first (1); put releases second (1) and leaves the slot empty;
// storing first there makes the owner release it again at the end of the scope (2). The moved-from
// owner releases nothing.
TEST(UniqueInterface, ReleasesOnceWhateverHandsItOn) {
    Counted first, second;
    {
        fw::UniqueInterface<Counted> owner(&first);
        fw::UniqueInterface<Counted> moved(std::move(owner));
        EXPECT_EQ(nullptr, owner.get());
        moved.reset(&second);
        EXPECT_EQ(1, first.releases);
        *moved.put() = &first;  // an out-parameter fills the emptied slot
        EXPECT_EQ(1, second.releases);
    }
    EXPECT_EQ(2, first.releases);
    EXPECT_EQ(1, second.releases);
}

}  // namespace
