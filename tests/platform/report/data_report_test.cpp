#include "platform/report/data_report.h"

#include "platform/core/runtime_error.h"
#include "platform/ui/printer.h"
#include "platform/ui/scripted_dialogs.h"

#include "tests/support/pdf_file.h"
#include "tests/support/runtime_error_number.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

namespace {

using report::ControlKind;
using report::SectionKind;

// A report without rows: a title in its header and the page number in its page footer.
std::unique_ptr<report::DataReport> titledReport() {
    auto report = std::make_unique<report::DataReport>("Raport1");
    report->setCaption("Raport z ważeń");
    report::Control title;
    title.name = "Label11";
    title.width = 9000;
    title.height = 500;
    title.caption = "Raport z ważeń";
    // Bands are numbered from 1 in the order they are added, so this one is Sections(1). With four
    // bands in all, Sections(5) is out of range.
    report->addSection(SectionKind::ReportHeader, "ReportHeader", 600).add(title);
    report->addSection(SectionKind::PageHeader, "PageHeader", 285);
    report->addSection(SectionKind::Detail, "Command2_Detail", 285);
    report::Control number;
    number.name = "Label33";
    number.width = 2000;
    number.height = 240;
    // Filled in when the page is made: %p gives the page and %P the number of pages, so a single
    // page reads "1 z 1".
    number.caption = "%p z %P";
    report->addSection(SectionKind::PageFooter, "PageFooter", 390).add(number);
    return report;
}

using test::errorNumberOf;

TEST(DataReport, FindsBandsByNumberOrNameAndControlsByNameWithoutRegardToCase) {
    auto report = titledReport();
    EXPECT_EQ(report->Sections(1).name(), "ReportHeader");
    EXPECT_EQ(report->Sections("command2_detail").kind(), SectionKind::Detail);
    EXPECT_EQ(report->Sections(1).Controls("label11").caption, "Raport z ważeń");
    EXPECT_EQ(errorNumberOf([&] { report->Sections(5); }), rt::kSubscriptOutOfRange);
    // The name decides, not the kind: the detail band is called "Command2_Detail", so "Detail"
    // finds nothing.
    EXPECT_EQ(errorNumberOf([&] { report->Sections("Detail"); }), rt::kSubscriptOutOfRange);
    EXPECT_EQ(errorNumberOf([&] { report->Sections(1).Controls("Label12"); }),
              rt::kSubscriptOutOfRange);
}

TEST(DataReport, PrintsOnTheDefaultPrinterWithItsCentralEuropeanTextsAndPageNumbers) {
    test::TempFolder folder;
    ui::ScopedPdfPrinters printers(folder.path());
    auto report = titledReport();
    report->PrintReport();
    ASSERT_EQ(printers->jobs().size(), 1u);
    const QStringList pages = test::pdfPages(printers->jobs().front());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Raport z ważeń"));
    // The blanks are optional in the pattern, so text read from the PDF as "1z1" also passes.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("1 ?z ?1")));
}

TEST(DataReport, WithoutAPrinterPrintingFailsAndThePreviewSaysSo) {
    // With nullopt there is no printer. PrintReport then raises an error to its caller, while the
    // preview's print shows the failure in a message box.
    ui::ScopedPdfPrinters printers(std::nullopt);
    ui::ScopedScriptedDialogs dialogs;
    auto report = titledReport();
    EXPECT_EQ(errorNumberOf([&] { report->PrintReport(); }), rt::kPrinterError);

    report->Show();
    ASSERT_NE(report->preview(), nullptr);
    EXPECT_TRUE(report->preview()->isVisible());
    EXPECT_EQ(report->preview()->windowTitle(), "Raport z ważeń");
    // The answer is set before print() is called, as the box opens and is answered within that
    // call.
    dialogs->answerMessageBox(ui::vbOK);
    report->preview()->print();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text, "Printer error");
}

TEST(DataReport, DiscardingTheReportClosesItsPreview) {
    auto report = titledReport();
    report->Show();
    // QPointer becomes null when the widget is destroyed, so it can be checked after the report is
    // gone.
    QPointer<report::ReportPreview> preview = report->preview();
    report.reset();
    EXPECT_TRUE(preview == nullptr || !preview->isVisible());
    // A widget released with deleteLater stays until its event is handled. No event loop runs
    // here, so the deferred deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(preview, nullptr);
}

} // namespace
