#include "controls/message_box.h"

#include <utility>

namespace portlynx {

namespace {

MessageBoxHandler& handler() {
    static MessageBoxHandler current;
    return current;
}

} // namespace

void setMessageBoxHandler(MessageBoxHandler newHandler) {
    handler() = std::move(newHandler);
}

void showMessageBox(int style, const QString& title, const QString& text) {
    // A copy: the box pumps messages, and a handler run meanwhile may replace the seam.
    const MessageBoxHandler current = handler();
    if (current)
        current(style, title, text);
}

} // namespace portlynx
