// The program a typed command line names, as the system will read it. Given an unquoted text
// with a space in it, the system tries each part before a space as the program in turn
// ("C:\Program.exe" before "C:\Program Files\Acme\agent.exe"): a file planted there would run in
// its place. Platform-free.
#pragma once
#include <string>

// The text with its program quoted, ready for the system: a quoted text, or one without a space,
// as it is; otherwise the program is the text up to the first ".exe", ".com", ".bat" or ".cmd"
// that ends a word, quoted when it holds a space, and what follows stays as its arguments; with
// no such ending, a first word without a folder in it is the program. Blanks around the text go.
// False when an unquoted text with a space names no such program.
bool QuoteProgram(const std::string& text, std::string& out);
// The same of a wide text, as the wide calls take it.
bool QuoteProgram(const std::wstring& text, std::wstring& out);
