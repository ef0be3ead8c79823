// Commands and their enabling as data: a class's table maps command ids to a handler and
// an update handler; the frame routes both along one order (frame.h).
#pragma once
#include "seam/win32.h"

#include <cstddef>

namespace fw {

// What an update handler says about one command: enabled, and optionally checked.
struct CommandUI {
    UINT id = 0;
    bool enabled = true;
    int checked = -1;  // -1 leaves the check mark alone, 0 clears it, 1 sets it
    void Enable(bool on) { enabled = on; }
    void SetCheck(bool on) { checked = on ? 1 : 0; }
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Runs the command if this target has a handler for it.
    virtual bool RunCommand(UINT) { return false; }
    // Fills `ui` if this target has an update handler for it; true when it had one.
    virtual bool UpdateCommand(CommandUI&) { return false; }
    // True when this target has a handler for the command.
    virtual bool HasCommand(UINT) const { return false; }
};

// One row: a range of command ids, the handler, and the update handler (either may be null).
template <class T>
struct Command {
    UINT first;
    UINT last;
    void (T::*run)(UINT id);
    void (T::*update)(CommandUI& ui);
};

template <class T>
class CommandTable {
public:
    template <std::size_t N>
    constexpr CommandTable(const Command<T> (&rows)[N]) : m_pRows(rows), m_nSize(N) {}

    bool Run(T& self, UINT id) const {
        for (std::size_t i = 0; i < m_nSize; ++i) {
            const Command<T>& c = m_pRows[i];
            if (id >= c.first && id <= c.last && c.run) {
                (self.*c.run)(id);
                return true;
            }
        }
        return false;
    }
    bool Update(T& self, CommandUI& ui) const {
        for (std::size_t i = 0; i < m_nSize; ++i) {
            const Command<T>& c = m_pRows[i];
            if (ui.id >= c.first && ui.id <= c.last && c.update) {
                (self.*c.update)(ui);
                return true;
            }
        }
        return false;
    }
    bool Has(UINT id) const {
        for (std::size_t i = 0; i < m_nSize; ++i) {
            if (id >= m_pRows[i].first && id <= m_pRows[i].last && m_pRows[i].run) return true;
        }
        return false;
    }

private:
    const Command<T>* m_pRows;
    std::size_t m_nSize;
};

// Gives class T (which defines `static CommandTable<T> Commands()`) the CommandTarget
// behaviour of its table, chained to the table of Base.
template <class T, class Base>
class WithCommands : public Base {
public:
    using Base::Base;
    bool RunCommand(UINT id) override { return T::Commands().Run(Self(), id) || Base::RunCommand(id); }
    bool UpdateCommand(CommandUI& ui) override { return T::Commands().Update(Self(), ui) || Base::UpdateCommand(ui); }
    bool HasCommand(UINT id) const override { return T::Commands().Has(id) || Base::HasCommand(id); }

private:
    T& Self() { return static_cast<T&>(*this); }
};

}  // namespace fw
