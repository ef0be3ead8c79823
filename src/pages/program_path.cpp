/*
 * Finds where the program ends in a typed command line and quotes it when it holds a space. The
 * work is in the template Quote, shared by the narrow and wide versions of QuoteProgram, and it
 * looks only at the text, never at the disk.
 */
#include "pages/program_path.h"

namespace {

template <class Char>
bool IsBlank(Char c) { return c == ' ' || c == '\t'; }

template <class Char>
Char Lower(Char c) { return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c; }

constexpr const char* kProgramEndings[] = {".exe", ".com", ".bat", ".cmd"};

template <class Text>
bool EndsAProgram(const Text& text, size_t dot) {
    // The ending must close a word: ".exe" counts at the end of the text or before a blank, but
    // not in "a.exe.config". The length test comes first and keeps the reads below within the
    // text.
    if (text.size() - dot < 4 || (text.size() - dot > 4 && !IsBlank(text[dot + 4]))) return false;
    for (const char* ending : kProgramEndings) {
        bool same = true;
        for (size_t i = 0; i < 4; ++i) same = same && Lower(text[dot + i]) == static_cast<typename Text::value_type>(ending[i]);
        if (same) return true;
    }
    return false;
}

template <class Text>
size_t FirstBlank(const Text& text, size_t from = 0) {
    for (size_t i = from; i < text.size(); ++i) {
        if (IsBlank(text[i])) return i;
    }
    return Text::npos;
}

template <class Text>
bool Quote(const Text& text, Text& out) {
    using Char = typename Text::value_type;
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    // Nothing but blanks is no error here: the result is empty and true, so a caller that needs a
    // command checks for that itself. From here on the text has a character that is not blank,
    // which stops the trimming loop below.
    if (first == last) {
        out.clear();
        return true;
    }
    while (IsBlank(text[last - 1])) --last;
    Text line = text.substr(first, last - first);
    if (line[0] == Char('"') || FirstBlank(line) == Text::npos) {
        out = line;
        return true;
    }
    for (size_t dot = line.find(Char('.')); dot != Text::npos; dot = line.find(Char('.'), dot + 1)) {
        // In C:\my.tools\a b.exe /x the first dot starts ".too" and is passed over; the second
        // ends the program, which is then quoted with " /x" left behind it.
        if (!EndsAProgram(line, dot)) continue;
        Text program = line.substr(0, dot + 4);
        out = FirstBlank(program) == Text::npos ? line : Text(1, Char('"')) + program + Char('"') + line.substr(dot + 4);
        return true;
    }
    // A bare program name ("cmd /c dir", "notepad readme.txt") is read as its first word: no folder
    // name of it can be cut short at a space.
    Text word = line.substr(0, FirstBlank(line));
    // C:\Program Files\agent has no known ending, and its first word, C:\Program, holds a folder:
    // where the program ends cannot be told, so the text is refused and `out` stays untouched.
    for (Char c : word) {
        if (c == Char('\\') || c == Char('/') || c == Char(':')) return false;
    }
    out = line;
    return true;
}

}  // namespace

bool QuoteProgram(const std::string& text, std::string& out) { return Quote(text, out); }
bool QuoteProgram(const std::wstring& text, std::wstring& out) { return Quote(text, out); }
