// The Windows headers the program needs, in one place and in a fixed order.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <commctrl.h>
#include <lm.h>
#include <winnetwk.h>
#include <winsvc.h>
#include <shellapi.h>
#include <tlhelp32.h>
#include <commdlg.h>
#include <ntsecapi.h>
