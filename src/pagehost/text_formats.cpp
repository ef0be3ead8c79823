/*
 * Appends fields and lines to the caller's string, so that a whole table grows in one buffer. CSV
 * keeps a field's line breaks inside quotes; the tabbed and indented forms flatten them to spaces.
 */
#include "pagehost/text_formats.h"

namespace textfmt {
namespace {

constexpr char kLineEnd[] = "\r\n";

// The text with each tab and line break as a space.
void AppendFlat(std::string& out, const std::string& text, bool tabs) {
    // Replaced character by character: a CR LF pair becomes two spaces.
    for (char c : text) out += c == '\r' || c == '\n' || (tabs && c == '\t') ? ' ' : c;
}

}  // namespace

void AppendCsvField(std::string& out, const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        // The field a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        AppendCsvField(out, fields[i]);
    }
    out += kLineEnd;
}

void AppendTabRow(std::string& out, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '\t';
        AppendFlat(out, fields[i], true);
    }
    out += kLineEnd;
}

void AppendIndented(std::string& out, int depth, const std::string& text) {
    // Depth 3 gives 6 spaces. A negative depth gives none: cast to size_t it would ask for a huge
    // length.
    out.append(static_cast<size_t>(depth > 0 ? 2 * depth : 0), ' ');
    AppendFlat(out, text, false);
    out += kLineEnd;
}

}  // namespace textfmt
