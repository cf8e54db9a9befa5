/*
 * Takes a message box style number apart into the buttons, icon, default result and escape result
 * a dialog needs.
 */
#include "platform/ui/msgbox_style.h"

#include <algorithm>

namespace ui {

MsgBoxStyle decodeMsgBoxStyle(int style) {
    static const std::vector<int> kButtons[] = {
        {vbOK},        {vbOK, vbCancel},    {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
        {vbYes, vbNo}, {vbRetry, vbCancel},
    };
    static constexpr MsgBoxIcon kIcons[] = {MsgBoxIcon::None, MsgBoxIcon::Critical,
                                            MsgBoxIcon::Question, MsgBoxIcon::Exclamation,
                                            MsgBoxIcon::Information};
    MsgBoxStyle decoded;
    // Style 292 (256 + 32 + 4) gives button set 4 (Yes, No), icon 2 (Question) and default button
    // 1, so No is the default result.
    const int buttonSet = style & 0xF;
    // Sets 6 to 15 fall back to OK alone, so the list is not empty and index 0 below is valid.
    decoded.buttons = buttonSet < 6 ? kButtons[buttonSet] : kButtons[0];
    const int icon = (style >> 4) & 0xF;
    decoded.icon = icon < 5 ? kIcons[icon] : MsgBoxIcon::None;
    // A default button beyond the box's buttons falls back to the first.
    const std::size_t defaultButton = (style >> 8) & 0xF;
    decoded.defaultResult =
        decoded.buttons[defaultButton < decoded.buttons.size() ? defaultButton : 0];
    const bool hasCancel = std::find(decoded.buttons.begin(), decoded.buttons.end(), vbCancel) !=
                           decoded.buttons.end();
    // Yes/No has neither Cancel nor a single button, so it gives 0.
    decoded.escapeResult = hasCancel ? vbCancel : decoded.buttons.size() == 1 ? vbOK : 0;
    return decoded;
}

} // namespace ui
