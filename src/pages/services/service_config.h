// Reading what a service manager returns about a service, and building what it is given.
// Platform-free: the manager's records are mirrored here in their Windows layout (the Windows
// build checks that they match), their texts wide, as the wide calls give them: a service's
// name stays exactly as the manager keeps it. Every pointer the manager returns is trusted
// only when it points inside the returned bytes, and every string is read only up to the end
// of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace svcconfig {

// A UTF-16 code unit, as the wide calls take and give it: wchar_t on Windows.
#if defined(_WIN32)
using Char = wchar_t;
#else
using Char = char16_t;
#endif
static_assert(sizeof(Char) == 2, "the manager's texts are UTF-16");
using Text = std::basic_string<Char>;

// QUERY_SERVICE_CONFIGW.
struct RawConfig {
    uint32_t type, start, errorControl;
    uintptr_t path, group;
    uint32_t tag;
    uintptr_t dependencies, account, display;
};
// SERVICE_DESCRIPTIONW.
struct RawDescription {
    uintptr_t description;
};
// SC_ACTION and SERVICE_FAILURE_ACTIONSW.
struct RawAction {
    int32_t type;
    uint32_t delay;
};
struct RawFailureActions {
    uint32_t resetPeriod;
    uintptr_t rebootMessage, command;
    uint32_t count;
    uintptr_t actions;
};
// ENUM_SERVICE_STATUSW.
struct RawEntry {
    uintptr_t name, display;
    uint32_t status[7];  // SERVICE_STATUS; [1] is the current state
};

// The most characters one string may take: longer ones are cut.
constexpr size_t kLongestText = 32767;
// The mark before a load-order group's name in a dependency list (SC_GROUP_IDENTIFIER).
constexpr Char kGroupMark = u'+';

// A buffer that a call filled, with the address its pointers count from (the buffer's own
// address for a real call).
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size, uintptr_t base) : m_pData(data), m_nSize(size), m_nBase(base) {}

    // The record at `offset`, when it lies wholly inside.
    template <class T>
    bool Read(size_t offset, T& out) const {
        if (offset > m_nSize || m_nSize - offset < sizeof(T)) return false;
        std::memcpy(&out, m_pData + offset, sizeof(T));
        return true;
    }
    // The text a returned pointer points to: empty for a null pointer, a pointer outside the
    // buffer or a text that does not end inside it.
    svcconfig::Text Text(uintptr_t pointer) const;
    // The strings of a double-NUL list; a string cut by the end of the buffer is left out.
    std::vector<svcconfig::Text> List(uintptr_t pointer) const;
    // The offset of a pointer inside the buffer, or false.
    bool OffsetOf(uintptr_t pointer, size_t& offset) const;
    size_t Size() const { return m_nSize; }

private:
    // The length of the string at `offset` up to its terminator; false when the buffer ends first.
    bool Length(size_t offset, size_t& length) const;

    const uint8_t* m_pData;
    size_t m_nSize;
    uintptr_t m_nBase;
};

struct Config {
    uint32_t type = 0, start = 0, errorControl = 0;
    svcconfig::Text path, group, account, display;
    std::vector<svcconfig::Text> dependencies;  // groups keep their mark
};
bool ReadConfig(const Bytes& bytes, Config& out);

bool ReadDescription(const Bytes& bytes, svcconfig::Text& out);

struct FailureActions {
    uint32_t resetPeriod = 0;  // seconds
    svcconfig::Text rebootMessage, command;
    std::vector<RawAction> actions;  // at most kMostActions; more are not believed
};
constexpr uint32_t kMostActions = 64;
bool ReadFailureActions(const Bytes& bytes, FailureActions& out);

struct Entry {
    svcconfig::Text name, display;
    uint32_t state = 0;
};
// The entries of a service enumeration buffer: at most `count`, those whose records lie inside
// and whose names are readable.
std::vector<Entry> ReadEntries(const Bytes& bytes, uint32_t count);

// A double-NUL list of names, for a call; an empty list gives the empty list ("\0").
svcconfig::Text MakeList(const std::vector<svcconfig::Text>& names);
bool IsGroup(const svcconfig::Text& dependency);

// A failure command line split into the program (quotes removed) and its parameters, and joined
// again (the program quoted when it holds a space).
void SplitCommand(const svcconfig::Text& command, svcconfig::Text& program, svcconfig::Text& parameters);
svcconfig::Text JoinCommand(const svcconfig::Text& program, const svcconfig::Text& parameters);

}  // namespace svcconfig
