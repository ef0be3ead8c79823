// One move-only owner for every kind of handle, and the aliases the program uses.
#pragma once
#include "platform/seam/platform.h"

#include <utility>

namespace fw {

// Traits supplies Type, Invalid() and Close(). A slot equal to Invalid() is empty and never
// reaches Close, so destroying a default-made or moved-from owner does nothing.
template <class Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type value) : value_(value) {}
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    // The source is emptied before the old handle here is closed, so two owners never hold the
    // same value.
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Type get() const { return value_; }
    explicit operator bool() const { return value_ != Traits::Invalid(); }
    // The caller must close what it gets, as the owner is empty afterwards.
    Type release() { return std::exchange(value_, Traits::Invalid()); }
    // The new value is stored before the old one is closed. Do not pass the handle already held:
    // it would be closed and still kept.
    void reset(Type value = Traits::Invalid()) {
        Type old = std::exchange(value_, value);
        if (old != Traits::Invalid()) Traits::Close(old);
    }
    // For out-parameters: releases what is held and hands out the slot.
    Type* put() {
        reset();
        return &value_;
    }

private:
    Type value_ = Traits::Invalid();
};

// For handles whose empty value is null; INVALID_HANDLE_VALUE would count as held and be closed.
template <class T, class Closer>
struct NullTraits {
    using Type = T;
    static constexpr T Invalid() { return nullptr; }
    static void Close(T value) { Closer{}(value); }
};

// DestroyMenu takes submenus along. A window destroys the menu still attached to it, so detach an
// owned menu first, as FrameWindow::OnDestroy does.
struct CloseMenu { void operator()(HMENU m) const { ::DestroyMenu(m); } };
struct CloseImageList { void operator()(HIMAGELIST l) const { ImageList_Destroy(l); } };
// DeleteObject fails while the object is selected into a device context.
struct CloseGdiObject { void operator()(HGDIOBJ o) const { ::DeleteObject(o); } };
struct CloseServiceHandleFn { void operator()(SC_HANDLE h) const { sys().CloseServiceHandle(h); } };
struct CloseKernelHandle { void operator()(HANDLE h) const { sys().CloseHandle(h); } };
struct FreeNetApiBuffer { void operator()(void* b) const { sys().NetApiBufferFree(b); } };
// Also takes a HANDLE, but the closer is part of the owner's type, so a UniqueNetEnum cannot be
// moved into a UniqueToken.
struct CloseNetEnum { void operator()(HANDLE h) const { sys().WNetCloseEnum(h); } };
struct FreeModule { void operator()(HMODULE m) const { sys().FreeLibrary(m); } };

using UniqueMenu = UniqueHandle<NullTraits<HMENU, CloseMenu>>;
using UniqueImageList = UniqueHandle<NullTraits<HIMAGELIST, CloseImageList>>;
using UniqueBitmap = UniqueHandle<NullTraits<HBITMAP, CloseGdiObject>>;
using UniqueServiceHandle = UniqueHandle<NullTraits<SC_HANDLE, CloseServiceHandleFn>>;
using UniqueToken = UniqueHandle<NullTraits<HANDLE, CloseKernelHandle>>;
using UniqueNetEnum = UniqueHandle<NullTraits<HANDLE, CloseNetEnum>>;
using UniqueLibrary = UniqueHandle<NullTraits<HMODULE, FreeModule>>;

// A buffer returned by a network management call, freed with NetApiBufferFree.
template <class Entry>
class NetBuffer {
public:
    NetBuffer() = default;
    NetBuffer(NetBuffer&&) = default;
    NetBuffer& operator=(NetBuffer&&) = default;
    Entry* get() const { return static_cast<Entry*>(buffer_.get()); }
    explicit operator bool() const { return static_cast<bool>(buffer_); }
    // Frees the previous buffer first, so one object can serve repeated calls, but entries from
    // the earlier call are gone by then.
    LPBYTE* put() { return reinterpret_cast<LPBYTE*>(buffer_.put()); }
    void** put_void() { return buffer_.put(); }
    void reset() { buffer_.reset(); }

private:
    UniqueHandle<NullTraits<void*, FreeNetApiBuffer>> buffer_;
};

}  // namespace fw
