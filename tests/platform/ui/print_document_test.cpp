// Documents on the default printer, here PDF files read back with pdftotext, and the printer
// error when none is installed.
#include "platform/ui/print_document.h"

#include "platform/ui/printer.h"

#include "platform/core/runtime_error.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "tests/support/pdf_file.h"
#include "tests/support/temp_folder.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The "-" sends the text to standard output, where it is read back as UTF-8. If the tool cannot be
// started, the result is an empty string and the caller's checks fail.
QString pdfText(const QString& file, const QStringList& options = {}) {
    QProcess text;
    text.start("pdftotext", options + QStringList{file, "-"});
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

class PrintDocument : public ::testing::Test {
protected:
    // The folder is declared first because the printers take its path when they are built.
    test::TempFolder output;
    ui::ScopedPdfPrinters printers{output.path()};
};

TEST_F(PrintDocument, TextPrintsLineByLineFromThePrintPositionInAJobOfItsTitle) {
    ui::Printer printer(QString::fromUtf8("Raport kalibracji wagi"));
    // 1440 twips are one inch, so printing starts an inch from the left and from the top.
    printer.setCurrentX(1440);
    printer.setCurrentY(1440);
    printer.setFontName("courier");
    printer.setFontSize(10);
    printer.Print(QString::fromUtf8("Pierwsza linia\r\nDruga łódź\nTrzecia"));
    // The document has to be finished before the job's file is read back.
    printer.EndDoc();
    ASSERT_EQ(printers->jobs().size(), 1u);
    EXPECT_EQ(test::pdfTitle(printers->jobs().front()),
              QString::fromUtf8("Raport kalibracji wagi"));
    const QStringList lines = pdfText(printers->jobs().front()).split('\n', Qt::SkipEmptyParts);
    // The form feed that ends a page can count as a further part, so the test asks for at least
    // three. The text mixes \r\n and \n, and both have to start a new line.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Pierwsza linia");
    EXPECT_EQ(lines[1], QString::fromUtf8("Druga łódź"));
    EXPECT_EQ(lines[2], "Trzecia");
}

TEST_F(PrintDocument, ALongTextGoesOnToNewPages) {
    QString text;
    for (int i = 1; i <= 150; ++i)
        text += QStringLiteral("Linia %1\r\n").arg(i);
    ui::Printer printer("Linie");
    printer.setCurrentY(1440);
    printer.Print(text);
    printer.EndDoc();
    const QString all = pdfText(printers->jobs().front());
    EXPECT_TRUE(all.contains("Linia 150"));
    EXPECT_GE(all.count('\f'), 2) << "each page ends with a form feed";
}

// At 15 twips to the pixel the client area of 3000 by 1500 is 200 by 100 pixels, and the PDF must
// hold an image of exactly that size.
TEST_F(PrintDocument, AWindowPrintsAsItsImageInAJobOfItsCaption) {
    ui::Form window("Okno");
    window.setCaption("Wykres");
    window.setClientSize(3000, 1500);
    ui::PrintForm(window);
    ASSERT_EQ(printers->jobs().size(), 1u);
    EXPECT_EQ(test::pdfTitle(printers->jobs().front()), "Wykres");
    QProcess images;
    images.start("pdfimages", {"-list", printers->jobs().front()});
    images.waitForFinished(20000);
    const QString list = QString::fromUtf8(images.readAllStandardOutput());
    EXPECT_TRUE(list.contains(QRegularExpression("image\\s+200\\s+100\\s"))) << list.toStdString();
}

TEST(PrintDocumentWithoutPrinters, EveryJobFailsWithThePrinterError) {
    ui::ScopedPdfPrinters none(std::nullopt);
    // EXPECT_THROW would check only the type. Catching the error by hand lets the test compare its
    // number as well.
    try {
        ui::Printer printer("Raport");
        FAIL() << "a printer without any printer installed";
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), rt::kPrinterError);
    }
    ui::Form window("Okno");
    EXPECT_THROW(ui::PrintForm(window), rt::RuntimeError);
}

} // namespace
