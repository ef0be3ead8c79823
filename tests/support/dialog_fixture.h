// The framework tests' dialog: a modeless Unicode dialog made from an empty template in memory,
// to which a test adds the controls it needs; the framework's dialog code under the system's
// dialog manager, without the application or its resources.
#pragma once
#include "framework/dialog.h"

class TestDialog : public fw::Dialog {
public:
    TestDialog() : fw::Dialog(0) {}
    ~TestDialog() override {
        if (Handle()) ::DestroyWindow(Handle());
    }

    // Creates the dialog, shown and active.
    bool Open() {
        struct alignas(4) Template {
            DLGTEMPLATE head;
            WORD menu, windowClass, title;
        } empty{};
        empty.head.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        empty.head.cx = 200;
        empty.head.cy = 120;
        return ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &empty.head, nullptr, &DialogProc,
                                            reinterpret_cast<LPARAM>(this)) != nullptr;
    }

    // A control of a system class, last in the Tab order: a Unicode window, as the dialogs' are.
    HWND Add(const wchar_t* windowClass, DWORD style, int id, const wchar_t* text = L"") const {
        return ::CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 150, 100,
                                 Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                 nullptr);
    }
};
