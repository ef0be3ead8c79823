// A page whose read is refused or fails says why in place, and never only beeps: a line over
// the empty list or tree, the Information page's sections with the reason as their line.
#include "support/app_fixture.h"

#include "framework/error_text.h"
#include "pages/info/info_ctrl.h"
#include "pages/processes/process_ctrl.h"
#include "pages/shares/share_ctrl.h"
#include "res/resource.h"

#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Shows a page of ALPHA while simulated calls fail and compares the text it displays with a
// sentence put together here. The tests that loop over cases run StartWith, the checks and Finish
// for each one. StartWith rebuilds the network in place, sets the fault and then starts the
// program, and Finish has to take the program down before the next rebuild destroys the network
// under it. The share sheet and picture tests need one program each, so they start it directly.
constexpr char kAlpha[] = "Microsoft Windows Network/OFFICE/ALPHA";

// The sentence brings its own full stop, unlike fw::SystemErrorText, after which NoAnswer adds one
// itself.
std::string Sentence(DWORD error) { return fw::ErrorSentence(error); }

// A refusal for lack of rights gives the system's reason first, then what was being read and the
// way out.
std::string Denied(const std::string& what) {
    return Sentence(ERROR_ACCESS_DENIED) + " Reading " + what + " of ALPHA needs administrator rights there: use Connect As.";
}

std::string NoAnswer(DWORD error) { return "ALPHA does not answer: " + fw::SystemErrorText(error) + ". Press F5 to try again."; }

}  // namespace

class RefusalTextTest : public AppTest {
protected:
    // StartWith calls this again for each rebuilt network. The local computer gets another name,
    // so ALPHA is a remote one throughout.
    void SetUp() override {
        BuildSmallNetwork(net);
        net.localName = L"HOME";
    }
    sim::Computer& Alpha() { return *net.Find(L"ALPHA"); }
    // The index is the number of the page as a PageId: 0 for Information, 1 shares, 2 users, 3
    // services, 4 processes.
    std::string PageText(int index) { return U8(Host().Page(PageId(index)).EmptyText().Text()); }
    using Fault = std::function<void(sim::Network&, sim::Computer&)>;
    // A fresh network with `fault` on ALPHA, shown on `page`, read again.
    void StartWith(const Fault& fault, UINT command) {
        // Destroyed and built again at the same address, so that references to the fixture's
        // network stay usable and no fault, record or changed computer survives from the last
        // case. No running program may be using it at this point.
        net.~Network();
        new (&net) sim::Network();
        SetUp();
        // The fault comes after SetUp, which creates ALPHA, and before StartOn, so that the very
        // first read already meets it.
        fault(net, Alpha());
        StartOn(kAlpha, command);
        Command(ID_PAGE_REFRESH);
    }
    void Finish() {
        // Taken down from the outside in: the window, then the program object, then the seam, and
        // last, in the next StartWith, the network.
        Close();
        app.reset();
        seam.reset();
    }
};

TEST_F(RefusalTextTest, EachRefusedReadSaysWhyOverItsEmptyPage) {
    // Which form of text is expected: advice about rights, a computer that does not answer, the
    // system's sentence alone, or the reasons of both process sources.
    enum Says { kDenied, kNoAnswer, kSentence, kBothSources };
    struct Case {
        const char* name;
        UINT command;
        // Must be the page that the command opens, since the text is looked up by this index and
        // not by what is on screen.
        int index;
        Fault fault;
        Says says;
        DWORD error;        // the one the text gives the system's text of
        const char* what;   // what could not be read, where access was denied
    };
    auto refused = [](sim::Network&, sim::Computer& c) { c.refusesCaller = true; };
    const Case cases[] = {
        {"shares denied", ID_PAGE_SHARES, 1, [](sim::Network& n, sim::Computer&) { n.FailAlways("NetShareEnum", ERROR_ACCESS_DENIED); },
         kDenied, ERROR_ACCESS_DENIED, "the shares"},
        {"shares gone", ID_PAGE_SHARES, 1, [](sim::Network& n, sim::Computer&) { n.FailAlways("NetShareEnum", ERROR_BAD_NETPATH); },
         kNoAnswer, ERROR_BAD_NETPATH, nullptr},
        {"shares server off", ID_PAGE_SHARES, 1,
         [](sim::Network& n, sim::Computer&) { n.FailAlways("NetShareEnum", NERR_ServerNotStarted); }, kSentence,
         NERR_ServerNotStarted, nullptr},
        {"users denied", ID_PAGE_USERS, 2, refused, kDenied, ERROR_ACCESS_DENIED, "the users and groups"},
        {"users unreachable", ID_PAGE_USERS, 2,
         [](sim::Network& n, sim::Computer&) {
             // Both enumerations fail with the same error, so the text is the same whichever of
             // them the page reports.
             n.FailAlways("NetGroupEnum", RPC_S_SERVER_UNAVAILABLE);
             n.FailAlways("NetLocalGroupEnum", RPC_S_SERVER_UNAVAILABLE);
         },
         kNoAnswer, RPC_S_SERVER_UNAVAILABLE, nullptr},
        {"services denied", ID_PAGE_SERVICES, 3,
         [](sim::Network& n, sim::Computer&) { n.FailAlways("OpenSCManagerW", ERROR_ACCESS_DENIED); }, kDenied,
         ERROR_ACCESS_DENIED, "the services"},
        {"no such service manager", ID_PAGE_SERVICES, 3,
         [](sim::Network& n, sim::Computer&) { n.FailAlways("OpenSCManagerW", ERROR_SERVICE_DOES_NOT_EXIST); }, kSentence,
         ERROR_SERVICE_DOES_NOT_EXIST, nullptr},
        {"services list refused", ID_PAGE_SERVICES, 3,
         [](sim::Network& n, sim::Computer&) { n.FailAlways("EnumServicesStatusW", ERROR_ACCESS_DENIED); }, kDenied,
         ERROR_ACCESS_DENIED, "the services"},
        {"the whole machine refuses", ID_PAGE_SERVICES, 3, refused, kDenied, ERROR_ACCESS_DENIED, "the services"},
        {"processes denied", ID_PAGE_PROCESSES, 4, refused, kDenied, ERROR_ACCESS_DENIED, "the processes"},
        {"remote registry stopped, management unreachable", ID_PAGE_PROCESSES, 4,
         [](sim::Network&, sim::Computer& c) {
             // With the registry service stopped and the management service unreachable too, the
             // text names the error of the second source, the last one tried.
             c.remoteRegistry = false;
             c.managementReachable = false;
         },
         kNoAnswer, RPC_S_SERVER_UNAVAILABLE, nullptr},
        {"counters off, management refused", ID_PAGE_PROCESSES, 4,
         [](sim::Network& n, sim::Computer&) {
             // Neither error means refused rights or a silent computer, so no single sentence fits
             // and the page shows what was wrong with both sources. The error field is not used
             // for this kind and stays 0.
             n.FailAlways("RegQueryValueExA", ERROR_FILE_NOT_FOUND);
             n.FailAlways("ConnectManagement", ERROR_GEN_FAILURE);
         },
         kBothSources, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.fault, c.command);
        switch (c.says) {
        case kDenied: EXPECT_EQ(Denied(c.what), PageText(c.index)); break;
        case kNoAnswer: EXPECT_EQ(NoAnswer(c.error), PageText(c.index)); break;
        case kSentence: EXPECT_EQ(Sentence(c.error), PageText(c.index)); break;
        // Compared with the page's own account of its source, so the wording is not repeated here.
        case kBothSources: EXPECT_EQ(U8(Host().Processes().Source()), PageText(c.index)); break;
        }
        // Checked apart from the text, which could be set while its window is hidden.
        EXPECT_TRUE(Host().Page(PageId(c.index)).EmptyText().Shown());
        EXPECT_THAT(net.beeps, IsEmpty());
        EXPECT_THAT(BoxTexts(), IsEmpty());
        Finish();
    }
}

// The Information page keeps the sections it could not read, each with the reason as its line.
TEST_F(RefusalTextTest, InformationKeepsItsSectionsWithTheReason) {
    struct Case {
        const char* name;
        Fault fault;
        // In the order of the tree, with the two spaces of indentation that TreeLines gives this
        // level; the reason stands one level deeper, with four.
        std::vector<std::string> sections;  // the sections that say why
        DWORD error;
    };
    const Case cases[] = {
        {"every call refused", [](sim::Network&, sim::Computer& c) { c.refusesCaller = true; },
         {"  Operating System", "  Logged on Users", "  Drives"}, ERROR_ACCESS_DENIED},
        {"users refused", [](sim::Network& n, sim::Computer&) { n.FailAlways("NetWkstaUserEnum", ERROR_ACCESS_DENIED); },
         {"  Logged on Users"}, ERROR_ACCESS_DENIED},
        {"drives failing", [](sim::Network& n, sim::Computer&) { n.FailAlways("NetServerDiskEnum", ERROR_NOT_SUPPORTED); },
         {"  Drives"}, ERROR_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.fault, ID_PAGE_INFO);
        const std::vector<std::string> lines = TreeLines(Host().Info().Handle(), false, true);
        std::vector<std::string> unavailable;
        // Starts at 1 because a reason is recorded together with the line above it, its section.
        // An empty tree skips the loop.
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].find("Not available: ") != std::string::npos) {
                unavailable.push_back(lines[i - 1]);
                unavailable.push_back(lines[i]);
            }
        }
        std::vector<std::string> expected;
        for (const std::string& section : c.sections) {
            expected.push_back(section);
            expected.push_back("    Not available: " + Sentence(c.error));
        }
        // The whole list is compared, so a reason under a section that should have been read fails
        // the test as well as a missing one.
        EXPECT_EQ(expected, unavailable) << ::testing::PrintToString(lines);
        // The checks above do not stop the test, so an empty tree must not reach front().
        EXPECT_EQ("Computer : ALPHA", lines.empty() ? "" : lines.front());
        // The tree still has its sections, so the line meant for an empty page must stay away.
        EXPECT_FALSE(Host().Page(PageId(0)).EmptyText().Shown());
        EXPECT_THAT(net.beeps, IsEmpty());
        Finish();
    }
}

// The share sheet that cannot read its share says so, with the system's reason; no beep.
TEST_F(RefusalTextTest, ShareSheetThatCannotReadItsShareSaysWhy) {
    sim::Share laser;
    laser.name = L"laser";
    // Added before the program starts, so the page has at least one share to select.
    Alpha().shares.push_back(laser);
    StartOn(kAlpha, ID_PAGE_SHARES);
    ASSERT_GT(Host().Shares().Count(), 0);
    // The name is taken from the first row, whichever share that is, so the test does not depend
    // on the order of the list.
    const std::string share = U8(Host().Shares().Record<const CShareItem>(0)->m_strName);
    SelectRow(Host().Shares().Handle(), share);
    // Set after the list has been read: the share is listed normally and just the sheet's own read
    // of it fails.
    net.FailAlways("NetShareGetInfo", ERROR_BAD_NET_NAME);
    Command(ID_SHARE_PROPERTIES);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the share " + share + " on ALPHA:\n" + Sentence(ERROR_BAD_NET_NAME)));
    EXPECT_THAT(net.beeps, IsEmpty());
}

// Pictures of the texts, as a workgroup server that refuses every call shows them: its Services
// page and its Information page.
TEST_F(RefusalTextTest, PicturesOfTheRefusals) {
    // Set directly, because SetUp has already built the network and no program is running yet.
    Alpha().refusesCaller = true;
    StartOn(kAlpha, ID_PAGE_SERVICES);
    Command(ID_PAGE_REFRESH);
    // Stops here if the text is missing, so that no picture is saved of a page without it.
    ASSERT_TRUE(Host().Page(PageId(3)).EmptyText().Shown());
    EXPECT_TRUE(SavePicture(Frame().Handle(), "refusal-services.bmp"));
    Command(ID_PAGE_INFO);
    Command(ID_PAGE_REFRESH);
    EXPECT_TRUE(SavePicture(Frame().Handle(), "refusal-information.bmp"));
}
