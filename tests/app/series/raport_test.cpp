// The calibration-report window: its layout, the stored report at load, the text appended and
// cleaned, scrolling, storing with the series, saving as a text file and printing.
#include "app/series/raport.h"

#include "platform/core/ansi_text.h"
#include "platform/core/clock.h"
#include "platform/db/recordset.h"
#include "platform/shell/shell.h"
#include "platform/ui/command_button.h"
#include "platform/ui/flat_button.h"
#include "platform/ui/form_ref.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/printer.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/twips.h"
#include "tests/app/series/chart_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/grab_window.h"
#include "tests/support/pdf_file.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Opens the window on a chart fixture with a fixed clock and a shell that records what it is asked
// to start. The clock and the shell are global, so the destructor puts both back.
class RaportTest : public ::testing::Test {
protected:
    RaportTest() {
        rt::setWallClockForTests([] { return QDateTime(QDate(2024, 1, 5), QTime(14, 3, 59)); });
        // setBackend takes ownership of the recording shell and hands back the previous one;
        // shellLog stays usable as long as the recorder is installed.
        m_previousShell = shell::setBackend(std::unique_ptr<shell::Backend>(shellLog));
    }
    ~RaportTest() override {
        // The window goes first, while the state, clock and shell it may use are still in place.
        window.unload();
        shell::setBackend(std::move(m_previousShell));
        rt::setWallClockForTests({});
    }

    Raport& open() { return window.get(); }
    // Gives nullopt for a table without rows, which differs from a stored empty text.
    std::optional<QString> storedReport() const {
        db::Recordset table;
        table.Open("raport", fixture.connection());
        if (table.RecordCount() == 0)
            return std::nullopt;
        return table.Fields("Raport").toString();
    }
    // Saves the report as the file; the dialog answers with it.
    void saveAs(const QString& path) {
        // The answer is queued before the click, since the dialog takes it while cmdSaveAs_Click
        // runs.
        fixture.dialogs->answerFileDialog(path);
        window->cmdSaveAs_Click();
    }

    test::ChartFixture fixture;
    shell::RecordingShell* shellLog = new shell::RecordingShell;
    // The window is created by get() when none is loaded, so a test can prepare the store before
    // open() and load a second window after unload().
    ui::FormRef<Raport> window{[this] {
        return std::make_unique<Raport>(fixture.state, fixture.data, fixture.host);
    }};

private:
    std::unique_ptr<shell::Backend> m_previousShell;
};

TEST_F(RaportTest, ControlsHaveTheirDesignPlacesAndCaptions) {
    Raport& raport = open();
    // Places are in twips. Each edge and each size is converted by itself, as converting a sum
    // could round to another pixel.
    struct Place {
        QWidget* control;
        ui::TwipsRect place;
        QString caption;
    };
    const Place places[] = {
        {raport.Picture1, {30, 30, 6795, 3945}, ""},
        {raport.VScroll1, {6480, 0, 255, 3885}, ""},
        {raport.cmdSaveAs, {120, 4080, 1665, 375}, "Zapisz jako..."},
        {raport.Command1, {1860, 4080, 1665, 375}, "&Zapisz raport"},
        {raport.Command3, {3615, 4080, 1530, 375}, "&Drukuj raport"},
        {raport.Command2, {5235, 4080, 1530, 375}, "&Wyjscie"},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.control->geometry(),
                  QRect(ui::twipsToPixels(p.place.left), ui::twipsToPixels(p.place.top),
                        ui::twipsToPixels(p.place.width), ui::twipsToPixels(p.place.height)))
            << p.control->objectName().toStdString();
        if (auto* button = qobject_cast<ui::CommandButton*>(p.control)) {
            EXPECT_EQ(button->Caption(), p.caption);
        }
    }
    EXPECT_EQ(raport.Caption(), "Raport");
    EXPECT_EQ(raport.ScaleWidth(), 6840);
    EXPECT_EQ(raport.ScaleHeight(), 4605);
    EXPECT_EQ(raport.lblRaport->parentWidget(), raport.Picture1);
    EXPECT_EQ(raport.lblRaport->width(), ui::twipsToPixels(6465));
    EXPECT_EQ(raport.lblRaport->font().family(), "Courier New");
    EXPECT_EQ(raport.lblRaport->font().pointSizeF(), 9.75);
    EXPECT_TRUE(raport.cmdSaveAs->isFlat());
    // The flag follows the window: set while it is loaded, cleared by unload().
    EXPECT_TRUE(fixture.state.RaportOtwarty);
    EXPECT_TRUE(raport.Command1->isEnabled());
    window.unload();
    EXPECT_FALSE(fixture.state.RaportOtwarty);
}

TEST_F(RaportTest, AStoredReportShowsWithItsStoreButtonDisabledAndTextIsStillAppended) {
    fixture.storeReport("Raport 1\r\n");
    Raport& raport = open();
    EXPECT_EQ(raport.lblRaport->Caption(), "Raport 1\r\n");
    // A report that came from the store needs no storing, so the button starts disabled; text can
    // still arrive, and a line of D becomes the date.
    EXPECT_FALSE(raport.Command1->isEnabled());
    raport.AppendToReport("D\r\n");
    EXPECT_EQ(raport.lblRaport->Caption(), "Raport 1\r\n05-01-2024\r\n");
}

TEST_F(RaportTest, AppendedFramesAreCleanedAsTheyArrive) {
    Raport& raport = open();
    // A line of D turns into the date and C after the escape character into the time, while an
    // escape before other text is dropped. The literal is split before C because C is a
    // hexadecimal digit and would be read as part of the escape sequence.
    for (const char* frame : {"KALIBRACJA\r\n", "D\r\n", "\x1b" "C\r\n", "\x1bWAGA 1\r\n"})
        raport.AppendToReport(frame);
    EXPECT_EQ(raport.lblRaport->Caption(), "KALIBRACJA\r\n05-01-2024\r\n 14:03:59\r\nWAGA 1\r\n");
}

TEST_F(RaportTest, StoringWithoutWeighingsShowsMessageThirtyAndKeepsTheButton) {
    Raport& raport = open();
    raport.AppendToReport("Raport\r\n");
    fixture.dialogs->answerMessageBox(ui::vbOK);
    raport.Command1->click();
    ASSERT_EQ(fixture.dialogs->shown().size(), 1u);
    EXPECT_EQ(fixture.dialogs->shown().front().text,
              "Raport z kalibracji mozna zapisac po serii pomiarow!");
    EXPECT_EQ(fixture.dialogs->shown().front().style, ui::vbOKOnly);
    EXPECT_EQ(fixture.dialogs->shown().front().title, fixture.state.Komunikaty[45]);
    // Nothing was stored, so the button stays enabled for a try after the weighings.
    EXPECT_TRUE(raport.Command1->isEnabled());
    EXPECT_EQ(storedReport(), std::nullopt);
}

TEST_F(RaportTest, StoringPutsTheReportInTableRaportAndUnderAnOpenChart) {
    fixture.addWeighings(2);
    fixture.storeReport("stary\r\n");
    Raport& raport = open();
    // Loading the stored text disabled the button, and click() does nothing on a disabled one.
    raport.Command1->setEnabled(true);
    raport.lblRaport->setCaption("nowy\r\n");
    // With this flag set, storing also makes one call to the host.
    fixture.state.WykresOtwarty = true;
    raport.Command1->click();
    EXPECT_EQ(storedReport(), "nowy\r\n");
    EXPECT_FALSE(raport.Command1->isEnabled());
    EXPECT_EQ(fixture.host.calls, QStringList({"RaportDoWykresu"}));

    // An empty report does nothing.
    raport.lblRaport->setCaption("");
    raport.Command1->setEnabled(true);
    raport.Command1->click();
    // Still the earlier text: an empty caption neither overwrites nor deletes the stored row.
    EXPECT_EQ(storedReport(), "nowy\r\n");
}

TEST_F(RaportTest, ADatabaseWithoutTheTableShowsWhyAndTheWindowGoesOn) {
    fixture.data.Adodc1.setConnectionString(
        fixture.connection().replace("dane.mdb", "brak.ser"));
    // Queued before open(), because the message comes up while the window loads.
    fixture.dialogs->answerMessageBox(ui::vbOK);
    Raport& raport = open();
    EXPECT_EQ(fixture.dialogs->shown().size(), 1u);
    EXPECT_TRUE(raport.isLoaded());
    EXPECT_TRUE(fixture.state.RaportOtwarty);
}

TEST_F(RaportTest, SaveAsWritesTheBytesOverALongerFileAndOpensItInTheViewer) {
    Raport& raport = open();
    raport.AppendToReport(QString::fromUtf8("Wynik: 21°C łódź\r\n"));
    const QString path = fixture.program.path("raport.txt");
    // The old file is 500 bytes, longer than the report, so x bytes left at the end would show
    // that it was not truncated.
    fixture.program.write("raport.txt", QByteArray(500, 'x'));
    saveAs(path);
    // The file holds ANSI bytes and not UTF-8, so the degree sign and the Polish letters put the
    // conversion to the test.
    EXPECT_EQ(fixture.program.read("raport.txt"),
              ansi::fromUnicode(QString::fromUtf8("Wynik: 21°C łódź\r\n")));
    ASSERT_EQ(shellLog->started().size(), 1u);
    EXPECT_EQ(shellLog->started().front().arguments.last(), path);

    const ui::ScriptedDialogs::Shown& dialog = fixture.dialogs->shown().back();
    EXPECT_EQ(dialog.file.filter, "Text file (*.txt)|*.txt");
    EXPECT_EQ(dialog.file.flags, 2054);
    EXPECT_EQ(dialog.file.initDir, fixture.state.ProgramFolder);
    EXPECT_EQ(dialog.file.title, "Zapisz jako");
    EXPECT_EQ(dialog.file.fileName, "");
}

TEST_F(RaportTest, ACancelledOrFailedSaveWritesNothingAndStartsNoViewer) {
    Raport& raport = open();
    raport.AppendToReport("Raport\r\n");
    fixture.dialogs->answerFileDialog(std::nullopt);
    raport.cmdSaveAs_Click();
    // A folder where the file would go, and a folder that does not exist.
    QDir(fixture.program.path("")).mkpath("folder.txt");
    saveAs(fixture.program.path("folder.txt"));
    saveAs(fixture.program.path("brak/raport.txt"));
    EXPECT_TRUE(QFileInfo(fixture.program.path("folder.txt")).isDir());
    EXPECT_TRUE(shellLog->started().empty());
    // Three calls give three file dialogs; a message box would raise the count.
    EXPECT_TRUE(fixture.dialogs->shown().size() == 3u) << "no message for a failed save";
}

TEST_F(RaportTest, ASaveOnAFullDiskKeepsTheFileItWouldReplaceAndStartsNoViewer) {
    Raport& raport = open();
    raport.AppendToReport("Raport\r\n");
    fixture.program.write("raport.txt", "earlier report");
    {
        // The disk counts as full in this scope, which ends before the file is read back. The
        // earlier text can survive only if saving does not truncate the old file before the new
        // content is written.
        const test::FullDiskForFiles full;
        saveAs(fixture.program.path("raport.txt"));
    }
    EXPECT_EQ(fixture.program.read("raport.txt"), "earlier report");
    EXPECT_TRUE(shellLog->started().empty());
}

TEST_F(RaportTest, PrintingSendsTheTextInCourierAtOneInchAsAJobTitledAsTheWindow) {
    test::TempFolder output;
    ui::ScopedPdfPrinters printers(output.path());
    Raport& raport = open();
    raport.AppendToReport("KALIBRACJA WAGI\r\n");
    raport.AppendToReport("D\r\n");
    raport.AppendToReport("Odchylenie 0.0001 g\r\n");
    raport.Command3->click();
    EXPECT_TRUE(fixture.dialogs->shown().empty());
    ASSERT_EQ(printers->jobs().size(), 1u);
    // Without this, two empty titles would pass the next comparison.
    EXPECT_FALSE(raport.Caption().isEmpty());
    EXPECT_EQ(test::pdfTitle(printers->jobs().front()), raport.Caption());
    QProcess text;
    // pdftotext and pdffonts must be on the PATH; if one cannot start, waitForFinished returns
    // false and the test ends there.
    text.start("pdftotext", {"-layout", printers->jobs().front(), "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QStringList lines =
        QString::fromUtf8(text.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), "KALIBRACJA WAGI");
    EXPECT_EQ(lines[1].trimmed(), "05-01-2024");
    EXPECT_EQ(lines[2].trimmed(), "Odchylenie 0.0001 g");
    QProcess fonts;
    fonts.start("pdffonts", {printers->jobs().front()});
    ASSERT_TRUE(fonts.waitForFinished(20000));
    // Looks for a font name containing Mono, so it relies on the machine mapping Courier New to
    // such a font.
    EXPECT_TRUE(QString::fromUtf8(fonts.readAllStandardOutput()).contains("Mono", Qt::CaseInsensitive));
}

TEST_F(RaportTest, PrintingWithoutAPrinterShowsMessageFifteen) {
    // No printer exists for this test; Command3 must say so in a message instead of failing
    // silently.
    ui::ScopedPdfPrinters printers(std::nullopt);
    Raport& raport = open();
    raport.AppendToReport("Raport\r\n");
    fixture.dialogs->answerMessageBox(ui::vbOK);
    raport.Command3->click();
    ASSERT_EQ(fixture.dialogs->shown().size(), 1u);
    EXPECT_EQ(fixture.dialogs->shown().front().text, "Nie wykryto zainstalowanej drukarki!");
    EXPECT_EQ(fixture.dialogs->shown().front().title, fixture.state.Komunikaty[46]);
}

TEST_F(RaportTest, ALongReportScrollsToItsEnd) {
    Raport& raport = open();
    EXPECT_EQ(raport.VScroll1->Max(), 0);
    for (int i = 0; i < 60; ++i)
        raport.AppendToReport(QStringLiteral("Linia %1\r\n").arg(i));
    // The scroll range is what sticks out below the picture box, in twips, though widget heights
    // are in pixels.
    const int overflow = ui::pixelsToTwips(raport.lblRaport->height() - raport.Picture1->height());
    ASSERT_GT(overflow, 0);
    EXPECT_EQ(raport.VScroll1->Max(), overflow);
    raport.VScroll1->setValue(raport.VScroll1->Max());
    EXPECT_EQ(raport.lblRaport->y(), -ui::twipsToPixels(overflow));
    // At the end of the range the label's last pixel row meets that of the box; QRect::bottom() is
    // top + height - 1.
    EXPECT_EQ(raport.lblRaport->geometry().bottom(), raport.Picture1->height() - 1);
    test::grabToPng(&raport, QDir::temp().filePath("raport_scrolled.png"));
}

TEST_F(RaportTest, AReportAppendedLineByLineShowsAsTheSameReportLoadedWhole) {
    QString report;
    Raport& raport = open();
    for (int i = 0; i < 120; ++i) {
        const QString line = QStringLiteral("Linia %1: wzorzec 200.0000 g\r\n").arg(i);
        raport.AppendToReport(line);
        report += line;
    }
    EXPECT_EQ(raport.lblRaport->Caption(), report);
    raport.VScroll1->setValue(raport.VScroll1->Max());
    const QImage appended = raport.Picture1->grab().toImage();
    // Taken before unload(), since raport must not be used after it.
    const int height = raport.lblRaport->height();
    window.unload();

    fixture.storeReport(report);
    Raport& loaded = open();
    EXPECT_EQ(loaded.lblRaport->height(), height);
    loaded.VScroll1->setValue(loaded.VScroll1->Max());
    // Equal pixels at the scrolled end show that text appended piece by piece is drawn like text
    // set at once.
    EXPECT_TRUE(loaded.Picture1->grab().toImage() == appended);
}

TEST_F(RaportTest, ARangeBeyondSixteenBitsKeepsThePreviousOne) {
    Raport& raport = open();
    for (int i = 0; i < 60; ++i)
        raport.AppendToReport(QStringLiteral("Linia %1\r\n").arg(i));
    const int before = raport.VScroll1->Max();
    QString huge;
    for (int i = 0; i < 3000; ++i)
        huge += QStringLiteral("Linia %1\r\n").arg(i);
    raport.AppendToReport(huge);
    // The range would be the label height less the 3945 twips of Picture1. Above 32767 it does not
    // fit a signed 16-bit value, so Max keeps the range of the first 60 lines.
    ASSERT_GT(ui::pixelsToTwips(raport.lblRaport->height()), 32767 + 3945);
    EXPECT_EQ(raport.VScroll1->Max(), before);
}

} // namespace
