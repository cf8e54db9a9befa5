// The main window's series commands on a program started in a folder of its own, its link open
// to a loopback peer, while another program holds the file the weighings go to.
#include "app/core/comm_control.h"
#include "app/windows/program.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/windows/loopback_program_folder.h"
#include "tests/support/outside_program.h"
#include "tests/support/wait.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Kind = ui::ScriptedDialogs::Kind;

const QString kLocked = "-2147467259  Could not update; currently locked.";

class GlownaSeriesTest : public test::LoopbackProgramTest {
protected:
    // Starts the program, stores two weighings, 1 g and 2 g, and lets another program hold the
    // live store.
    Glowna& startWithTwoWeighingsAndTheStoreHeld() {
        Glowna& glowna = start();
        peer->write("1 g\r\n2 g\r\n");
        EXPECT_TRUE(test::waitUntil([&] { return massesIn("dane.mdb").size() == 2; }));
        other.emplace(folder.filePath("dane.mdb"));
        other->run("BEGIN EXCLUSIVE;");
        return glowna;
    }

    std::optional<test::OutsideSession> other;
};

// A Save done while another program holds the live store leaves the saved rows in it. The
// weighings that come meanwhile begin the new series: they wait, and once the store is free it
// is emptied first and they are stored, each once, with nothing of the saved series.
TEST_F(GlownaSeriesTest, AfterASaveTheHeldStoreIsEmptiedOnceFreeBeforeTheWeighingsThatCame) {
    Glowna& glowna = startWithTwoWeighingsAndTheStoreHeld();
    dialogs->answerFileDialog(folder.filePath("seria.ser"));
    dialogs->answerMessageBox(ui::vbOK);
    glowna.mnuzapisz_Click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith("Pomiary zapisano w pliku:"))
        << boxes()[0].text.toStdString();
    EXPECT_FALSE(glowna.series().hasRows());

    peer->write("3 g\r\n4 g\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return program.state.WaitingWeighings.size() == 2; }, 10000));
    EXPECT_EQ(massesIn("dane.mdb"), QVariantList({1.0, 2.0}));
    other->run("COMMIT;");
    ASSERT_TRUE(test::waitUntil([&] { return program.state.WaitingWeighings.empty(); }, 20000));
    test::pumpFor(600);

    EXPECT_EQ(massesIn("dane.mdb"), QVariantList({3.0, 4.0}));
    EXPECT_EQ(massesIn("seria.ser"), QVariantList({1.0, 2.0}));
    EXPECT_EQ(glowna.data.Adodc1.recordset()->RecordCount(), 2);
    EXPECT_EQ(program.state.Wartosci.items(), std::vector<double>({3.0, 4.0}));
    EXPECT_EQ(boxes().size(), 1u);
}

// New, Yes to "save?", while another program holds the live store: the series file is written,
// and the store that could not be emptied is told once.
TEST_F(GlownaSeriesTest, NewWithASaveWhileTheStoreIsHeldTellsTheStoreOnce) {
    Glowna& glowna = startWithTwoWeighingsAndTheStoreHeld();
    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerFileDialog(folder.filePath("seria.ser"));
    dialogs->answerMessageBox(ui::vbOK);

    glowna.mnunowa_Click();

    EXPECT_EQ(boxes().size(), 2u) << "the question, and one box of the save and the store";
    EXPECT_EQ(massesIn("seria.ser"), QVariantList({1.0, 2.0}));
    other->run("COMMIT;");
}

// What ends a series file opened in place: New and Open once the user agreed to end it, and the
// close once he agreed to end it, saving it first or not.
enum class Ending { New, Open, CloseSaving, CloseNotSaving };

struct EndingCase {
    const char* name;
    Ending ending;
};

class EndingAnOpenedFile : public test::LoopbackProgramTest,
                           public ::testing::WithParamInterface<EndingCase> {};

// Weighings that wait while another program holds the opened series file belong to that file:
// what ends the series stores them in it first. While the file is still held the series stays,
// and the user is told why, each waiting weighing named unless the Save says the whole series
// stays unsaved. Once the file is free each weighing is in it once.
TEST_P(EndingAnOpenedFile, StoresTheWeighingsWaitingForItFirstOrNamesThemAndKeepsTheSeries) {
    Glowna& glowna = start();
    const QString file = folder.filePath("stara.ser");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    dialogs->answerFileDialog(file);
    glowna.mnuotworz_Click();
    ASSERT_TRUE(glowna.bolOldFile);
    peer->write("1 g\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return massesIn("stara.ser").size() == 1; }));
    test::OutsideSession other(file);
    other.run("BEGIN EXCLUSIVE;");
    dialogs->answerMessageBox(ui::vbOK);
    peer->write("2 g\r\n3 g\r\n");
    ASSERT_TRUE(test::waitUntil(
        [&] { return program.state.WaitingWeighings.size() == 2 && !boxes().empty(); }, 20000));

    dialogs->answerMessageBox(ui::vbYes);
    switch (GetParam().ending) {
    case Ending::New:
        dialogs->answerMessageBox(ui::vbOK);
        glowna.mnunowa_Click();
        break;
    case Ending::Open:
        dialogs->answerMessageBox(ui::vbOK);
        glowna.mnuotworz_Click();
        break;
    case Ending::CloseSaving:
        dialogs->answerMessageBox(ui::vbYes);
        dialogs->answerMessageBox(ui::vbOK);
        EXPECT_FALSE(glowna.close());
        break;
    case Ending::CloseNotSaving:
        dialogs->answerMessageBox(ui::vbNo);
        dialogs->answerMessageBox(ui::vbOK);
        EXPECT_FALSE(glowna.close());
        break;
    }

    EXPECT_EQ(dialogs->pendingAnswers(), 0u);
    EXPECT_TRUE(glowna.isVisible());
    EXPECT_TRUE(glowna.bolOldFile);
    EXPECT_EQ(dialogs->shown(Kind::FileDialog).size(), 1u);
    EXPECT_EQ(program.state.WaitingWeighings.size(), 2u);
    const QString told = boxes().back().text;
    if (GetParam().ending == Ending::CloseSaving) {
        EXPECT_EQ(told, "Pomiary nie zostały zapisane i pozostaja w programie.\r\n" + kLocked);
    } else {
        EXPECT_TRUE(told.startsWith("Te pomiary czekaja, az inny program zwolni plik; do tego "
                                    "czasu seria pozostaje w programie:\r\n"))
            << told.toStdString();
        EXPECT_TRUE(told.contains("  2 g; ") && told.contains("  3 g\r\n")) << told.toStdString();
        EXPECT_TRUE(told.endsWith(kLocked)) << told.toStdString();
    }

    other.run("COMMIT;");
    ASSERT_TRUE(test::waitUntil([&] { return program.state.WaitingWeighings.empty(); }, 20000));
    test::pumpFor(600);
    EXPECT_EQ(massesIn("stara.ser"), QVariantList({1.0, 2.0, 3.0}));
}

INSTANTIATE_TEST_SUITE_P(Commands, EndingAnOpenedFile,
                         ::testing::Values(EndingCase{"New", Ending::New},
                                           EndingCase{"Open", Ending::Open},
                                           EndingCase{"CloseSaving", Ending::CloseSaving},
                                           EndingCase{"CloseNotSaving", Ending::CloseNotSaving}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
