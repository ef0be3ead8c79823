// The About box: dialog IDD_ABOUTBOX, with no handlers of its own.
#pragma once
#include "framework/dialog.h"
#include "res/resource.h"

class CAboutDlg : public fw::Dialog {
public:
    CAboutDlg() : fw::Dialog(IDD_ABOUTBOX) {}
};
