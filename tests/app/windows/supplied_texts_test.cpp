// The texts of the supplied language files as the started program shows them. Every caption of
// every translated window fits its control: measured in the control's own font against the
// control's width, with the room the control itself takes (a check box's box, a button's margins).
// Every window gives its menu bar, buttons and check boxes, and every menu its items, access
// letters of their own. The report's preview is titled as the report is headed. Under German and
// Polish, the language window, the main window's menu bar, the report's preview and its printer
// box show no English. The windows are every window the program can show: those it translates, so
// a new window is checked as soon as it joins them, and those that keep their built-in texts.
#include "app/core/form_translation.h"
#include "app/core/language.h"
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/ui/captioned.h"
#include "platform/ui/command_button.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/msgbox_style.h"
#include "platform/ui/printer.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/toolbar.h"
#include "tests/support/controls_registration.h"
#include "tests/support/grab_window.h"
#include "tests/support/program_folder_copy.h"
#include "tests/support/source_tree.h"
#include "tests/support/temp_folder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// The room a caption needs in its control; a word-wrapped label may use its whole height.
bool fits(const QWidget& control, const QString& caption, QString* need) {
    const QFontMetrics metrics(control.font());
    const QString text = ui::withoutAccessMarker(caption);
    const QStyle* style = control.style();
    int width = metrics.horizontalAdvance(text);
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        const int inner = control.width() - 2 * label->frameWidth() - 2 * label->margin();
        if (label->wordWrap()) {
            const int height =
                metrics.boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap, text).height();
            *need = QStringLiteral("%1 px high, has %2").arg(height).arg(control.height());
            return height <= control.height() - 2 * label->frameWidth();
        }
        width += control.width() - inner;
    } else if (qobject_cast<const QCheckBox*>(&control) ||
               qobject_cast<const QRadioButton*>(&control)) {
        width += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &control) +
                 style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &control);
    } else if (qobject_cast<const QAbstractButton*>(&control)) {
        width += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control);
    } else if (qobject_cast<const QGroupBox*>(&control)) {
        width += 2 * metrics.averageCharWidth();
    }
    *need = QStringLiteral("%1 px wide, has %2").arg(width).arg(control.width());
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
        const int has = header.sectionSize(header.logicalIndex(visual));
        if (width > has)
            tooNarrow << QStringLiteral("%1 column \"%2\": %3 px wide, has %4")
                             .arg(name, caption)
                             .arg(width)
                             .arg(has);
    }
    return tooNarrow;
}

QString pngPath(const QString& what, const QString& file) {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("texts_%1_%2.png").arg(file, what));
}

// The key a caption's access letter gives as the toolkit reads it ("&&" draws an "&"); 0 for none.
int accessKey(const QString& caption) {
    return QKeySequence::mnemonic(caption)[0].key();
}

// The captions of one set of items that share an access letter.
void findSharedLetters(const QString& where, const QStringList& captions, QStringList* shared) {
    std::map<int, QStringList> byKey;
    for (const QString& caption : captions)
        if (const int key = accessKey(caption); key != 0)
            byKey[key] << caption;
    for (const auto& [key, clashing] : byKey)
        if (clashing.size() > 1)
            *shared << where + ": \"" + clashing.join("\", \"") + "\"";
}

// Each drop-down below these menu items, and the drop-downs below those.
void findSharedLettersInDropDowns(const QString& menu, const QList<QAction*>& items,
                                  QStringList* shared) {
    for (QAction* item : items) {
        if (item->menu() == nullptr)
            continue;
        const QString where = menu + " > " + item->text();
        QStringList captions;
        for (QAction* inner : item->menu()->actions())
            captions << inner->text();
        findSharedLetters(where, captions, shared);
        findSharedLettersInDropDowns(where, item->menu()->actions(), shared);
    }
}

// Every window the program can show: those it translates, then the About window and the traffic
// log, which keep their built-in texts. The cycle editor shows as the cycle window's "New" opens
// it.
TranslatedWindows windowsShownBy(Program& program) {
    program.state.NowyCykl = true;
    TranslatedWindows windows = Module1::TranslatedWindowsOf(program);
    windows.add("frmAbout", [&program]() -> ui::Form& { return program.about.get(); });
    windows.add("DebugForm", [&program]() -> ui::Form& { return program.debugForm.get(); });
    return windows;
}

// The program started from a folder of its own with one of the supplied language files. Without
// a link the start shows the options window: it is cancelled.
struct ProgramInLanguage {
    explicit ProgramInLanguage(const QString& file) {
        test::fillProgramFolder(folder.path());
        QFile::copy(test::sourceFolder() + "/resources/Language/" + file,
                    folder.filePath("Language/" + file));
        QFile(folder.filePath("Language/" + file))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        folder.write("ustawienia.ini",
                     "[ustawienia]\r\n language=" + file.toLatin1() + "\r\nType=0\r\n");
        dialogs->answerModal(
            [](ui::Form& window) { window.find<ui::CommandButton>("Command2")->click(); });
        EXPECT_EQ(Module1::Main(program), std::nullopt);
    }

    // The weighing report as the print command shows it in its preview.
    Raport1* printedReport() {
        Glowna& glowna = program.glowna.get();
        emit glowna.Toolbar1->ButtonClick(glowna.Toolbar1->Buttons("drukuj"));
        Raport1* report = program.raport1.ifLoaded();
        return report != nullptr && report->preview() != nullptr ? report : nullptr;
    }

    test::TempFolder folder;
    ui::ScopedScriptedDialogs dialogs;
    Program program{folder.path()};
};

// A case's name: the language the file is named after.
std::string languageOf(const ::testing::TestParamInfo<const char*>& info) {
    return QString::fromLatin1(info.param).section('.', 0, 0).toStdString();
}

class SuppliedTexts : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::registerBuiltControls()); }

    static QString file() { return QString::fromLatin1(GetParam()); }
};

TEST_P(SuppliedTexts, EveryCaptionOfEveryWindowFitsItsControl) {
    ProgramInLanguage started(file());
    const TranslatedWindows windows = windowsShownBy(started.program);
    QStringList tooNarrow;
    int measured = 0;
    for (const QString& name : windows.names()) {
        ui::Form& window = (*windows.find(name))();
        test::grabToPng(&window, pngPath(name, file()));
        for (const ui::ControlEntry& entry : window.controls()) {
            if (const auto* grid = qobject_cast<const ui::DataGrid*>(entry.object)) {
                measured += grid->ColumnCount();
                tooNarrow << headersTooNarrow(name + "." + entry.name, *grid);
                continue;
            }
            const auto* control = qobject_cast<const QWidget*>(entry.object);
            const auto* captioned = dynamic_cast<const ui::Captioned*>(entry.object);
            if (control == nullptr || captioned == nullptr || captioned->Caption().isEmpty())
                continue;
            ++measured;
            QString need;
            if (!fits(*control, captioned->Caption(), &need))
                tooNarrow << name + "." + entry.name + " \"" + captioned->Caption() + "\": " + need;
        }
    }
    EXPECT_GT(measured, 20);
    EXPECT_TRUE(tooNarrow.isEmpty()) << tooNarrow.join("\n").toStdString();
}

// Alt and a letter reach the window's menu bar, buttons and check boxes alike; a drop-down's
// letters are its own.
TEST_P(SuppliedTexts, EveryWindowAndMenuGivesEachOfItsItemsALetterOfItsOwn) {
    ProgramInLanguage started(file());
    const TranslatedWindows windows = windowsShownBy(started.program);
    QStringList shared;
    int menuBars = 0;
    int buttons = 0;
    for (const QString& name : windows.names()) {
        const ui::Form& window = (*windows.find(name))();
        QStringList captions;
        for (const ui::ControlEntry& entry : window.controls())
            if (const auto* button = qobject_cast<const QAbstractButton*>(entry.object)) {
                captions << button->text();
                ++buttons;
            }
        const auto* bar = window.findChild<QMenuBar*>();
        if (bar != nullptr) {
            ++menuBars;
            for (QAction* item : bar->actions())
                captions << item->text();
            findSharedLettersInDropDowns(name, bar->actions(), &shared);
            for (QAction* item : bar->actions())
                if (QMenu* dropDown = item->menu(); dropDown != nullptr && item->isVisible()) {
                    dropDown->adjustSize();
                    test::grabToPng(dropDown,
                                    pngPath(name + "_" + item->text().remove('&'), file()));
                }
        }
        findSharedLetters(name, captions, &shared);
    }
    EXPECT_GE(menuBars, 2);
    EXPECT_GT(buttons, 20);
    EXPECT_TRUE(shared.isEmpty()) << shared.join("\n").toStdString();
}

TEST_P(SuppliedTexts, TheReportsPreviewIsTitledAsTheReportIsHeaded) {
    ProgramInLanguage started(file());
    Raport1* report = started.printedReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->preview()->windowTitle().toStdString(),
              report->Sections(1).Controls(QStringLiteral("Label11")).caption.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Files, SuppliedTexts,
                         ::testing::Values("Deutsch.lag", "English.lag", "Polski.lag"), languageOf);

// The texts a person reads on the language window, on the main window's menu bar, on the report's
// preview and in the box that says there is no printer, each under a name that is the same in every
// language.
std::map<QString, QString> textsShownIn(const QString& file) {
    ProgramInLanguage started(file);
    std::map<QString, QString> texts;
    frmLanguage& language = started.program.language.get();
    test::grabToPng(&language, pngPath("frmLanguage", file));
    texts["frmLanguage"] = language.Caption();
    for (const ui::ControlEntry& entry : language.controls())
        if (const auto* captioned = dynamic_cast<const ui::Captioned*>(entry.object))
            texts["frmLanguage." + entry.name] = captioned->Caption();

    const QList<QAction*> menus = started.program.glowna.get().findChild<QMenuBar*>()->actions();
    for (int i = 0; i < menus.size(); ++i)
        texts[QStringLiteral("Glowna menu %1").arg(i)] = menus[i]->text();

    Raport1* report = started.printedReport();
    EXPECT_NE(report, nullptr);
    if (report == nullptr)
        return texts;
    report::ReportPreview& preview = *report->preview();
    test::grabToPng(&preview, pngPath("preview", file));
    texts["preview"] = preview.windowTitle();
    const QList<QAction*> tools = preview.findChild<QToolBar*>()->actions();
    for (int i = 0; i < tools.size(); ++i)
        texts[QStringLiteral("preview tool %1").arg(i)] = tools[i]->text();

    ui::ScopedPdfPrinters noPrinter(std::nullopt);
    started.dialogs->answerMessageBox(ui::vbOK);
    preview.print();
    const auto boxes = started.dialogs->shown(ui::ScriptedDialogs::Kind::MessageBox);
    EXPECT_FALSE(boxes.empty());
    if (!boxes.empty()) {
        texts["printer box"] = boxes.back().text;
        texts["printer box title"] = boxes.back().title;
    }
    return texts;
}

// A text in no language: digits and signs only.
bool hasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

class SuppliedTextsNotEnglish : public SuppliedTexts {};

TEST_P(SuppliedTextsNotEnglish, TheLanguageWindowTheMenuBarAndTheReportPreviewShowNoEnglish) {
    // What English shows, and the language window's own design, which is English but for
    // "Anuluj"; German writes "OK" as English does.
    const auto english = textsShownIn(QStringLiteral("English.lag"));
    QStringList englishTexts{"language", "Select language", "Current lang:", "&Ok"};
    for (const auto& [name, text] : english)
        englishTexts << text;
    auto plain = [](const QString& text) { return ui::withoutAccessMarker(text).toCaseFolded(); };
    std::set<QString> englishWords;
    std::transform(englishTexts.begin(), englishTexts.end(),
                   std::inserter(englishWords, englishWords.end()), plain);
    if (file() == u"Deutsch.lag")
        englishWords.erase(QStringLiteral("ok"));

    const auto shown = textsShownIn(file());
    EXPECT_EQ(shown.size(), english.size());
    EXPECT_GT(shown.size(), 10u);
    QStringList inEnglish;
    for (const auto& [name, text] : shown)
        if (hasLetter(text) && englishWords.count(plain(text)) != 0)
            inEnglish << name + ": \"" + text + "\"";
    EXPECT_TRUE(inEnglish.isEmpty()) << inEnglish.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, SuppliedTextsNotEnglish,
                         ::testing::Values("Deutsch.lag", "Polski.lag"), languageOf);

} // namespace
