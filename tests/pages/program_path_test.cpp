// The program of a typed command line quoted as the system must read it, or refused.
#include "pages/program_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramPath, QuotesTheProgramOfAnUnquotedLineWithASpace) {
    const struct {
        const char* typed;
        const char* sent;  // nullptr: refused
    } cases[] = {
        {"C:\\Program Files\\Acme\\agent.exe", "\"C:\\Program Files\\Acme\\agent.exe\""},
        {"C:\\Program Files\\Acme\\agent.exe -service -port 80", "\"C:\\Program Files\\Acme\\agent.exe\" -service -port 80"},
        {"C:\\Program Files\\Acme\\AGENT.EXE\t/x", "\"C:\\Program Files\\Acme\\AGENT.EXE\"\t/x"},
        {"D:\\My Tools\\run.bat nightly", "\"D:\\My Tools\\run.bat\" nightly"},
        {"D:\\My Tools\\run.cmd", "\"D:\\My Tools\\run.cmd\""},
        {"D:\\Old Tools\\edit.com file.txt", "\"D:\\Old Tools\\edit.com\" file.txt"},
        // The first program that ends a word is the one the system finds first.
        {"C:\\My.exe Files\\agent.exe", "C:\\My.exe Files\\agent.exe"},
        {"C:\\a b\\tool.exe.old\\tool.exe -x", "\"C:\\a b\\tool.exe.old\\tool.exe\" -x"},
        {"C:\\a b\\x.exe \"quoted argument\"", "\"C:\\a b\\x.exe\" \"quoted argument\""},
        // Nothing to guess: as typed, blanks around it gone.
        {"\"C:\\Program Files\\Acme\\agent.exe\" -x", "\"C:\\Program Files\\Acme\\agent.exe\" -x"},
        {"C:\\WINNT\\system32\\svchost.exe -k netsvcs", "C:\\WINNT\\system32\\svchost.exe -k netsvcs"},
        {"notepad.exe C:\\My Notes\\todo.txt", "notepad.exe C:\\My Notes\\todo.txt"},
        {"calc", "calc"},
        {"  C:\\Program Files\\a.exe  ", "\"C:\\Program Files\\a.exe\""},
        {"", ""},
        // No program that ends a word: the system would guess, and so the line is refused.
        {"C:\\Program Files\\Acme\\agent", nullptr},
        {"C:\\Program Files\\Acme\\agent -service", nullptr},
        {"C:\\Program Files\\Acme\\agent.exes -x", nullptr},
        {"C:\\Tools\\agent -x", nullptr},
        {"..\\agent -x", nullptr},
        {"D:agent -x", nullptr},
        // A bare program name: the system reads its first word, which no space cuts short.
        {"notepad readme.txt", "notepad readme.txt"},
        {"cmd /c dir", "cmd /c dir"},
        {"C:\\a b\\.ex", nullptr},
    };
    for (const auto& c : cases) {
        std::string sent = "unchanged";
        bool quoted = QuoteProgram(c.typed, sent);
        EXPECT_EQ(c.sent != nullptr, quoted) << c.typed;
        if (c.sent) {
            EXPECT_EQ(c.sent, sent) << c.typed;
        }
    }
}

// A wide command line is read the same way, and a program named in letters no code page holds
// stays exactly as typed.
TEST(QuoteProgram, AWideLineKeepsItsLettersExactly) {
    const struct {
        const wchar_t* typed;
        const wchar_t* sent;
    } cases[] = {
        {L"C:\\Program Files\\\u670D\u52A1\\agent.exe -x", L"\"C:\\Program Files\\\u670D\u52A1\\agent.exe\" -x"},
        {L"  C:\\\u0141ukasz\\tool.EXE  ", L"C:\\\u0141ukasz\\tool.EXE"},
        {L"C:\\\u00DCberwachung Dienst\\run -x", nullptr},
    };
    for (const auto& c : cases) {
        std::wstring sent = L"unchanged";
        bool quoted = QuoteProgram(std::wstring(c.typed), sent);
        EXPECT_EQ(c.sent != nullptr, quoted);
        if (c.sent) {
            EXPECT_TRUE(std::wstring(c.sent) == sent);
        }
    }
}

}  // namespace
