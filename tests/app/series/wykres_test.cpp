// The chart window: its layout, its load with and without a stored calibration report, the
// report under the chart, the popup on the right button, ESC, and printing its image.
#include "app/series/wykres.h"

#include "app/series/chart_settings.h"
#include "platform/ui/chart.h"
#include "platform/ui/form_ref.h"
#include "platform/ui/label.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/printer.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "tests/app/series/chart_fixture.h"
#include "tests/support/grab_window.h"
#include "tests/support/pdf_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

#include <QMenu>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts with three weighings stored. The window is made by the form reference when
// open() first uses it, so a test can still store a report beforehand and see what loading does
// with it.
class WykresTest : public ::testing::Test {
protected:
    WykresTest() { fixture.addWeighings(3); }

    Wykres& open() {
        // Closing the window clears this flag, so it has to be true first for the ESC test to
        // prove anything.
        fixture.state.WykresOtwarty = true;
        window->Show();
        return window.get();
    }
    // The height the window takes for a height in twips, whole pixels on the screen.
    static int shownHeight(int twips) { return ui::pixelsToTwips(ui::twipsToPixels(twips)); }

    // Declared before the window reference, so that the state and data the window was built on
    // outlive it.
    test::ChartFixture fixture;
    ui::FormRef<Wykres> window{
        [this] { return std::make_unique<Wykres>(fixture.state, fixture.data); }};
};

TEST_F(WykresTest, ControlsHaveTheirDesignPlacesAndFonts) {
    Wykres& wykres = open();
    const std::pair<QWidget*, ui::TwipsRect> places[] = {
        {wykres.MSChart1, {120, 0, 8775, 4935}},
        {wykres.txtPodpis, {120, 5040, 8775, 735}},
        {wykres.lblRaport, {2040, 5880, 4935, 3405}},
    };
    // Left, top, width and height are each converted on their own, because rounding to whole
    // pixels could give another size if it were worked out from the edges. At 15 twips to the
    // pixel a width of 8775 is 585.
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(),
                  QRect(ui::twipsToPixels(place.left), ui::twipsToPixels(place.top),
                        ui::twipsToPixels(place.width), ui::twipsToPixels(place.height)))
            << control->objectName().toStdString();
    EXPECT_EQ(wykres.Caption(), "Wykres");
    EXPECT_EQ(wykres.lblRaport->font().family(), "Courier New");
    EXPECT_EQ(wykres.lblRaport->font().pointSizeF(), 8.25);
    EXPECT_EQ(wykres.txtPodpis->font().family(), "Arial");
    EXPECT_EQ(wykres.txtPodpis->BorderStyle(), 1);
    // The menu is hidden as a bar entry and serves only as the popup of the right button.
    EXPECT_FALSE(wykres.mnu->Visible());
    EXPECT_EQ(wykres.mnudrukuj->Caption(), "&Drukuj");
    EXPECT_EQ(wykres.ScaleWidth(), 9180);
}

TEST_F(WykresTest, WithoutAStoredReportTheWindowShowsChartAndCaptionOnly) {
    Wykres& wykres = open();
    EXPECT_EQ(wykres.Height(), shownHeight(Wykres::kHeightWithoutReport));
    EXPECT_EQ(wykres.lblRaport->Caption(), "");
    // The three weighings are drawn by opening the window alone; the test makes no call to draw
    // them.
    EXPECT_EQ(wykres.MSChart1->rowCount(), 3);
}

TEST_F(WykresTest, AStoredReportShowsUnderTheChartInATallerWindow) {
    fixture.storeReport("Kalibracja & test\r\n05-01-2024\r\n");
    Wykres& wykres = open();
    EXPECT_EQ(wykres.Height(), shownHeight(Wykres::kHeightWithReport));
    EXPECT_EQ(wykres.lblRaport->Caption(), "Kalibracja & test\r\n05-01-2024\r\n");
    // The caption keeps the stored \r\n, while the label's own text breaks lines with \n. The &
    // has to survive in both instead of turning into a shortcut mark.
    EXPECT_TRUE(wykres.lblRaport->text().startsWith("Kalibracja & test\n"));
    // The picture is left in the temporary folder to be looked at; no check here reads it.
    test::grabToPng(&wykres, QDir::temp().filePath("wykres_with_report.png"));
}

TEST_F(WykresTest, AReportStoredLaterFillsTheLabelAndAnEmptyOneLeavesTheHeight) {
    Wykres& wykres = open();
    fixture.storeReport("Raport\r\n");
    // The window was loaded before the report existed, so the label fills only through this call.
    wykres.RaportDoWykresu();
    EXPECT_EQ(wykres.lblRaport->Caption(), "Raport\r\n");
    EXPECT_EQ(wykres.Height(), shownHeight(Wykres::kHeightWithReport));

    // A series without a report: the label empties, the window keeps its height.
    fixture.data.Adodc1.setConnectionString(
        fixture.connection().replace("dane.mdb", "inna.ser"));
    // This copy of the store template holds no report and must be in place before the call below
    // reads through the new connection.
    QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), fixture.program.path("inna.ser"));
    wykres.RaportDoWykresu();
    EXPECT_EQ(wykres.lblRaport->Caption(), "");
    EXPECT_EQ(wykres.Height(), shownHeight(Wykres::kHeightWithReport));
}

TEST_F(WykresTest, TheRightButtonOpensThePrintPopupAndTheLeftDoesNot) {
    Wykres& wykres = open();
    QMenu* popup = wykres.mnu->dropDown();
    // Clicks on the chart go to its viewport, the widget that receives a scroll area's mouse
    // events.
    for (QWidget* target : {wykres.MSChart1->viewport(), static_cast<QWidget*>(wykres.lblRaport),
                            wykres.client()}) {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(popup->isVisible()) << target->objectName().toStdString();
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_TRUE(popup->isVisible()) << target->objectName().toStdString();
        // Closed again so that the left click on the next target starts without a popup; otherwise
        // its check would fail.
        popup->hide();
    }
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_EQ(popup->actions().front(), wykres.mnudrukuj);
}

TEST_F(WykresTest, EscClosesTheWindowAndClearsTheFlag) {
    Wykres& wykres = open();
    // The key goes to the caption box, so ESC must work even while a child control has the
    // keyboard.
    QTest::keyClick(wykres.txtPodpis, Qt::Key_Escape);
    // The form reference has let the window go, so wykres must not be used from here on.
    EXPECT_FALSE(window.isLoaded());
    EXPECT_FALSE(fixture.state.WykresOtwarty);
}

TEST_F(WykresTest, PrintingSendsTheWindowsImageAsAJobTitledAsTheWindowWithTheCaptionBoxKeepingItsBorder) {
    // Declared before the printers that write into it, so the folder is still there when they are
    // destroyed.
    test::TempFolder output;
    ui::ScopedPdfPrinters printers(output.path());
    Wykres& wykres = open();
    wykres.txtPodpis->setText("Seria A");
    wykres.mnudrukuj_Click();
    EXPECT_TRUE(fixture.dialogs->shown().empty());
    EXPECT_EQ(wykres.txtPodpis->BorderStyle(), 1);
    ASSERT_EQ(printers->jobs().size(), 1u);
    EXPECT_FALSE(wykres.Caption().isEmpty());
    EXPECT_EQ(test::pdfTitle(printers->jobs().front()), wykres.Caption());
    QProcess images;
    // Needs the pdfimages program on the search path; if it cannot start or runs longer than 20
    // seconds, the test stops at the assertion below.
    images.start("pdfimages", {"-list", printers->jobs().front()});
    ASSERT_TRUE(images.waitForFinished(20000));
    // A header of two lines, then one line for the window's image.
    EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).trimmed().split('\n').size(), 3);
}

TEST_F(WykresTest, PrintingWithoutAPrinterShowsMessageSixteen) {
    ui::ScopedPdfPrinters printers(std::nullopt);
    Wykres& wykres = open();
    // The answer is set before the click because the message box opens and is answered inside
    // mnudrukuj_Click.
    fixture.dialogs->answerMessageBox(ui::vbOK);
    wykres.mnudrukuj_Click();
    ASSERT_EQ(fixture.dialogs->shown().size(), 1u);
    EXPECT_EQ(fixture.dialogs->shown().front().text, "Nie wykryto zainstalowanej drukarki!");
    // The title is taken from entry 46 of the loaded message table, while the text above is
    // compared word for word.
    EXPECT_EQ(fixture.dialogs->shown().front().title, fixture.state.Komunikaty[46]);
    // The box must have its border on this path too, where no job is printed.
    EXPECT_EQ(wykres.txtPodpis->BorderStyle(), 1);
}

} // namespace
