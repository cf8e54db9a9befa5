/*
 * Polishes the widget before rendering it; the result is the save's.
 */
#include "tests/support/grab_window.h"

#include <QPixmap>
#include <QWidget>

namespace test {

bool grabToPng(QWidget* window, const QString& path) {
    window->ensurePolished();
    return window->grab().save(path, "PNG");
}

} // namespace test
