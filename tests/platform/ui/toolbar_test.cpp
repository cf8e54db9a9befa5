/*
 * Builds a toolbar of four buttons over an image list and checks clicks, values and lookups. The
 * fixture's handler writes each ButtonClick down as "key=value", so a test can compare the whole
 * run of clicks at once. Buttons are reached by key or by an index that starts at 1.
 */
#include "platform/ui/toolbar.h"

#include "platform/core/runtime_error.h"
#include "platform/ui/image_list.h"

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest() {
        // Image indexes start at 1 too, so "disconnected" is image 3 and "connected" image 4.
        for (const char* key : {"", "", "disconnected", "connected"})
            images.Add(QIcon(), key);
        toolbar.setImageList(&images);
        // The separator takes index 1 like any button, which makes "nowa" 2, "pauza" 3 and
        // "connection" 4.
        toolbar.AddButton({}, ui::ButtonStyle::Separator);
        toolbar.AddButton("nowa", ui::ButtonStyle::Default, 1, "Nowa seria");
        toolbar.AddButton("pauza", ui::ButtonStyle::Check, 2, "Pauza - praca automatyczna");
        toolbar.AddButton("connection", ui::ButtonStyle::Default, images.Index("disconnected"),
                          "Connection State");
        // The value is read while the signal is being handled, which shows whether it changed
        // before the click was raised.
        QObject::connect(&toolbar, &ui::Toolbar::ButtonClick, [this](ui::ToolbarButton* button) {
            clicked << QStringLiteral("%1=%2").arg(button->Key()).arg(button->Value());
        });
    }

    // Clicks a button as the user would.
    void click(int index) { toolbar.actions().at(index - 1)->trigger(); }

    QWidget window;
    ui::ImageList images;
    ui::Toolbar toolbar{&window};
    QStringList clicked;
};

TEST_F(ToolbarTest, ACheckButtonTogglesItsValueBeforeTheClickAndCodeRaisesNoClick) {
    click(3);
    click(3);
    toolbar.Buttons("pauza")->setValue(1);
    click(2);
    click(1);
    // Two clicks turn "pauza" on and off; setValue() and the click on the separator add nothing,
    // and "nowa" keeps 0 as it is no check button.
    EXPECT_EQ(clicked, QStringList({"pauza=1", "pauza=0", "nowa=0"}));
    EXPECT_EQ(toolbar.Buttons(3)->Value(), 1);
}

TEST_F(ToolbarTest, ADisabledButtonRaisesNothing) {
    toolbar.Buttons("pauza")->setEnabled(false);
    click(3);
    EXPECT_TRUE(clicked.isEmpty());
}

TEST_F(ToolbarTest, ImagesAreTakenByIndexOrByKeyAndUnknownKeysFail) {
    toolbar.Buttons("connection")->setImage(QStringLiteral("connected"));
    EXPECT_EQ(toolbar.Buttons("connection")->Image(), 4);
    EXPECT_EQ(toolbar.Buttons(4)->ToolTipText(), "Connection State");
    EXPECT_EQ(toolbar.Buttons(1)->Style(), ui::ButtonStyle::Separator);
    // Caught by hand because the error's number is checked, not just its type.
    try {
        toolbar.Buttons("Nowa");
        FAIL() << "keys compare with their letter case";
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), ui::kElementNotFound);
    }
    // Four buttons exist, so index 5 is one past the end.
    EXPECT_THROW(toolbar.Buttons(5), rt::RuntimeError);
    EXPECT_THROW(toolbar.Buttons(1)->setImage(QStringLiteral("nothing")), rt::RuntimeError);
}

} // namespace
