/*
 * Checks the program-wide mouse pointer against Qt's override cursor, which the whole application
 * shares. The test ends on the default pointer and so leaves no override behind.
 */
#include "platform/ui/mouse_pointer.h"

#include "platform/core/runtime_error.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

Qt::CursorShape shownPointer() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

TEST(MousePointer, TheProgramPointerReplacesTheLastOneAndDefaultRestoresTheNormalOne) {
    ui::setMousePointer(ui::vbHourglass);
    EXPECT_EQ(shownPointer(), Qt::WaitCursor);
    ui::setMousePointer(ui::vbArrowHourglass);
    // Qt stacks override cursors. Setting the same pointer twice and then resetting it once must
    // still leave none, so a new pointer has to replace the old.
    ui::setMousePointer(ui::vbArrowHourglass);
    EXPECT_EQ(shownPointer(), Qt::BusyCursor);
    EXPECT_EQ(ui::MousePointer(), ui::vbArrowHourglass);
    ui::setMousePointer(ui::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_THROW(ui::setMousePointer(5), rt::RuntimeError);
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

} // namespace
