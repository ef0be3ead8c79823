// The texts a page is taken out in, free of the platform: CSV rows for files, tab-separated
// rows for the clipboard, and indented lines for trees. Lines end in CR LF.
#pragma once

#include <string>
#include <vector>

namespace textfmt {

// A field as CSV writes it: in quotes, with its quotes doubled, when it holds a comma, a
// quote or a line break; as it is otherwise.
void AppendCsvField(std::string& out, const std::string& field);
// Fields separated by commas, and the line's end.
void AppendCsvRow(std::string& out, const std::vector<std::string>& fields);
// Fields separated by tabs, and the line's end; tabs and line breaks in a field become spaces,
// so that every field stays in its column.
void AppendTabRow(std::string& out, const std::vector<std::string>& fields);
// A tree node's text indented two spaces a level, and the line's end; line breaks in the
// text become spaces.
void AppendIndented(std::string& out, int depth, const std::string& text);

// The byte order mark that starts the files, so that they open as UTF-8.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

}  // namespace textfmt
