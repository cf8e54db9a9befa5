#pragma once
// Message box styles and results by their Win32 numbers. The style's low four bits choose the
// buttons, the next four the icon, the next four the default button (first, second, third).
#include <vector>

namespace ui {

// Styles the program shows: buttons (low four bits) and icons.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbCritical = 16;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;

inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

enum class MsgBoxIcon { None, Critical, Question, Exclamation, Information };

struct MsgBoxStyle {
    // The results of the buttons, left to right.
    std::vector<int> buttons;
    MsgBoxIcon icon = MsgBoxIcon::None;
    // The result of the default button.
    int defaultResult = vbOK;
    // The result ESC and the close box give; 0 when the box offers no way out but its buttons.
    int escapeResult = vbOK;

    bool operator==(const MsgBoxStyle&) const = default;
};

MsgBoxStyle decodeMsgBoxStyle(int style);

} // namespace ui
