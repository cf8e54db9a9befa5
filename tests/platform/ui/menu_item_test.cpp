/*
 * Draws a menu made of the program's items and a plain Qt menu with the same entries, and requires
 * identical pictures.
 */
#include "platform/ui/menu_item.h"

#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// The menus are never opened, so style and size have to be settled before the picture is taken.
QImage shown(QMenu& menu) {
    menu.ensurePolished();
    menu.adjustSize();
    return menu.grab().toImage();
}

TEST(MenuItem, ASeparatorCaptionShowsTheBareLineAndKeepsItsCaption) {
    QMenu ours;
    // The menu does not own these actions. Declared after it, they are destroyed first and take
    // themselves out of it.
    ui::MenuItem open, separator, exit;
    open.setCaption("&Otworz");
    separator.setCaption("-");
    exit.setCaption("&Wyjscie");
    ours.addActions({&open, &separator, &exit});

    QMenu plain;
    plain.addAction("&Otworz");
    plain.addSeparator();
    plain.addAction("&Wyjscie");

    EXPECT_EQ(separator.Caption(), "-");
    EXPECT_TRUE(separator.isSeparator());
    EXPECT_EQ(shown(ours), shown(plain));
}

} // namespace
