/*
 * Checks the scope object that stands in for installed printers: it hands out PDF printers that
 * write numbered files into a folder, or none at all. While it lives it decides what
 * DefaultPrinter() returns.
 */
#include "platform/ui/printer.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

namespace {

TEST(Printer, APdfPrinterWritesEachJobToAFileOfItsOwn) {
    test::TempFolder folder;
    ui::ScopedPdfPrinters printers(folder.path());
    for (int job = 0; job < 2; ++job) {
        std::unique_ptr<QPrinter> printer = ui::DefaultPrinter();
        ASSERT_NE(printer, nullptr);
        // Declared after the printer, the painter is destroyed first in each round, which finishes
        // the PDF while its printer still exists.
        QPainter painter(printer.get());
        painter.drawText(100, 100, "Raport");
    }
    EXPECT_EQ(printers->jobs(),
              (std::vector<QString>{folder.filePath("job1.pdf"), folder.filePath("job2.pdf")}));
    EXPECT_TRUE(folder.read("job2.pdf").startsWith("%PDF"));
}

TEST(Printer, WithoutAFolderThereIsNoPrinterUntilTheScopeEnds) {
    test::TempFolder folder;
    ui::ScopedPdfPrinters outer(folder.path());
    {
        // The inner scope overrides the outer one, and its end brings the outer folder's printer
        // back.
        ui::ScopedPdfPrinters none(std::nullopt);
        EXPECT_EQ(ui::DefaultPrinter(), nullptr);
    }
    EXPECT_NE(ui::DefaultPrinter(), nullptr);
}

} // namespace
