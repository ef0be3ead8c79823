/*
 * Decodes the buffers that the service manager fills: a fixed structure at the start, with
 * pointers to texts and arrays further along in the same buffer. Bytes turns each pointer into an
 * offset after checking it against the buffer's bounds, and the Read functions copy what it finds
 * into plain values that do not depend on the buffer. The rest builds dependency lists and splits
 * or joins command lines.
 */
#include "pages/services/service_config.h"

#include <algorithm>

namespace svcconfig {

bool Bytes::OffsetOf(uintptr_t pointer, size_t& offset) const {
    // Subtracting the base avoids an end address that could overflow. With base 0x1000 and size
    // 0x100, 0x10FF gives offset 255 and 0x1100 is refused.
    if (pointer == 0 || pointer < m_nBase || pointer - m_nBase >= m_nSize) return false;
    offset = static_cast<size_t>(pointer - m_nBase);
    return true;
}

bool Bytes::Length(size_t offset, size_t& length) const {
    // Code units may lie at odd addresses in a hostile buffer: each is copied, never dereferenced.
    for (length = 0; offset + 2 * length + sizeof(Char) <= m_nSize; ++length) {
        Char unit = 0;
        std::memcpy(&unit, m_pData + offset + 2 * length, sizeof unit);
        if (unit == 0) return true;
    }
    // No terminator was found before the end of the buffer. Text then returns an empty text and
    // List stops, so a cut-off name is never passed on.
    return false;
}

svcconfig::Text Bytes::Text(uintptr_t pointer) const {
    size_t offset = 0, length = 0;
    if (!OffsetOf(pointer, offset) || !Length(offset, length)) return svcconfig::Text();
    svcconfig::Text text(std::min(length, kLongestText), Char(0));
    if (!text.empty()) std::memcpy(&text[0], m_pData + offset, text.size() * sizeof(Char));
    return text;
}

std::vector<svcconfig::Text> Bytes::List(uintptr_t pointer) const {
    std::vector<svcconfig::Text> names;
    size_t offset = 0;
    if (!OffsetOf(pointer, offset)) return names;
    size_t length = 0;
    // An empty name ends the list: A, null, B, null, null is read at offsets 0, 4 and 8 and yields
    // "A" and "B".
    while (offset < m_nSize && Length(offset, length) && length > 0) {
        svcconfig::Text name(std::min(length, kLongestText), Char(0));
        std::memcpy(&name[0], m_pData + offset, name.size() * sizeof(Char));
        names.push_back(std::move(name));
        // The step uses the full length, not the shortened one, so a name cut to kLongestText does
        // not make the next read start in its middle.
        offset += (length + 1) * sizeof(Char);
    }
    return names;
}

bool ReadConfig(const Bytes& bytes, Config& out) {
    RawConfig raw{};
    // Failure means that the fixed part could not be read. A bad pointer inside it just leaves
    // that text or list empty.
    if (!bytes.Read(0, raw)) return false;
    out.type = raw.type;
    out.start = raw.start;
    out.errorControl = raw.errorControl;
    out.path = bytes.Text(raw.path);
    out.group = bytes.Text(raw.group);
    out.account = bytes.Text(raw.account);
    out.display = bytes.Text(raw.display);
    out.dependencies = bytes.List(raw.dependencies);
    return true;
}

bool ReadDescription(const Bytes& bytes, svcconfig::Text& out) {
    RawDescription raw{};
    if (!bytes.Read(0, raw)) return false;
    out = bytes.Text(raw.description);
    return true;
}

bool ReadFailureActions(const Bytes& bytes, FailureActions& out) {
    RawFailureActions raw{};
    if (!bytes.Read(0, raw)) return false;
    out.resetPeriod = raw.resetPeriod;
    out.rebootMessage = bytes.Text(raw.rebootMessage);
    out.command = bytes.Text(raw.command);
    out.actions.clear();
    size_t offset = 0;
    // Having no actions is a valid setting, so the result is true with an empty list.
    if (raw.count == 0 || !bytes.OffsetOf(raw.actions, offset)) return true;
    // The count comes from the buffer, so kMostActions bounds the loop. An action that cannot be
    // read ends the list and keeps those before it.
    for (uint32_t i = 0; i < raw.count && i < kMostActions; ++i) {
        RawAction action{};
        if (!bytes.Read(offset + i * sizeof(RawAction), action)) break;
        out.actions.push_back(action);
    }
    return true;
}

std::vector<Entry> ReadEntries(const Bytes& bytes, uint32_t count) {
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        RawEntry raw{};
        if (!bytes.Read(static_cast<size_t>(i) * sizeof(RawEntry), raw)) break;
        Entry e;
        e.name = bytes.Text(raw.name);
        // An entry without a key name is dropped, so the result can be shorter than `count`.
        if (e.name.empty()) continue;
        e.display = bytes.Text(raw.display);
        // SERVICE_STATUS holds dwCurrentState as its second DWORD, after the service type.
        e.state = raw.status[1];
        entries.push_back(std::move(e));
    }
    return entries;
}

svcconfig::Text MakeList(const std::vector<svcconfig::Text>& names) {
    svcconfig::Text list;
    for (const svcconfig::Text& name : names) {
        // An empty name would put two nulls in a row and end the list early for its reader.
        if (name.empty()) continue;
        list += name;
        list += Char(0);
    }
    list += Char(0);
    return list;
}

bool IsGroup(const svcconfig::Text& dependency) { return !dependency.empty() && dependency[0] == kGroupMark; }

void SplitCommand(const svcconfig::Text& command, svcconfig::Text& program, svcconfig::Text& parameters) {
    const Char space = u' ', quote = u'"';
    size_t start = command.find_first_not_of(space);
    if (start == svcconfig::Text::npos) {
        program.clear();
        parameters.clear();
        return;
    }
    size_t end;
    // A quoted program ends at the next quote: "C:\a b\x.exe" /q gives C:\a b\x.exe and /q.
    // Without a closing quote the whole rest is the program and the parameters are empty.
    if (command[start] == quote) {
        size_t close = command.find(quote, start + 1);
        program = command.substr(start + 1, close == svcconfig::Text::npos ? svcconfig::Text::npos : close - start - 1);
        end = close == svcconfig::Text::npos ? command.size() : close + 1;
    } else {
        // An unquoted program ends at its first space, so C:\a b\x.exe without quotes splits into
        // C:\a and b\x.exe.
        end = command.find(space, start);
        if (end == svcconfig::Text::npos) end = command.size();
        program = command.substr(start, end - start);
    }
    size_t rest = command.find_first_not_of(space, end);
    parameters = rest == svcconfig::Text::npos ? svcconfig::Text() : command.substr(rest);
}

svcconfig::Text JoinCommand(const svcconfig::Text& program, const svcconfig::Text& parameters) {
    if (program.empty()) return svcconfig::Text();
    const Char space = u' ', quote = u'"';
    svcconfig::Text command = program;
    // Quotes return just where the program holds a space, so this is no exact inverse of
    // SplitCommand: "C:\x.exe" /q comes back as C:\x.exe /q. ChangeOf therefore joins a command
    // when its fields were edited, and otherwise leaves the machine's text untouched.
    if (program.find(space) != svcconfig::Text::npos) command = quote + program + quote;
    if (!parameters.empty()) command += space + parameters;
    return command;
}

}  // namespace svcconfig
