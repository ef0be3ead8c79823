// The service-configuration reader on well-formed and malformed buffers: every pointer is
// followed only inside the buffer, and every string is read only up to its end. The texts are
// the wide calls' UTF-16, kept unit by unit.
#include "pages/services/service_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using svcconfig::Bytes;
using Text = std::u16string;

namespace {

// A buffer laid out as a manager lays it out: a record at the start, strings after it; its
// pointers count from `base`, an address that need not be the buffer's own.
class Builder {
public:
    explicit Builder(size_t recordSize, uintptr_t base = 0x10000) : m_vecBytes(recordSize), m_nBase(base) {}
    uintptr_t Add(const Text& text, bool terminated = true) {
        uintptr_t at = m_nBase + m_vecBytes.size();
        for (char16_t unit : text) Unit(unit);
        if (terminated) Unit(0);
        return at;
    }
    uintptr_t AddList(const std::vector<Text>& names) {
        uintptr_t at = m_nBase + m_vecBytes.size();
        for (const Text& n : names) Add(n);
        Unit(0);
        return at;
    }
    // One UTF-16 unit, little-endian, as Windows lays it down.
    void Unit(char16_t unit) {
        m_vecBytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        m_vecBytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    template <class T>
    uintptr_t AddRecord(const T& record) {
        uintptr_t at = m_nBase + m_vecBytes.size();
        const auto* p = reinterpret_cast<const uint8_t*>(&record);
        m_vecBytes.insert(m_vecBytes.end(), p, p + sizeof record);
        return at;
    }
    template <class T>
    void Put(const T& record) {
        std::memcpy(m_vecBytes.data(), &record, sizeof record);
    }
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
    raw.path = b.Add(u"C:\\WINNT\\system32\\spoolss.exe");
    raw.group = b.Add(u"SpoolerGroup");
    raw.dependencies = b.AddList({u"RpcSs", u"+PrintGroup"});
    raw.account = b.Add(u"LocalSystem");
    raw.display = b.Add(u"Print Spooler");
    b.Put(raw);
    svcconfig::Config config;
    ASSERT_TRUE(svcconfig::ReadConfig(b.View(), config));
    EXPECT_EQ(0x10u, config.type);
    EXPECT_EQ(2u, config.start);
    EXPECT_EQ(u"C:\\WINNT\\system32\\spoolss.exe", config.path);
    EXPECT_EQ(u"SpoolerGroup", config.group);
    EXPECT_EQ((std::vector<Text>{u"RpcSs", u"+PrintGroup"}), config.dependencies);
    EXPECT_TRUE(svcconfig::IsGroup(config.dependencies[1]));
    EXPECT_EQ(u"LocalSystem", config.account);
    EXPECT_EQ(u"Print Spooler", config.display);
}

TEST(ServiceConfig, PointersOutsideTheBufferAndUnendedStringsReadAsEmpty) {
    Builder b(sizeof(svcconfig::RawConfig));
    svcconfig::RawConfig raw{};
    raw.path = 0x10;                          // before the buffer
    raw.group = 0x10000 + 100000;             // beyond it
    raw.account = 0;                          // none
    raw.dependencies = b.AddList({u"RpcSs"});  // a list with its end
    raw.display = b.Add(u"cut off", false);    // runs to the end of the buffer
    b.Put(raw);
    svcconfig::Config config;
    ASSERT_TRUE(svcconfig::ReadConfig(b.View(), config));
    EXPECT_EQ(u"", config.path);
    EXPECT_EQ(u"", config.group);
    EXPECT_EQ(u"", config.account);
    EXPECT_EQ(u"", config.display);
    EXPECT_EQ(std::vector<Text>{u"RpcSs"}, config.dependencies);
    // A record that does not fit is not read at all.
    EXPECT_FALSE(svcconfig::ReadConfig(Bytes(b.Raw().data(), sizeof raw - 1, 0x10000), config));
}

TEST(ServiceConfig, AListCutByTheEndOfTheBufferKeepsOnlyItsWholeNames) {
    Builder b(sizeof(svcconfig::RawConfig));
    svcconfig::RawConfig raw{};
    raw.dependencies = b.Add(u"RpcSs");
    b.Add(u"Trunc", false);  // no terminator, no closing empty string
    b.Put(raw);
    svcconfig::Config config;
    ASSERT_TRUE(svcconfig::ReadConfig(b.View(), config));
    EXPECT_EQ(std::vector<Text>{u"RpcSs"}, config.dependencies);
}

TEST(ServiceConfig, LongTextsAreCut) {
    Builder b(sizeof(svcconfig::RawDescription));
    svcconfig::RawDescription raw{b.Add(Text(40000, u'x'))};
    b.Put(raw);
    Text description;
    ASSERT_TRUE(svcconfig::ReadDescription(b.View(), description));
    EXPECT_EQ(svcconfig::kLongestText, description.size());
}

TEST(FailureActions, ReadsTheActionsInsideTheBufferOnly) {
    Builder b(sizeof(svcconfig::RawFailureActions));
    svcconfig::RawFailureActions raw{};
    raw.resetPeriod = 86400;
    raw.command = b.Add(u"notify.exe /s");
    raw.count = 2;
    raw.actions = b.AddRecord(svcconfig::RawAction{1, 60000});
    b.AddRecord(svcconfig::RawAction{3, 120000});
    b.Put(raw);
    svcconfig::FailureActions actions;
    ASSERT_TRUE(svcconfig::ReadFailureActions(b.View(), actions));
    EXPECT_EQ(86400u, actions.resetPeriod);
    EXPECT_EQ(u"notify.exe /s", actions.command);
    ASSERT_EQ(2u, actions.actions.size());
    EXPECT_EQ(3, actions.actions[1].type);
    EXPECT_EQ(120000u, actions.actions[1].delay);

    // A count beyond the buffer, or beyond any sensible number, is cut to what is there.
    raw.count = 0xFFFFFFFF;
    b.Put(raw);
    ASSERT_TRUE(svcconfig::ReadFailureActions(b.View(), actions));
    EXPECT_EQ(2u, actions.actions.size());
    raw.actions = 0x10;
    b.Put(raw);
    ASSERT_TRUE(svcconfig::ReadFailureActions(b.View(), actions));
    EXPECT_TRUE(actions.actions.empty());
}

TEST(DependentEntries, ReadsOnlyTheEntriesThatFitWithReadableNames) {
    Builder b(3 * sizeof(svcconfig::RawEntry));
    svcconfig::RawEntry entries[3] = {};
    entries[0].name = b.Add(u"Fax");
    entries[0].display = b.Add(u"Fax Service");
    entries[0].status[1] = 4;
    entries[1].name = 0x20;  // outside: left out
    entries[2].name = b.Add(u"Messenger");
    std::memcpy(b.Raw().data(), entries, sizeof entries);
    auto read = svcconfig::ReadEntries(b.View(), 1000);  // claims more than the buffer holds
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(u"Fax", read[0].name);
    EXPECT_EQ(u"Fax Service", read[0].display);
    EXPECT_EQ(4u, read[0].state);
    EXPECT_EQ(u"Messenger", read[1].name);
    EXPECT_EQ(u"", read[1].display);
}

TEST(DependentEntries, NamesKeepEveryUnitWhereverTheyLie) {
    Builder b(sizeof(svcconfig::RawEntry));
    b.Raw().push_back(0x20);  // one byte more: the names lie at odd addresses, as a hostile buffer may put them
    svcconfig::RawEntry entry{};
    entry.name = b.Add(u"\uFF33pooler");  // a full-width S: another service than "Spooler"
    entry.display = b.Add(u"\u670D\u52A1");
    std::memcpy(b.Raw().data(), &entry, sizeof entry);
    auto read = svcconfig::ReadEntries(b.View(), 1);
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(u"\uFF33pooler", read[0].name);
    EXPECT_EQ(u"\u670D\u52A1", read[0].display);
    // A name whose last unit the buffer cuts in half has no end: it reads as none.
    b.Raw().pop_back();
    read = svcconfig::ReadEntries(b.View(), 1);
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(u"", read[0].display);
}

TEST(Commands, SplitAndJoin) {
    struct Case {
        const char16_t* command;
        const char16_t* program;
        const char16_t* parameters;
    };
    const Case cases[] = {
        {u"\"C:\\Program Files\\notify.exe\" /s Spooler", u"C:\\Program Files\\notify.exe", u"/s Spooler"},
        {u"notify.exe /s", u"notify.exe", u"/s"},
        {u"notify.exe", u"notify.exe", u""},
        {u"  \"unclosed quote", u"unclosed quote", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        Text program, parameters;
        svcconfig::SplitCommand(c.command, program, parameters);
        EXPECT_EQ(c.program, program) << &c - cases;
        EXPECT_EQ(c.parameters, parameters) << &c - cases;
    }
    EXPECT_EQ(u"\"C:\\Program Files\\notify.exe\" /s", svcconfig::JoinCommand(u"C:\\Program Files\\notify.exe", u"/s"));
    EXPECT_EQ(u"notify.exe", svcconfig::JoinCommand(u"notify.exe", u""));
    EXPECT_EQ(u"", svcconfig::JoinCommand(u"", u"/s"));
}

TEST(Lists, MakeAListForACall) {
    EXPECT_EQ(Text(u"RpcSs\0+Group\0\0", 14), svcconfig::MakeList({u"RpcSs", u"", u"+Group"}));
    EXPECT_EQ(Text(u"\0", 1), svcconfig::MakeList({}));
}

}  // namespace
