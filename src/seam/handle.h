// One move-only owner for every kind of handle, and the aliases the program uses.
#pragma once
#include "seam/platform.h"

#include <utility>

namespace fw {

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
    explicit operator bool() const { return m_hValue != Traits::Invalid(); }
    Type release() { return std::exchange(m_hValue, Traits::Invalid()); }
    void reset(Type value = Traits::Invalid()) {
        Type old = std::exchange(m_hValue, value);
        if (old != Traits::Invalid()) Traits::Close(old);
    }
    // For out-parameters: releases what is held and hands out the slot.
    Type* put() {
        reset();
        return &m_hValue;
    }

private:
    Type m_hValue = Traits::Invalid();
};

template <class T, class Closer>
struct NullTraits {
    using Type = T;
    static constexpr T Invalid() { return nullptr; }
    static void Close(T value) { Closer{}(value); }
};

struct CloseMenu { void operator()(HMENU m) const { ::DestroyMenu(m); } };
struct CloseImageList { void operator()(HIMAGELIST l) const { ImageList_Destroy(l); } };
struct CloseGdiObject { void operator()(HGDIOBJ o) const { ::DeleteObject(o); } };
struct CloseServiceHandleFn { void operator()(SC_HANDLE h) const { sys().CloseServiceHandle(h); } };
struct CloseKernelHandle { void operator()(HANDLE h) const { sys().CloseHandle(h); } };
struct FreeNetApiBuffer { void operator()(void* b) const { sys().NetApiBufferFree(b); } };
struct CloseNetEnum { void operator()(HANDLE h) const { sys().WNetCloseEnum(h); } };
struct FreeModule { void operator()(HMODULE m) const { sys().FreeLibrary(m); } };
struct CloseRegKey { void operator()(HKEY k) const { sys().RegCloseKey(k); } };

using UniqueMenu = UniqueHandle<NullTraits<HMENU, CloseMenu>>;
using UniqueImageList = UniqueHandle<NullTraits<HIMAGELIST, CloseImageList>>;
using UniqueBitmap = UniqueHandle<NullTraits<HBITMAP, CloseGdiObject>>;
using UniqueFont = UniqueHandle<NullTraits<HFONT, CloseGdiObject>>;
using UniqueServiceHandle = UniqueHandle<NullTraits<SC_HANDLE, CloseServiceHandleFn>>;
using UniqueToken = UniqueHandle<NullTraits<HANDLE, CloseKernelHandle>>;
using UniqueProcess = UniqueHandle<NullTraits<HANDLE, CloseKernelHandle>>;  // a process or thread handle
using UniqueNetEnum = UniqueHandle<NullTraits<HANDLE, CloseNetEnum>>;
using UniqueLibrary = UniqueHandle<NullTraits<HMODULE, FreeModule>>;
// A registry key this program opened or connected to; never one of the predefined roots.
using UniqueRegKey = UniqueHandle<NullTraits<HKEY, CloseRegKey>>;

// The socket library started (WSAStartup) for as long as this lives, and cleaned up
// (WSACleanup) when it goes, if the start succeeded.
class SocketLibrary {
public:
    explicit SocketLibrary(WORD version = MAKEWORD(2, 2)) : m_nError(sys().WSAStartup(version, &m_pData)) {}
    SocketLibrary(const SocketLibrary&) = delete;
    SocketLibrary& operator=(const SocketLibrary&) = delete;
    ~SocketLibrary() {
        if (m_nError == 0) sys().WSACleanup();
    }
    // What WSAStartup returned: 0 when the library started.
    int Error() const { return m_nError; }

private:
    WSADATA m_pData{};
    int m_nError;
};

// A buffer returned by a network management call, freed with NetApiBufferFree.
template <class Entry>
class NetBuffer {
public:
    NetBuffer() = default;
    NetBuffer(NetBuffer&&) = default;
    NetBuffer& operator=(NetBuffer&&) = default;
    Entry* get() const { return static_cast<Entry*>(m_pBuffer.get()); }
    explicit operator bool() const { return static_cast<bool>(m_pBuffer); }
    LPBYTE* put() { return reinterpret_cast<LPBYTE*>(m_pBuffer.put()); }
    void** put_void() { return m_pBuffer.put(); }
    void reset() { m_pBuffer.reset(); }

private:
    UniqueHandle<NullTraits<void*, FreeNetApiBuffer>> m_pBuffer;
};

}  // namespace fw
