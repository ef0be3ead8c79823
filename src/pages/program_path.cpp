#include "pages/program_path.h"

#include <cctype>
#include <cstring>

namespace {

constexpr char kBlanks[] = " \t";
constexpr const char* kProgramEndings[] = {".exe", ".com", ".bat", ".cmd"};

bool EndsAProgram(const std::string& text, size_t dot) {
    if (text.size() - dot < 4 || (text.size() - dot > 4 && !std::strchr(kBlanks, text[dot + 4]))) return false;
    for (const char* ending : kProgramEndings) {
        bool same = true;
        for (size_t i = 0; i < 4; ++i) {
            same = same && std::tolower(static_cast<unsigned char>(text[dot + i])) == ending[i];
        }
        if (same) return true;
    }
    return false;
}

}  // namespace

bool QuoteProgram(const std::string& text, std::string& out) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        out.clear();
        return true;
    }
    std::string line = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    if (line[0] == '"' || line.find_first_of(kBlanks) == std::string::npos) {
        out = line;
        return true;
    }
    for (size_t dot = line.find('.'); dot != std::string::npos; dot = line.find('.', dot + 1)) {
        if (!EndsAProgram(line, dot)) continue;
        std::string program = line.substr(0, dot + 4);
        out = program.find_first_of(kBlanks) == std::string::npos ? line : "\"" + program + "\"" + line.substr(dot + 4);
        return true;
    }
    // A bare program name ("cmd /c dir", "notepad readme.txt") is read as its first word: no folder
    // name of it can be cut short at a space.
    std::string word = line.substr(0, line.find_first_of(kBlanks));
    if (word.find_first_of("\\/:") == std::string::npos) {
        out = line;
        return true;
    }
    return false;
}
