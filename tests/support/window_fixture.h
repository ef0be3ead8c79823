// The framework tests' fixture: a bare top-level window, made afresh for each test and
// destroyed after it, that a test puts its controls on, opens its dialogs over and sends its
// messages to, without the application. A fault of the framework then fails the tests of that
// part of the framework, not every test at once.
#pragma once
#include "framework/window.h"

#include <gtest/gtest.h>

// Creates `window` as a bare top-level window (hidden, 400 by 300 pixels at 100,100) of a
// class of the tests' own; true when made.
bool CreateBareWindow(fw::Window& window);
// Destroys the window, if it is still there, and processes what its going left queued.
void DestroyBareWindow(fw::Window& window);

// The fixture: `window`, of the test's own window class (a fw::Window with handlers of its
// own, or the plain one), made in SetUp and destroyed in TearDown.
template <class W = fw::Window>
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateBareWindow(window)); }
    void TearDown() override { DestroyBareWindow(window); }

    W window;
};
