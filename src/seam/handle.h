// The owners of the platform's handles, one move-only type each (UniqueHandle), and the
// scopes of the calls that come in pairs. Where the seam models the closing call, it is made
// through the seam, so that the simulated network sees every handle go.
#pragma once
#include "seam/automation.h"
#include "seam/platform.h"
#include "seam/unique_handle.h"

namespace fw {

// A HANDLE: most calls give null for none, the file, snapshot and find calls
// INVALID_HANDLE_VALUE; neither is closed.
template <class Closer>
struct HandleTraits {
    using Type = HANDLE;
    static constexpr HANDLE Invalid() { return nullptr; }
    static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { Closer{}(h); }
};

// A socket, INVALID_SOCKET for none.
struct SocketTraits {
    using Type = SOCKET;
    static constexpr SOCKET Invalid() { return INVALID_SOCKET; }
    static constexpr bool IsValid(SOCKET s) { return s != INVALID_SOCKET; }
    static void Close(SOCKET s) { sys().closesocket(s); }
};

struct CloseMenu { void operator()(HMENU m) const { ::DestroyMenu(m); } };
struct CloseImageList { void operator()(HIMAGELIST l) const { ImageList_Destroy(l); } };
struct CloseGdiObject { void operator()(HGDIOBJ o) const { ::DeleteObject(o); } };
struct CloseMemoryDC { void operator()(HDC dc) const { ::DeleteDC(dc); } };
struct CloseServiceHandleFn { void operator()(SC_HANDLE h) const { sys().CloseServiceHandle(h); } };
struct CloseKernelHandle { void operator()(HANDLE h) const { sys().CloseHandle(h); } };
struct CloseFind { void operator()(HANDLE h) const { ::FindClose(h); } };
struct FreeNetApiBuffer { void operator()(void* b) const { sys().NetApiBufferFree(b); } };
struct CloseNetEnum { void operator()(HANDLE h) const { sys().WNetCloseEnum(h); } };
struct FreeModule { void operator()(HMODULE m) const { sys().FreeLibrary(m); } };
struct CloseRegKey { void operator()(HKEY k) const { sys().RegCloseKey(k); } };
struct CloseLsaHandle { void operator()(LSA_HANDLE h) const { sys().LsaClose(h); } };
struct FreeLsaMemory { void operator()(PVOID b) const { sys().LsaFreeMemory(b); } };
struct FreeAddressList { void operator()(PADDRINFOW list) const { sys().FreeAddrInfoW(list); } };
struct FreeGlobal { void operator()(HGLOBAL memory) const { sys().GlobalFree(memory); } };
struct FreeBstr { void operator()(BSTR s) const { platform::Automation().freeString(s); } };

using UniqueMenu = UniqueHandle<NullTraits<HMENU, CloseMenu>>;
using UniqueImageList = UniqueHandle<NullTraits<HIMAGELIST, CloseImageList>>;
using UniqueBitmap = UniqueHandle<NullTraits<HBITMAP, CloseGdiObject>>;
using UniqueFont = UniqueHandle<NullTraits<HFONT, CloseGdiObject>>;
// A device context made by CreateCompatibleDC or CreateDC; one of a window's is a ClientDC.
using UniqueMemoryDC = UniqueHandle<NullTraits<HDC, CloseMemoryDC>>;
using UniqueServiceHandle = UniqueHandle<NullTraits<SC_HANDLE, CloseServiceHandleFn>>;
// A kernel object closed with CloseHandle: a process, thread, token, file or snapshot.
using UniqueKernelHandle = UniqueHandle<HandleTraits<CloseKernelHandle>>;
// A search of FindFirstFile, ended with FindClose.
using UniqueFind = UniqueHandle<HandleTraits<CloseFind>>;
using UniqueNetEnum = UniqueHandle<NullTraits<HANDLE, CloseNetEnum>>;
using UniqueLibrary = UniqueHandle<NullTraits<HMODULE, FreeModule>>;
// A registry key this program opened or connected to; never one of the predefined roots.
using UniqueRegKey = UniqueHandle<NullTraits<HKEY, CloseRegKey>>;
// A handle of the local security authority (LsaOpenPolicy), and memory it gave (LsaFreeMemory).
using UniqueLsaHandle = UniqueHandle<NullTraits<LSA_HANDLE, CloseLsaHandle>>;
using UniqueLsaMemory = UniqueHandle<NullTraits<PVOID, FreeLsaMemory>>;
// The addresses GetAddrInfoW gave, freed with FreeAddrInfoW.
using UniqueAddressList = UniqueHandle<NullTraits<PADDRINFOW, FreeAddressList>>;
using UniqueSocket = UniqueHandle<SocketTraits>;
// Global memory (GlobalAlloc), freed with GlobalFree unless released to the one that takes it.
using UniqueGlobal = UniqueHandle<NullTraits<HGLOBAL, FreeGlobal>>;
// A string of the automation library (SysAllocString), freed with SysFreeString.
using UniqueBstr = UniqueHandle<NullTraits<BSTR, FreeBstr>>;

// A VARIANT, initialised when made (VariantInit) and cleared when it goes (VariantClear).
class UniqueVariant {
public:
    UniqueVariant() { platform::Automation().variantInit(&m_varValue); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    ~UniqueVariant() { platform::Automation().variantClear(&m_varValue); }
    VARIANT* get() { return &m_varValue; }

private:
    VARIANT m_varValue;
};

// The service control manager and one of its services, opened for one operation. Whatever is
// open when it goes, or on Close(), is closed, the manager's handle first.
struct ServiceHandles {
    ServiceHandles() = default;
    ServiceHandles(const ServiceHandles&) = delete;
    ServiceHandles& operator=(const ServiceHandles&) = delete;
    ~ServiceHandles() { Close(); }
    void Close() {
        manager.reset();
        service.reset();
    }
    UniqueServiceHandle manager;
    UniqueServiceHandle service;
};

// The device context of a window's client area, or of the screen for no window, for a scope:
// GetDC, and ReleaseDC when it goes.
class ClientDC {
public:
    explicit ClientDC(HWND hwnd) : m_hWnd(hwnd), m_hDC(::GetDC(hwnd)) {}
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    ~ClientDC() {
        if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    }
    HDC get() const { return m_hDC; }
    explicit operator bool() const { return m_hDC != nullptr; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// A window's paint, for the scope of its WM_PAINT: BeginPaint, and EndPaint when it goes.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) : m_hWnd(hwnd), m_hDC(::BeginPaint(hwnd, &m_ps)) {}
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    ~PaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    HDC get() const { return m_hDC; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
    HDC m_hDC;
};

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
