// Our own share-management dialog, standing in where the system has no "ntlanman.dll" with
// "ShareManage": same two arguments, modal, works through the network management seam.
#pragma once
#include "seam/win32.h"

namespace shares {

// The entry point's shape: owner window and wide machine name.
using ShareManageProc = void(WINAPI*)(HWND owner, LPCWSTR machine);

void WINAPI OwnShareManage(HWND owner, LPCWSTR machine);

// Makes our dialog answer for the system's library where it is missing (at start-up).
void RegisterOwnShareManage();

}  // namespace shares
