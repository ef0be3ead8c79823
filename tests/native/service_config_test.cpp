// The service-configuration reader on well-formed and malformed buffers: every pointer is
// followed only inside the buffer, and every string is read only up to its end.
#include "pages/services/service_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using svcconfig::Bytes;

namespace {

// A buffer laid out as a manager lays it out: a record at the start, strings after it; its
// pointers count from `base`, an address that need not be the buffer's own.
class Builder {
public:
    // Reserves a zeroed record at the front, so the first string added gets the address base +
    // recordSize. Fields never filled in stay zero.
    explicit Builder(size_t recordSize, uintptr_t base = 0x10000) : m_vecBytes(recordSize), m_nBase(base) {}
    // The address is taken from the size before the insert. Being base plus offset and not a real
    // pointer, it stays valid when the vector moves as it grows.
    uintptr_t Add(const std::string& text, bool terminated = true) {
        uintptr_t at = m_nBase + m_vecBytes.size();
        m_vecBytes.insert(m_vecBytes.end(), text.begin(), text.end());
        if (terminated) m_vecBytes.push_back(0);
        return at;
    }
    // Each name gets its own NUL and one more closes the list: {"RpcSs", "+PrintGroup"} takes 6 +
    // 12 + 1 = 19 bytes. An empty name here would look like the end of the list.
    uintptr_t AddList(const std::vector<std::string>& names) {
        uintptr_t at = m_nBase + m_vecBytes.size();
        for (const std::string& n : names) Add(n);
        m_vecBytes.push_back(0);
        return at;
    }
    template <class T>
    uintptr_t AddRecord(const T& record) {
        // No padding is put before the record, so it may start at any offset. Successive calls lay
        // records side by side, which is how the failure actions form an array.
        uintptr_t at = m_nBase + m_vecBytes.size();
        const auto* p = reinterpret_cast<const uint8_t*>(&record);
        m_vecBytes.insert(m_vecBytes.end(), p, p + sizeof record);
        return at;
    }
    template <class T>
    void Put(const T& record) {
        // Overwrites the front without growing the buffer, so the record must be no larger than
        // the size given to the constructor. It is called after the strings are added, since their
        // addresses go into the record.
        std::memcpy(m_vecBytes.data(), &record, sizeof record);
    }
    // Carries the size as it is now; anything added later needs a new view.
    Bytes View() const { return Bytes(m_vecBytes.data(), m_vecBytes.size(), m_nBase); }
    std::vector<uint8_t>& Raw() { return m_vecBytes; }

private:
    std::vector<uint8_t> m_vecBytes;
    uintptr_t m_nBase;
};

TEST(ServiceConfig, ReadsEveryFieldOfAWellFormedRecord) {
    Builder b(sizeof(svcconfig::RawConfig));
    svcconfig::RawConfig raw{};
    raw.type = 0x10;
    raw.start = 2;
    raw.errorControl = 1;
    raw.path = b.Add("C:\\WINNT\\system32\\spoolss.exe");
    raw.group = b.Add("SpoolerGroup");
    raw.dependencies = b.AddList({"RpcSs", "+PrintGroup"});
    raw.account = b.Add("LocalSystem");
    raw.display = b.Add("Print Spooler");
    b.Put(raw);
    svcconfig::Config config;
    ASSERT_TRUE(svcconfig::ReadConfig(b.View(), config));
    EXPECT_EQ(0x10u, config.type);
    EXPECT_EQ(2u, config.start);
    EXPECT_EQ("C:\\WINNT\\system32\\spoolss.exe", config.path);
    EXPECT_EQ("SpoolerGroup", config.group);
    EXPECT_EQ((std::vector<std::string>{"RpcSs", "+PrintGroup"}), config.dependencies);
    EXPECT_TRUE(svcconfig::IsGroup(config.dependencies[1]));
    EXPECT_EQ("LocalSystem", config.account);
    EXPECT_EQ("Print Spooler", config.display);
}

TEST(ServiceConfig, PointersOutsideTheBufferAndUnendedStringsReadAsEmpty) {
    Builder b(sizeof(svcconfig::RawConfig));
    svcconfig::RawConfig raw{};
    raw.path = 0x10;                          // before the buffer
    raw.group = 0x10000 + 100000;             // beyond it
    raw.account = 0;                          // none
    raw.dependencies = b.AddList({"RpcSs"});  // a list with its end
    // Has to be the last thing added: bytes placed after it would continue the string and could
    // supply the NUL it must lack.
    raw.display = b.Add("cut off", false);    // runs to the end of the buffer
    b.Put(raw);
    svcconfig::Config config;
    // Bad pointers empty their own fields only; the read still succeeds, and the dependency list
    // beside them comes through whole.
    ASSERT_TRUE(svcconfig::ReadConfig(b.View(), config));
    EXPECT_EQ("", config.path);
    EXPECT_EQ("", config.group);
    EXPECT_EQ("", config.account);
    EXPECT_EQ("", config.display);
    EXPECT_EQ(std::vector<std::string>{"RpcSs"}, config.dependencies);
    // A record that does not fit is not read at all.
    EXPECT_FALSE(svcconfig::ReadConfig(Bytes(b.Raw().data(), sizeof raw - 1, 0x10000), config));
}

TEST(ServiceConfig, AListCutByTheEndOfTheBufferKeepsOnlyItsWholeNames) {
    Builder b(sizeof(svcconfig::RawConfig));
    svcconfig::RawConfig raw{};
    // Built with Add and not AddList, so that no closing empty string follows. The reader gets
    // "RpcSs" with its NUL, then "Trunc" running into the end, and must drop the second.
    raw.dependencies = b.Add("RpcSs");
    b.Add("Trunc", false);  // no terminator, no closing empty string
    b.Put(raw);
    svcconfig::Config config;
    ASSERT_TRUE(svcconfig::ReadConfig(b.View(), config));
    EXPECT_EQ(std::vector<std::string>{"RpcSs"}, config.dependencies);
}

TEST(ServiceConfig, LongTextsAreCut) {
    Builder b(sizeof(svcconfig::RawDescription));
    svcconfig::RawDescription raw{b.Add(std::string(40000, 'x'))};
    b.Put(raw);
    std::string description;
    ASSERT_TRUE(svcconfig::ReadDescription(b.View(), description));
    EXPECT_EQ(svcconfig::kLongestText, description.size());
}

TEST(FailureActions, ReadsTheActionsInsideTheBufferOnly) {
    Builder b(sizeof(svcconfig::RawFailureActions));
    svcconfig::RawFailureActions raw{};
    raw.resetPeriod = 86400;
    raw.command = b.Add("notify.exe /s");
    raw.count = 2;
    // Points at the first action; the second must follow directly, with nothing added between
    // them.
    raw.actions = b.AddRecord(svcconfig::RawAction{1, 60000});
    b.AddRecord(svcconfig::RawAction{3, 120000});
    b.Put(raw);
    svcconfig::FailureActions actions;
    ASSERT_TRUE(svcconfig::ReadFailureActions(b.View(), actions));
    EXPECT_EQ(86400u, actions.resetPeriod);
    EXPECT_EQ("notify.exe /s", actions.command);
    ASSERT_EQ(2u, actions.actions.size());
    EXPECT_EQ(3, actions.actions[1].type);
    EXPECT_EQ(120000u, actions.actions[1].delay);

    // A count beyond the buffer, or beyond any sensible number, is cut to what is there.
    raw.count = 0xFFFFFFFF;
    // The two actions are the last bytes of the buffer, so the huge count can be cut to exactly
    // two. Anything added behind them might be counted as a further action.
    b.Put(raw);
    ASSERT_TRUE(svcconfig::ReadFailureActions(b.View(), actions));
    EXPECT_EQ(2u, actions.actions.size());
    raw.actions = 0x10;
    b.Put(raw);
    // The same output object is used again, so an empty result also shows that the two actions
    // from the read before are cleared.
    ASSERT_TRUE(svcconfig::ReadFailureActions(b.View(), actions));
    EXPECT_TRUE(actions.actions.empty());
}

TEST(DependentEntries, ReadsOnlyTheEntriesThatFitWithReadableNames) {
    Builder b(3 * sizeof(svcconfig::RawEntry));
    svcconfig::RawEntry entries[3] = {};
    entries[0].name = b.Add("Fax");
    entries[0].display = b.Add("Fax Service");
    entries[0].status[1] = 4;
    entries[1].name = 0x20;  // outside: left out
    entries[2].name = b.Add("Messenger");
    // Done last because the names' addresses come from Add. The array exactly fills the three
    // records reserved by the constructor.
    std::memcpy(b.Raw().data(), entries, sizeof entries);
    auto read = svcconfig::ReadEntries(b.View(), 1000);  // claims more than the buffer holds
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("Fax", read[0].name);
    EXPECT_EQ("Fax Service", read[0].display);
    EXPECT_EQ(4u, read[0].state);
    // Leaving out the middle entry moves the third one up to index 1. Its display pointer is null,
    // which gives an empty text and does not cost the entry.
    EXPECT_EQ("Messenger", read[1].name);
    EXPECT_EQ("", read[1].display);
}

TEST(Commands, SplitAndJoin) {
    struct Case {
        const char* command;
        const char* program;
        const char* parameters;
    };
    // Quotes around the program are removed and the blank before the parameters is taken away.
    // Leading blanks are skipped, and an unclosed quote takes the rest as the program.
    const Case cases[] = {
        {"\"C:\\Program Files\\notify.exe\" /s Spooler", "C:\\Program Files\\notify.exe", "/s Spooler"},
        {"notify.exe /s", "notify.exe", "/s"},
        {"notify.exe", "notify.exe", ""},
        {"  \"unclosed quote", "unclosed quote", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string program, parameters;
        svcconfig::SplitCommand(c.command, program, parameters);
        EXPECT_EQ(c.program, program) << c.command;
        EXPECT_EQ(c.parameters, parameters) << c.command;
    }
    // A program with a blank in its path is quoted, so that splitting finds the same program
    // again; one without stays bare. With no program the parameters are dropped too.
    EXPECT_EQ("\"C:\\Program Files\\notify.exe\" /s", svcconfig::JoinCommand("C:\\Program Files\\notify.exe", "/s"));
    EXPECT_EQ("notify.exe", svcconfig::JoinCommand("notify.exe", ""));
    EXPECT_EQ("", svcconfig::JoinCommand("", "/s"));
}

TEST(Lists, MakeAListForACall) {
    // The length is given because the literal holds NULs: 6 for "RpcSs", 7 for "+Group" and 1 to
    // close make 14. The empty name is skipped, as it would end the list early.
    EXPECT_EQ(std::string("RpcSs\0+Group\0\0", 14), svcconfig::MakeList({"RpcSs", "", "+Group"}));
    EXPECT_EQ(std::string("\0", 1), svcconfig::MakeList({}));
}

}  // namespace
