#pragma once
// Key codes and shift states as the program's key handlers compare them: 8 Backspace, 27 ESC,
// 119 F8, "A" 65;
// shift 1, control 2, alt 4; mouse buttons left 1, right 2, middle 4.
#include <Qt>

namespace ui {

inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeyF8 = 119;

// The key code of a key; 0 for a key the program has no code for.
int virtualKeyCode(int qtKey);
int shiftState(Qt::KeyboardModifiers modifiers);

inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

int mouseButton(Qt::MouseButton button);

} // namespace ui
