#pragma once
// Hidden notification windows: registered messages, posted messages and replaceable window
// procedures, delivered through the Qt event loop in the order they were posted.
#include "platform/core/win32_types.h"

namespace win32 {

struct HWND__;
using HWND = HWND__*;
using HINSTANCE = void*;
using HMENU = void*;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr int GWL_WNDPROC = -4;
inline constexpr UINT WM_USER = 0x0400;

// The same name gives the same number for the whole process; numbers start at 0xC000.
// An empty or null name gives 0.
UINT RegisterWindowMessageA(const char* name);

// Creates a hidden window of a known class ("STATIC" is the one the layers use); other classes
// fail with 0 and the last error 1407 (class does not exist).
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);

// GWL_WNDPROC replaces the window procedure and gives the previous one; other indexes fail
// with 0 and the last error 87.
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR newValue);
LONG_PTR GetWindowLongA(HWND window, int index);

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues the message for the window; safe from any thread. Delivered when the window's thread
// dispatches events. A message for a window destroyed before delivery is dropped.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

} // namespace win32
