#include "pages/services/service_config.h"

#include <algorithm>

namespace svcconfig {

bool Bytes::OffsetOf(uintptr_t pointer, size_t& offset) const {
    if (pointer == 0 || pointer < m_nBase || pointer - m_nBase >= m_nSize) return false;
    offset = static_cast<size_t>(pointer - m_nBase);
    return true;
}

std::string Bytes::Text(uintptr_t pointer) const {
    size_t offset = 0;
    if (!OffsetOf(pointer, offset)) return std::string();
    const char* start = reinterpret_cast<const char*>(m_pData + offset);
    const void* end = std::memchr(start, '\0', m_nSize - offset);
    if (!end) return std::string();
    size_t length = static_cast<size_t>(static_cast<const char*>(end) - start);
    return std::string(start, std::min(length, kLongestText));
}

std::vector<std::string> Bytes::List(uintptr_t pointer) const {
    std::vector<std::string> names;
    size_t offset = 0;
    if (!OffsetOf(pointer, offset)) return names;
    while (offset < m_nSize) {
        const char* start = reinterpret_cast<const char*>(m_pData + offset);
        const void* end = std::memchr(start, '\0', m_nSize - offset);
        if (!end) break;
        size_t length = static_cast<size_t>(static_cast<const char*>(end) - start);
        if (length == 0) break;
        names.emplace_back(start, std::min(length, kLongestText));
        offset += length + 1;
    }
    return names;
}

bool ReadConfig(const Bytes& bytes, Config& out) {
    RawConfig raw{};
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

bool ReadDescription(const Bytes& bytes, std::string& out) {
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
    if (raw.count == 0 || !bytes.OffsetOf(raw.actions, offset)) return true;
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
        if (e.name.empty()) continue;
        e.display = bytes.Text(raw.display);
        e.state = raw.status[1];
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string MakeList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        list += name;
        list += '\0';
    }
    list += '\0';
    return list;
}

bool IsGroup(const std::string& dependency) { return !dependency.empty() && dependency[0] == kGroupMark; }

void SplitCommand(const std::string& command, std::string& program, std::string& parameters) {
    size_t start = command.find_first_not_of(' ');
    if (start == std::string::npos) {
        program.clear();
        parameters.clear();
        return;
    }
    size_t end;
    if (command[start] == '"') {
        size_t close = command.find('"', start + 1);
        program = command.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        end = close == std::string::npos ? command.size() : close + 1;
    } else {
        end = command.find(' ', start);
        if (end == std::string::npos) end = command.size();
        program = command.substr(start, end - start);
    }
    size_t rest = command.find_first_not_of(' ', end);
    parameters = rest == std::string::npos ? std::string() : command.substr(rest);
}

std::string JoinCommand(const std::string& program, const std::string& parameters) {
    if (program.empty()) return std::string();
    std::string command = program.find(' ') != std::string::npos ? "\"" + program + "\"" : program;
    if (!parameters.empty()) command += " " + parameters;
    return command;
}

}  // namespace svcconfig
