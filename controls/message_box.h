#pragma once
// The seam through which the library shows a message box: the host plugs in its toolkit's box
// (tests plug in an observer). Until one is plugged in, no box is shown.
#include <QString>

#include <functional>

namespace portlynx {

inline constexpr int kOkOnly = 0;

using MessageBoxHandler = std::function<void(int style, const QString& title, const QString& text)>;

void setMessageBoxHandler(MessageBoxHandler handler);
void showMessageBox(int style, const QString& title, const QString& text);

} // namespace portlynx
