// Every caption of every translated window fits its control in each supplied language: measured
// in the control's own font against the control's width, with the room the control itself takes
// (a check box's box, a button's margins). The windows are those the program translates, so a new
// window is measured as soon as it joins them.
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/ui/captioned.h"
#include "platform/ui/command_button.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/controls_registration.h"
#include "tests/support/grab_window.h"
#include "tests/support/program_folder_copy.h"
#include "tests/support/temp_folder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// The room a caption needs in its control; a word-wrapped label may use its whole height.
bool fits(const QWidget& control, const QString& caption, QString* need) {
    const QFontMetrics metrics(control.font());
    // An access marker takes no room on screen, so the text is measured without it.
    const QString text = ui::withoutAccessMarker(caption);
    const QStyle* style = control.style();
    int width = metrics.horizontalAdvance(text);
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // Frame and margin take room on both sides: a 100 px label with a frame of 1 and a margin
        // of 2 leaves 94 px for text.
        const int inner = control.width() - 2 * label->frameWidth() - 2 * label->margin();
        if (label->wordWrap()) {
            // The width alone makes the text wrap; 10000 is only a height generous enough not to
            // matter.
            const int height =
                metrics.boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap, text).height();
            *need = QStringLiteral("%1 px high, has %2").arg(height).arg(control.height());
            // A wrapped label is decided here by height, so the width comparison at the end never
            // sees it.
            return height <= control.height() - 2 * label->frameWidth();
        }
        // Adds the frame and margins back, since the final comparison is against the control's
        // full width.
        width += control.width() - inner;
    } else if (qobject_cast<const QCheckBox*>(&control) ||
               qobject_cast<const QRadioButton*>(&control)) {
        // Both classes derive from QAbstractButton, so they must be tested before it; otherwise
        // they would be given a button's margins instead of the indicator and its spacing.
        width += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &control) +
                 style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &control);
    } else if (qobject_cast<const QAbstractButton*>(&control)) {
        width += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control);
    } else if (qobject_cast<const QGroupBox*>(&control)) {
        width += 2 * metrics.averageCharWidth();
    }
    *need = QStringLiteral("%1 px wide, has %2").arg(width).arg(control.width());
    // The need text is filled in whether or not the caption fits; an exact fit passes.
    return width <= control.width();
}

// The grid's column captions that do not fit their columns' widths.
QStringList headersTooNarrow(const QString& name, const ui::DataGrid& grid) {
    QStringList tooNarrow;
    const QHeaderView& header = *grid.horizontalHeader();
    const QFontMetrics metrics(header.font());
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int visual = 0; visual < grid.ColumnCount(); ++visual) {
        const QString caption = grid.Column(visual).caption;
        const int width = metrics.horizontalAdvance(caption) + margins;
        // The loop counts columns in the order shown, while sectionSize takes a logical index.
        // Without the mapping, a moved column would be compared with another column's width.
        const int has = header.sectionSize(header.logicalIndex(visual));
        if (width > has)
            tooNarrow << QStringLiteral("%1 column \"%2\": %3 px wide, has %4")
                             .arg(name, caption)
                             .arg(width)
                             .arg(has);
    }
    return tooNarrow;
}

class SuppliedTextsFit : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::registerBuiltControls()); }

    // The members below are built before this body runs, so the program receives the folder's path
    // first and the files follow. Main is called only in the test body, when they are in place.
    SuppliedTextsFit() {
        const QString file = QString::fromLatin1(GetParam());
        test::fillProgramFolder(folder.path());
        // QFile::copy creates no folders, so the Language folder has to exist by now.
        QFile::copy(qEnvironmentVariable("POMIAR_SOURCE_DIR") + "/resources/Language/" + file,
                    folder.filePath("Language/" + file));
        // The copy takes over the source file's permissions; a read-only source would otherwise
        // leave a read-only copy.
        QFile(folder.filePath("Language/" + file))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        folder.write("ustawienia.ini",
                     "[ustawienia]\r\n language=" + file.toLatin1() + "\r\nType=0\r\n");
    }

    // Members are destroyed in reverse order, so the program goes while its folder and the
    // scripted dialogs still exist.
    test::TempFolder folder;
    ui::ScopedScriptedDialogs dialogs;
    Program program{folder.path()};
};

TEST_P(SuppliedTextsFit, EveryCaptionOfEveryTranslatedWindowFitsItsControl) {
    // Without a link the start shows the options window: it is cancelled.
    dialogs->answerModal(
        [](ui::Form& window) { window.find<ui::CommandButton>("Command2")->click(); });
    // The answer is set up before this call because the options window opens inside it.
    ASSERT_EQ(Module1::Main(program), std::nullopt);
    const TranslatedWindows windows = Module1::TranslatedWindowsOf(program);
    QStringList tooNarrow;
    int measured = 0;
    for (const QString& name : windows.names()) {
        ui::Form& window = (*windows.find(name))();
        test::grabToPng(
            &window,
            QDir(QDir::tempPath())
                .filePath(
                    QStringLiteral("texts_%1_%2.png").arg(QString::fromLatin1(GetParam()), name)));
        for (const ui::ControlEntry& entry : window.controls()) {
            // A grid holds one caption per column, so it is measured through its header and adds
            // its column count.
            if (const auto* grid = qobject_cast<const ui::DataGrid*>(entry.object)) {
                measured += grid->ColumnCount();
                tooNarrow << headersTooNarrow(name + "." + entry.name, *grid);
                continue;
            }
            const auto* control = qobject_cast<const QWidget*>(entry.object);
            const auto* captioned = dynamic_cast<const ui::Captioned*>(entry.object);
            // Entries that are no widget, have no caption or have an empty one are not counted.
            if (control == nullptr || captioned == nullptr || captioned->Caption().isEmpty())
                continue;
            ++measured;
            QString need;
            // Misfits are collected rather than asserted one by one, so a single run lists them
            // all.
            if (!fits(*control, captioned->Caption(), &need))
                tooNarrow << name + "." + entry.name + " \"" + captioned->Caption() + "\": " + need;
        }
    }
    // Guards against an empty pass: with nothing measured, the list of misfits would be empty too.
    EXPECT_GT(measured, 20);
    EXPECT_TRUE(tooNarrow.isEmpty()) << tooNarrow.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, SuppliedTextsFit, ::testing::Values("Deutsch.lag", "English.lag", "Polski.lag"),
    [](const auto& info) {
        // Test names may not contain a dot, so "Deutsch.lag" becomes "Deutsch".
        return QString::fromLatin1(info.param).section('.', 0, 0).toStdString();
    });

} // namespace
