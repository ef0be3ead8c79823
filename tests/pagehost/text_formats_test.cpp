// The CSV, tab-separated and indented forms that pages are copied and exported in.
#include "pagehost/text_formats.h"

#include <gtest/gtest.h>

namespace {

// Exercises the textfmt writers, which append to the string they are given, so one string can
// collect several rows. Csv starts from an empty string, to show one field alone.
std::string Csv(const std::string& field) {
    std::string out;
    textfmt::AppendCsvField(out, field);
    return out;
}

TEST(CsvField, QuotesOnlyWhatNeedsItAndDoublesQuotes) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"tab\tstays", "tab\tstays"},
        {"  spaces  ", "  spaces  "},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, Csv(c.first)) << c.first;
}

TEST(CsvRow, SeparatesWithCommasAndEndsWithCrLf) {
    std::string out;
    textfmt::AppendCsvRow(out, {"Share Name", "Remarks", "Share Type"});
    textfmt::AppendCsvRow(out, {"public", "A, B and \"C\"", ""});
    // A row without fields still writes its line end, and the empty last field of the row above
    // leaves a trailing comma.
    textfmt::AppendCsvRow(out, {});
    EXPECT_EQ("Share Name,Remarks,Share Type\r\npublic,\"A, B and \"\"C\"\"\",\r\n\r\n", out);
}

TEST(TabRow, KeepsEveryFieldInItsColumn) {
    std::string out;
    // A tab, CR or LF inside a field becomes one space each, so "line\r\nbreak" keeps two spaces.
    textfmt::AppendTabRow(out, {"Spooler", "Print\tSpooler", "line\r\nbreak"});
    EXPECT_EQ("Spooler\tPrint Spooler\tline  break\r\n", out);
}

TEST(Indented, TwoSpacesALevel) {
    std::string out;
    textfmt::AppendIndented(out, 0, "Users");
    textfmt::AppendIndented(out, 1, "Domain Users");
    textfmt::AppendIndented(out, 2, "jsmith\nx");
    // A negative level is written as level 0, without an indent.
    textfmt::AppendIndented(out, -1, "root");
    EXPECT_EQ("Users\r\n  Domain Users\r\n    jsmith x\r\nroot\r\n", out);
}

}  // namespace
