// The move-only owner every kind of handle is held in, and the owner of an interface pointer
// released with Release(): COM's interfaces and the seam's own. Below the seam's interface, so
// that the seam's own headers hold their objects in it too; the owners of the platform's
// handles are in seam/handle.h.
#pragma once

#include <utility>

namespace fw {

// `Traits` names the handle's `Type`, the value that holds nothing (`Invalid()`), whether a
// value is one to close (`IsValid`), and how it is closed (`Close`).
template <class Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type value) : m_hValue(value) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_hValue(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Type get() const { return m_hValue; }
    explicit operator bool() const { return Traits::IsValid(m_hValue); }
    Type release() { return std::exchange(m_hValue, Traits::Invalid()); }
    void reset(Type value = Traits::Invalid()) {
        Type old = std::exchange(m_hValue, value);
        if (Traits::IsValid(old)) Traits::Close(old);
    }
    // For out-parameters: releases what is held and hands out the slot.
    Type* put() {
        reset();
        return &m_hValue;
    }

private:
    Type m_hValue = Traits::Invalid();
};

// A handle that is null when there is none, closed by `Closer`.
template <class T, class Closer>
struct NullTraits {
    using Type = T;
    static constexpr T Invalid() { return nullptr; }
    static constexpr bool IsValid(T value) { return value != nullptr; }
    static void Close(T value) { Closer{}(value); }
};

struct ReleaseInterface {
    template <class Interface>
    void operator()(Interface* object) const { object->Release(); }
};

// An interface pointer owned for a scope or handed on: released with Release(), never deleted.
template <class Interface>
class UniqueInterface : public UniqueHandle<NullTraits<Interface*, ReleaseInterface>> {
public:
    using UniqueHandle<NullTraits<Interface*, ReleaseInterface>>::UniqueHandle;
    Interface* operator->() const { return this->get(); }
    // For the out-parameter of a call that names the interface it gives (CoCreateInstance).
    void** put_void() { return reinterpret_cast<void**>(this->put()); }
};

}  // namespace fw
