// Reading what a service manager returns about a service, and building what it is given.
// Platform-free: the manager's records are mirrored here in their Windows layout (the Windows
// build checks that they match). Every pointer the manager returns is trusted only when it
// points inside the returned bytes, and every string is read only up to the end of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace svcconfig {

// QUERY_SERVICE_CONFIGA.
struct RawConfig {
    uint32_t type, start, errorControl;
    uintptr_t path, group;
    uint32_t tag;
    uintptr_t dependencies, account, display;
};
// SERVICE_DESCRIPTIONA.
struct RawDescription {
    uintptr_t description;
};
// SC_ACTION and SERVICE_FAILURE_ACTIONSA.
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
// ENUM_SERVICE_STATUSA.
struct RawEntry {
    uintptr_t name, display;
    uint32_t status[7];  // SERVICE_STATUS; [1] is the current state
};

// The most bytes one string may take: longer ones are cut.
constexpr size_t kLongestText = 32767;
// The mark before a load-order group's name in a dependency list (SC_GROUP_IDENTIFIER).
constexpr char kGroupMark = '+';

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
    std::string Text(uintptr_t pointer) const;
    // The strings of a double-NUL list; a string cut by the end of the buffer is left out.
    std::vector<std::string> List(uintptr_t pointer) const;
    // The offset of a pointer inside the buffer, or false.
    bool OffsetOf(uintptr_t pointer, size_t& offset) const;
    size_t Size() const { return m_nSize; }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    uintptr_t m_nBase;
};

struct Config {
    uint32_t type = 0, start = 0, errorControl = 0;
    std::string path, group, account, display;
    std::vector<std::string> dependencies;  // groups keep their mark
};
bool ReadConfig(const Bytes& bytes, Config& out);

bool ReadDescription(const Bytes& bytes, std::string& out);

struct FailureActions {
    uint32_t resetPeriod = 0;  // seconds
    std::string rebootMessage, command;
    std::vector<RawAction> actions;  // at most kMostActions; more are not believed
};
constexpr uint32_t kMostActions = 64;
bool ReadFailureActions(const Bytes& bytes, FailureActions& out);

struct Entry {
    std::string name, display;
    uint32_t state = 0;
};
// The entries of a service enumeration buffer: at most `count`, those whose records lie inside
// and whose names are readable.
std::vector<Entry> ReadEntries(const Bytes& bytes, uint32_t count);

// A double-NUL list of names, for a call; an empty list gives the empty list ("\0").
std::string MakeList(const std::vector<std::string>& names);
bool IsGroup(const std::string& dependency);

// A failure command line split into the program (quotes removed) and its parameters, and joined
// again (the program quoted when it holds a space).
void SplitCommand(const std::string& command, std::string& program, std::string& parameters);
std::string JoinCommand(const std::string& program, const std::string& parameters);

}  // namespace svcconfig
