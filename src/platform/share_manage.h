// Our own share-management dialog, used where the system has no "ntlanman.dll" with
// "ShareManage": same two arguments, modal, works through the network management seam.
#pragma once
#include "platform/win32.h"

namespace platform {

// Handle that stands for the missing system library.
extern const HMODULE kOwnShareLibrary;

// The entry point's shape: owner window and wide machine name.
using ShareManageProc = void(WINAPI*)(HWND owner, LPCWSTR machine);

void WINAPI OwnShareManage(HWND owner, LPCWSTR machine);

}  // namespace platform
