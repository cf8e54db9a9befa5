// The print command of the started program: the report's data environment opened by the main
// window's load, and the toolbar's print button printing the grid's weighings.
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/label.h"
#include "platform/ui/printer.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/toolbar.h"
#include "tests/app/windows/program_folder_fixture.h"
#include "tests/support/pdf_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class GlownaPrintTest : public test::ProgramFolderTest {
protected:
    GlownaPrintTest() { settings(" language=Test.lag\r\nType=0\r\n"); }

    // The link is off, so the start shows the options window: it is cancelled.
    void start() {
        cancelOptions();
        ProgramFolderTest::start();
    }

    ui::ScopedPdfPrinters printers{folder.path()};
};

TEST_F(GlownaPrintTest, TheLoadOpensTheReportsDataEnvironmentOnTheLiveStore) {
    start();
    EXPECT_TRUE(program.dataEnvironment.Connection1.isOpen());
    ASSERT_TRUE(program.dataEnvironment.rsCommand1.isOpen());
    EXPECT_EQ(program.dataEnvironment.rsCommand1.file()->path(), folder.filePath("dane.mdb"));
}

TEST_F(GlownaPrintTest, ThePrintButtonPrintsTheGridsWeighingsWithFreshStatistics) {
    start();
    Glowna& glowna = program.glowna.get();
    glowna.Check1->setValue(0);
    db::Recordset* rows = glowna.data.Adodc1.recordset();
    for (const double mass : {1.5, 2.5, 3.5}) {
        rows->AddNew();
        rows->setField("Lp", rows->RecordCount() + 1);
        rows->setField("Masa", mass);
        rows->setField("Jm", "g");
        rows->Update();
    }
    program.state.Wartosci = OneBasedVector<double>(std::vector<double>{1.5, 2.5, 3.5});

    emit glowna.Toolbar1->ButtonClick(glowna.Toolbar1->Buttons("drukuj"));
    EXPECT_EQ(glowna.Check1->Value(), 1);
    EXPECT_EQ(glowna.lblLiczba->Caption(), "3");
    Raport1* raport = program.raport1.ifLoaded();
    ASSERT_NE(raport, nullptr);
    ASSERT_NE(raport->preview(), nullptr);
    EXPECT_TRUE(raport->preview()->isVisible());
    raport->preview()->print();
    EXPECT_EQ(test::pdfTitle(printers->jobs().back()), raport->preview()->windowTitle());
    const QString page = test::pdfPages(printers->jobs().back()).value(0);
    EXPECT_TRUE(page.contains(QRegularExpression(R"(Ilosc pomiarow:\s+3\s)")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression(R"(Suma wazen:\s+7[.,]5000)")));
    EXPECT_TRUE(page.contains(QRegularExpression(R"(\d\s+1[.,]5000\s+g\s+\d\s+3[.,]5000\s+g)")))
        << page.toStdString();
}

TEST_F(GlownaPrintTest, TheGenerationPassWritesTheReportsSection) {
    folder.write("Language/Test.lag", "[]\r\nok=y\r\n");
    cancelOptions();
    EXPECT_EQ(Module1::Main(program), 0);
    const QByteArray file = folder.read("Language/Test.lag");
    // The caption in the file's code page: "z" with a dot above is 0xBF, "n" with an acute 0xF1.
    EXPECT_TRUE(file.contains("[Rp1]\r\nRP1_N=Raport z wa\xbf"
                              "e\xf1\r\nRaport z wazen=Raport z wazen\r\n"))
        << file.toStdString();
    EXPECT_TRUE(file.contains("\r\n%p z %P=%p z %P\r\n"));
}

} // namespace
