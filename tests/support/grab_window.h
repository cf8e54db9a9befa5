#pragma once
#include <QString>

class QWidget;

namespace test {

// Renders a window (shown or not) into a PNG file, so what a window draws can be looked at.
bool grabToPng(QWidget* window, const QString& path);

} // namespace test
