/*
 * Drives whole windows through real focus, key, mouse and close events and compares what their
 * handlers recorded. Sample overrides the lifecycle and key events and appends a word to a log
 * owned by the test, so one string list shows both which events ran and in what order. Windows are
 * either built directly, where the test calls load() itself, or held by a FormRef, which builds
 * and loads one on first touch. Tests that send keys or move the focus activate the window first.
 * PopupSample is a smaller window for menus, mouse presses and outer size.
 */
#include "platform/ui/form.h"

#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form_ref.h"
#include "platform/ui/frame.h"
#include "platform/ui/image_list.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/label.h"
#include "platform/ui/line.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "platform/ui/themed_frame.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"
#include "tests/support/grab_window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A small window written the way the program's windows are: controls created in the design's
// order, handlers connected by name, the lifecycle events overridden.
class Sample : public ui::Form {
public:
    // Building the window writes nothing to the log. Load is logged later, by load() or by the
    // first touch through a FormRef.
    explicit Sample(QStringList* log) : Form(QStringLiteral("Sample")), m_log(log) {
        setCaption(QStringLiteral("Okno probne"));
        setBorderStyle(ui::BorderStyle::FixedSingle);
        setClientSize(8000, 4400);
        setCentered(true);
        setKeyPreview(true);

        mnuplik = addMenu("mnuplik", QStringLiteral("&Plik"));
        mnuzapisz =
            addMenu("mnuzapisz", QStringLiteral("&Zapisz"), mnuplik, QKeySequence("Ctrl+S"));
        mnuseparator1 = addMenu("mnuseparator1", QStringLiteral("-"), mnuplik);
        mnuwyjscie = addMenu("mnuwyjscie", QStringLiteral("&Wyjscie"), mnuplik);
        mnuGestosc = addMenu("mnuGestosc", QStringLiteral("&Gestosc"));
        // A hidden top-level menu is still a control of the window: it keeps its place in
        // controls() and its caption.
        mnuGestosc->setVisible(false);

        ImageList1 = add<ui::ImageList>("ImageList1");
        for (const QColor& colour : {QColor(Qt::darkBlue), QColor(Qt::darkGreen)}) {
            QPixmap picture(16, 16);
            picture.fill(colour);
            ImageList1->Add(picture, colour == Qt::darkBlue ? "disconnected" : "connected");
        }
        Toolbar1 = add<ui::Toolbar>("Toolbar1");
        Toolbar1->setImageList(ImageList1);
        Toolbar1->AddButton({}, ui::ButtonStyle::Separator);
        Toolbar1->AddButton("zapisz", ui::ButtonStyle::Default, 1, "Zapisz serie");
        Toolbar1->AddButton("pauza", ui::ButtonStyle::Check, 2, "Pauza");

        // The numbers in braces are left, top, width and height in twips, 15 to a pixel here, so a
        // left of 120 is 8 pixels.
        ChMax = add<ui::CheckBox>("ChMax", {120, 600, 3300, 270},
                                  QStringLiteral("Akceptuj pomiary nie wieksze niz"));
        txtMax = add<ui::TextBox>("txtMax", {3600, 600, 1005, 270});
        Frame1 =
            add<ui::Frame>("Frame1", {120, 1000, 5000, 3000}, QStringLiteral("Tabela pomiarow:"));
        // Positions given to addIn count from the container, not from the window: 120 + 4760 =
        // 4880 stays inside the frame's width of 5000.
        DataGrid1 = addIn<ui::DataGrid>(Frame1, "DataGrid1", {120, 240, 4760, 2640});
        // Two controls share the name frameSource and differ by index, so a search for either must
        // give the index too.
        frameSource0 = add<ui::ThemedFrame>({"frameSource", 0}, {5300, 1000, 2500, 1300},
                                            QStringLiteral("Brak wyboru"));
        frameSource1 = add<ui::ThemedFrame>({"frameSource", 1}, {5300, 2400, 2500, 1300},
                                            QStringLiteral("Wlasciwosci TCP"));
        Label1 = addIn<ui::Label>(frameSource1, "Label1", {120, 300, 2000, 255},
                                  QStringLiteral("IP/&DNS wagi:"));
        Timer2 = add<ui::Timer>("Timer2");
        Command4 = add<ui::CommandButton>("Command4", {6000, 3800, 1500, 375}, "&Wyjscie");
        // Makes this the button that Esc presses. The Enter test turns this off and makes it the
        // default button instead.
        Command4->setCancel(true);
        Line1 = add<ui::Line>("Line1", {120, 4050, 5000, 30});

        connect(txtMax, &ui::TextBox::Validate, this, &Sample::txtMax_Validate);
    }

    ui::MenuItem *mnuplik, *mnuzapisz, *mnuseparator1, *mnuwyjscie, *mnuGestosc;
    ui::ImageList* ImageList1;
    ui::Toolbar* Toolbar1;
    ui::CheckBox* ChMax;
    ui::TextBox* txtMax;
    ui::Frame* Frame1;
    ui::DataGrid* DataGrid1;
    ui::ThemedFrame *frameSource0, *frameSource1;
    ui::Label* Label1;
    ui::Timer* Timer2;
    ui::CommandButton* Command4;
    ui::Line* Line1;
    // Answer that Form_Unload gives: true refuses the unload and keeps the window open. A test can
    // change it between two attempts.
    bool cancelUnload = false;
    // Runs inside Form_KeyDown, as a command started by a key does.
    std::function<void()> whileKeyDown;

protected:
    void Form_Load() override { *m_log << "Load"; }
    void Form_Activate() override { *m_log << "Activate"; }
    void Form_Deactivate() override { *m_log << "Deactivate"; }
    // The attempt is logged before the answer is given, so refused unloads appear in the log as
    // well. Any Cancel other than 0 is meant as a refusal; this handler uses 1.
    void Form_Unload(int& Cancel) override {
        *m_log << "Unload";
        Cancel = cancelUnload ? 1 : 0;
    }
    // The key is logged before it can be changed, so a swallowed X still shows as 88. Setting
    // KeyCode to 0 keeps the key from the focused control. The hook runs last, when the log entry
    // already exists.
    void Form_KeyDown(int& KeyCode, int Shift) override {
        *m_log << QStringLiteral("KeyDown %1 %2").arg(KeyCode).arg(Shift);
        if (KeyCode == 'X')
            KeyCode = 0;
        if (whileKeyDown)
            whileKeyDown();
    }

private:
    // Text that does not parse as a number keeps the focus in the box: "abc" gives Cancel = 1,
    // "12.5" gives 0. An empty box does not parse either, so it is refused too.
    void txtMax_Validate(int& Cancel) {
        bool number = false;
        txtMax->Text().toDouble(&number);
        *m_log << "Validate";
        Cancel = number ? 0 : 1;
    }

    // Not owned. The list must outlive the window, so the tests declare it before the form.
    QStringList* m_log;
};

// Key and focus tests need a window that is really active, so this waits for activation. A failed
// assertion here leaves only this helper; the calling test is marked as failed but runs on.
void activate(QWidget* window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// controls() follows creation, not nesting: Label1 lies inside frameSource(1) yet comes after both
// frames as an entry of its own.
TEST(Form, ControlsKeepTheirCreationOrderNamesAndDesignCaptions) {
    QStringList log;
    Sample form(&log);
    QStringList names;
    QStringList captions;
    for (const ui::ControlEntry& entry : form.controls()) {
        names << (entry.index >= 0 ? QStringLiteral("%1(%2)").arg(entry.name).arg(entry.index)
                                   : entry.name);
        // Controls without a caption fail the cast and are skipped. Of the 17 names, ImageList1,
        // Toolbar1, txtMax, DataGrid1, Timer2 and Line1 drop out, which leaves 11 captions.
        if (const auto* captioned = dynamic_cast<ui::Captioned*>(entry.object))
            captions << captioned->Caption();
    }
    EXPECT_EQ(names, QStringList({"mnuplik", "mnuzapisz", "mnuseparator1", "mnuwyjscie",
                                  "mnuGestosc", "ImageList1", "Toolbar1", "ChMax", "txtMax",
                                  "Frame1", "DataGrid1", "frameSource(0)", "frameSource(1)",
                                  "Label1", "Timer2", "Command4", "Line1"}));
    EXPECT_EQ(captions,
              QStringList({"&Plik", "&Zapisz", "-", "&Wyjscie", "&Gestosc",
                           "Akceptuj pomiary nie wieksze niz", "Tabela pomiarow:", "Brak wyboru",
                           "Wlasciwosci TCP", "IP/&DNS wagi:", "&Wyjscie"}));
    // Names are found whatever their case. A themed frame is found as a Frame, but a name shared
    // by indexed controls finds nothing when the index is left out.
    EXPECT_EQ(form.find<ui::CheckBox>("chmax"), form.ChMax);
    EXPECT_EQ(form.find<ui::Frame>("frameSource", 1), form.frameSource1);
    EXPECT_EQ(form.find<ui::Frame>("frameSource"), nullptr);
    // The caption keeps its ampersand, as the list above shows, while the drawn text loses it.
    EXPECT_EQ(form.Label1->text(), "IP/DNS wagi:");
    EXPECT_TRUE(form.mnuseparator1->isSeparator());
    EXPECT_EQ(log, QStringList()) << "creating the window does not load it";
}

TEST(Form, LoadRunsOnceOnFirstTouchAndAnUnloadThatIsNotCancelledDiscardsTheWindow) {
    QStringList log;
    // FormRef gets a factory instead of a window because it may need several: one for the first
    // touch and a fresh one after an unload. Asking isLoaded() builds nothing.
    ui::FormRef<Sample> sample([&log] { return std::make_unique<Sample>(&log); });
    EXPECT_FALSE(sample.isLoaded());
    sample->setCaption("Zmieniony");
    sample->ChMax->setValue(1);
    EXPECT_EQ(log, QStringList({"Load"}));

    activate(&sample.get());
    EXPECT_EQ(log, QStringList({"Load", "Activate"}));

    // Refusal must work by both routes, unload() and close(). Each runs Form_Unload once, which
    // with the final accepted attempt makes the three Unload entries checked below.
    sample->cancelUnload = true;
    EXPECT_FALSE(sample.unload());
    EXPECT_TRUE(sample->isVisible());
    sample->close();
    EXPECT_TRUE(sample->isVisible()) << "the close box is an unload too";

    sample->cancelUnload = false;
    EXPECT_TRUE(sample.unload());
    EXPECT_FALSE(sample.isLoaded());
    EXPECT_EQ(log, QStringList({"Load", "Activate", "Unload", "Unload", "Unload"}));

    // The next touch loads a new window with its design values.
    EXPECT_EQ(sample->Caption(), "Okno probne");
    EXPECT_EQ(sample->ChMax->Value(), 0);
    EXPECT_EQ(log.last(), "Load");
}

// Four clicks give five KeyDown entries, because a click with Shift held also sends the Shift key
// itself: 16 first, then F8 as 119, both with shift state 1. X is previewed but swallowed, so of
// the two letters only "a" reaches the box.
TEST(Form, KeyPreviewSeesEachKeyOnceBeforeTheFocusedTextBoxAndCanSwallowIt) {
    QStringList log;
    Sample form(&log);
    form.load();
    activate(&form);
    form.txtMax->setFocus();
    QTest::keyClick(form.txtMax, Qt::Key_F8);
    QTest::keyClick(form.txtMax, Qt::Key_X);
    QTest::keyClick(form.txtMax, Qt::Key_A);
    QTest::keyClick(form.txtMax, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(log, QStringList({"Load", "Activate", "KeyDown 119 0", "KeyDown 88 0", "KeyDown 65 0",
                                "KeyDown 16 1", "KeyDown 119 1"}))
        << log.join(", ").toStdString();
    EXPECT_EQ(form.txtMax->Text(), "a");
}

// A command started by a key may open windows and run an event loop before the key handler
// returns. The preview must still count that press once, even when the release arrives in the
// middle of it.
TEST(Form, AKeyIsPreviewedOnceThoughItsCommandOpensWindowsAndPumpsWhileTheKeyIsLetGo) {
    QStringList log;
    Sample form(&log);
    form.load();
    activate(&form);
    form.txtMax->setFocus();
    std::vector<std::unique_ptr<Sample>> opened;
    bool released = false;
    form.whileKeyDown = [&] {
        // The second press below runs this hook again. By then the flag is set, so it opens
        // nothing and waits for no release.
        if (released)
            return;
        opened.push_back(std::make_unique<Sample>(&log));
        // The timer fires inside waitUntil, while the press is still being handled, so the release
        // is delivered before the press has finished.
        QTimer::singleShot(0, [&] {
            QTest::keyRelease(form.txtMax, Qt::Key_F2);
            released = true;
        });
        EXPECT_TRUE(test::waitUntil([&] { return released; }));
        opened.push_back(std::make_unique<Sample>(&log));
    };
    // The box ignores F2, which travels on to the window through the box's parents.
    QTest::keyPress(form.txtMax, Qt::Key_F2);
    EXPECT_EQ(log.count("KeyDown 113 0"), 1) << log.join(", ").toStdString();
    QTest::keyClick(form.txtMax, Qt::Key_F2);
    EXPECT_EQ(log.count("KeyDown 113 0"), 2) << "the next press is a key of its own";
}

// The grid takes the first press; the second one, made in the same place, starts at the frame.
TEST(Form, APressTheGridTookLeavesTheNextPressOnItsFrameToThePreview) {
    QStringList log;
    Sample form(&log);
    form.load();
    activate(&form);
    QTest::keyPress(form.DataGrid1, Qt::Key_A);
    QTest::keyPress(form.Frame1, Qt::Key_A);
    EXPECT_EQ(log.count("KeyDown 65 0"), 2) << log.join(", ").toStdString();
}

// The log shows that the preview got Esc as 27 although the key went on to press the button. The
// second window is a plain widget, not a Form, and activating it still counts as leaving this one.
TEST(Form, EscPressesTheCancelButtonAfterThePreviewAndAnotherWindowDeactivates) {
    QStringList log;
    Sample form(&log);
    form.load();
    int pressed = 0;
    QObject::connect(form.Command4, &ui::CommandButton::Click, [&] { ++pressed; });
    activate(&form);
    QTest::keyClick(form.txtMax, Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
    QWidget other;
    activate(&other);
    EXPECT_EQ(log, QStringList({"Load", "Activate", "KeyDown 27 0", "Deactivate"}))
        << log.join(", ").toStdString();
}

TEST(Form, AMessageBoxOfTheProgramDoesNotDeactivateTheWindow) {
    QStringList log;
    Sample form(&log);
    form.load();
    activate(&form);
    // The counterpart of the plain window in the previous test: the box takes the activation as
    // well, yet no Deactivate may be logged.
    QMessageBox box(QMessageBox::Information, "Pomiar", "Informacja");
    activate(&box);
    box.hide();
    EXPECT_EQ(log, QStringList({"Load", "Activate"})) << log.join(", ").toStdString();
}

TEST(Form, EnterPressesTheDefaultButtonOnlyWhileItIsEnabled) {
    QStringList log;
    Sample form(&log);
    form.load();
    // The button gives up its Esc role, so the presses counted here can come only from its role as
    // the default button.
    form.Command4->setCancel(false);
    form.Command4->setDefaultButton(true);
    int pressed = 0;
    QObject::connect(form.Command4, &ui::CommandButton::Click, [&] { ++pressed; });
    activate(&form);
    QTest::keyClick(form.txtMax, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    // Return and the keypad's Enter are different keys in Qt. The second is sent to a disabled
    // button, and the count has to stay at 1.
    form.Command4->setEnabled(false);
    QTest::keyClick(form.txtMax, Qt::Key_Enter);
    EXPECT_EQ(pressed, 1);
}

// The count goes from 1 to 2 over two attempts to leave. Putting the focus back after the refusal
// therefore does not run Validate a second time.
TEST(Form, ValidateRunsWhenTheFocusLeavesTheBoxAndCancelKeepsTheFocus) {
    QStringList log;
    Sample form(&log);
    form.load();
    activate(&form);
    form.txtMax->setFocus();
    form.txtMax->setText("abc");
    form.ChMax->setFocus();
    EXPECT_EQ(log.count("Validate"), 1);
    EXPECT_TRUE(form.txtMax->hasFocus());

    form.txtMax->setText("12.5");
    form.ChMax->setFocus();
    EXPECT_EQ(log.count("Validate"), 2);
    EXPECT_TRUE(form.ChMax->hasFocus());
}

TEST(Form, ShortcutsReachMenuItemsAndAClickDoesNotChangeTheTick) {
    QStringList log;
    Sample form(&log);
    form.load();
    int clicks = 0;
    QObject::connect(form.mnuzapisz, &ui::MenuItem::Click, [&] { ++clicks; });
    // The tick is set by the program before the shortcut is used. A checkable action in Qt would
    // flip on a click, but here it has to stay as the program set it.
    form.mnuzapisz->setChecked(true);
    activate(&form);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form.mnuzapisz->Checked());
    form.mnuzapisz->setEnabled(false);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(form.mnuGestosc->Visible());
}

TEST(Form, AModalWindowReturnsOnceTheScriptedAnswerUnloadsIt) {
    ui::ScopedScriptedDialogs dialogs;
    QStringList log;
    ui::FormRef<Sample> sample([&log] { return std::make_unique<Sample>(&log); });
    bool wasVisible = false;
    // The answer is registered before showModal(), which does not return until the window is
    // unloaded. Visibility is noted inside the answer because afterwards there is no window left
    // to ask.
    dialogs->answerModal([&](ui::Form& form) {
        wasVisible = form.isVisible();
        form.unload();
    });
    sample->showModal();
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(sample.isLoaded());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].kind, ui::ScriptedDialogs::Kind::ModalWindow);
    EXPECT_EQ(dialogs->shown()[0].text, "Sample");
}

TEST(Form, ASampleWindowRendersItsControls) {
    QStringList log;
    Sample form(&log);
    QStandardItemModel rows(3, 2);
    rows.setHorizontalHeaderLabels({"Lp", "Masa"});
    for (int row = 0; row < 3; ++row) {
        rows.setItem(row, 0, new QStandardItem(QString::number(row + 1)));
        rows.setItem(row, 1, new QStandardItem(QString::number(12.5 + row)));
    }
    // The second argument matches a header label of the model. The first may differ, as in the
    // column Odczyt, which shows the field Masa.
    form.DataGrid1->AddColumn("Lp", "Lp");
    form.DataGrid1->AddColumn("Odczyt", "Masa");
    form.DataGrid1->setDataSource(&rows);
    form.load();
    activate(&form);
    // 8000 twips are 533.3 pixels. The window takes 533, and 533 * 15 = 7995 is what it reports
    // back.
    EXPECT_EQ(form.ScaleWidth(), 7995) << "whole pixels of the client area";

    test::TempFolder folder;
    // Setting the environment variable puts the picture in a folder of the caller's choice, for
    // looking at it. Otherwise it goes into the temporary folder.
    const QString path = qEnvironmentVariableIsSet("POMIAR_GRAB_FOLDER")
                             ? qEnvironmentVariable("POMIAR_GRAB_FOLDER") + "/sample.png"
                             : folder.filePath("sample.png");
    ASSERT_TRUE(test::grabToPng(&form, path));
    const QImage image(path);
    EXPECT_EQ(image.size(), form.size() * form.devicePixelRatio());
    // Something other than the background was drawn where the check box stands.
    const QRect box = form.ChMax->geometry().translated(form.client()->pos());
    // The background colour is taken just outside the upper right corner of the box. The loop then
    // walks along the middle row and stops at the first pixel that differs.
    const QRgb background = image.pixel(box.right() + 2, box.top() - 2);
    bool drawn = false;
    for (int x = box.left(); x < box.right() && !drawn; ++x)
        drawn = image.pixel(x, box.center().y()) != background;
    EXPECT_TRUE(drawn);
}

// A window with only a hidden popup menu and a label, which records presses on its background.
class PopupSample : public ui::Form {
public:
    PopupSample() : Form(QStringLiteral("PopupSample")) {
        setClientSize(6000, 3000);
        mnu = addMenu("mnu", QStringLiteral("Menu"));
        mnu->setVisible(false);
        mnudrukuj = addMenu("mnudrukuj", QStringLiteral("&Drukuj"), mnu);
        Label1 = add<ui::Label>("Label1", {120, 120, 2000, 300}, QStringLiteral("Tekst"));
    }
    ui::MenuItem* mnu;
    ui::MenuItem* mnudrukuj;
    ui::Label* Label1;
    std::vector<int> presses;

protected:
    // Keeps the button of each press that reaches the window itself, in order, so a press taken by
    // a control leaves no trace here.
    void Form_MouseDown(int Button, int, double, double) override { presses.push_back(Button); }
};

TEST(Form, AMenuBarWithOnlyHiddenMenusIsNotShownAndAPopupOpensTheirItems) {
    PopupSample window;
    window.Show();
    ASSERT_NE(window.findChild<QMenuBar*>(), nullptr);
    EXPECT_TRUE(window.findChild<QMenuBar*>()->isHidden());
    // The full 3000 twips are left for the client area, so the hidden bar takes no height from it.
    EXPECT_EQ(window.ScaleHeight(), 3000);
    // The menu opens as a popup although it is hidden in the bar. The call returns while the menu
    // is still open, so its visibility can be checked on the next line.
    window.PopupMenu(window.mnu);
    EXPECT_TRUE(window.mnu->dropDown()->isVisible());
    window.mnu->dropDown()->hide();
    window.mnu->setVisible(true);
    EXPECT_FALSE(window.findChild<QMenuBar*>()->isHidden());
}

TEST(Form, MouseDownOnTheBackgroundReachesTheWindowAndOnALabelOnlyTheLabel) {
    PopupSample window;
    window.Show();
    QSignalSpy labelPresses(window.Label1, &ui::Label::MouseDown);
    // The label covers about 8 to 141 pixels across and 8 to 28 down, so the point (300, 150) is
    // on bare background. Different buttons tell the two presses apart.
    QTest::mouseClick(window.client(), Qt::RightButton, {}, QPoint(300, 150));
    QTest::mouseClick(window.Label1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window.presses, std::vector<int>({ui::vbRightButton}));
    ASSERT_EQ(labelPresses.size(), 1);
    EXPECT_EQ(labelPresses[0][0].toInt(), ui::vbLeftButton);
}

// The height includes the window's frame, and a value set before the window is first shown must
// still hold afterwards. Changing the height leaves the client width at 6000.
TEST(Form, TheHeightIsTheOuterHeightBeforeAndAfterTheWindowShows) {
    PopupSample window;
    window.setHeight(4500);
    window.Show();
    EXPECT_EQ(window.Height(), 4500);
    window.setHeight(6000);
    EXPECT_EQ(window.Height(), 6000);
    EXPECT_EQ(window.ScaleWidth(), 6000);
}

} // namespace
