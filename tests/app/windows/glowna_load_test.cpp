// The main window's load against the live store another run left behind: a copy of the program
// still running on the same folder, and the weighings of a run that ended hard.
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/windows/loopback_program_folder.h"
#include "tests/support/forked_copy.h"
#include "tests/support/full_disk.h"
#include "tests/support/outside_program.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

class GlownaLoadTest : public test::LoopbackProgramFolderTest {
protected:
    // Starts the program on the folder in a process of its own, which stores the weighings and
    // then waits, its store open, until the test kills it.
    void startFirstCopyWith(int weighings) {
        firstCopy.emplace([&](test::ForkedCopy& copy) {
            Program first{folder.path()};
            if (Module1::Main(first) != std::nullopt)
                _exit(2);
            weigh(first.glowna.get(), weighings);
            copy.tell(1);
            copy.holdUntilKilled();
        });
        ASSERT_GT(firstCopy->pid(), 0);
        ASSERT_TRUE(firstCopy->heard().has_value());
    }
    void killFirstCopy() { firstCopy.reset(); }
    QString masses(const QString& file) const {
        return test::outsideSql(file, "select group_concat(Masa) from pomiary;");
    }
    // The series files of the program folder.
    QStringList seriesFiles() const {
        return QDir(folder.path()).entryList({"*.ser"}, QDir::Files);
    }
    // The one series file of the program folder; none when there is not exactly one.
    QString keptSeries() const {
        const QStringList files = seriesFiles();
        return files.size() == 1 ? folder.filePath(files[0]) : QString();
    }

    std::optional<test::ForkedCopy> firstCopy;
};

const QString kFortyMasses = [] {
    QStringList masses;
    for (int i = 0; i < 40; ++i)
        masses << QString::number(10.0 + i, 'f', 1);
    return masses.join(',');
}();

TEST_F(GlownaLoadTest, ASecondCopyOnTheSameFolderChangesNothingAndEndsNamingTheFolder) {
    startFirstCopyWith(40);
    Program second{folder.path()};
    dialogs->answerMessageBox(ui::vbOK);

    EXPECT_EQ(Module1::Main(second), 1);

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Folder programu jest juz uzywany przez inna kopie programu:\r\n" +
                                   QDir::toNativeSeparators(folder.path()));
    EXPECT_EQ(boxes()[0].style, 16);
    EXPECT_FALSE(second.glowna.isLoaded());
    EXPECT_EQ(masses(folder.filePath("dane.mdb")), kFortyMasses);
}

// Two copies started together on one folder whose store holds a run's leftover weighings, the
// second one also while the first compacts a large store: exactly one runs, the other ends with
// the folder named, and the leftover series is kept once, whole.
TEST_F(GlownaLoadTest, OfTwoCopiesStartedTogetherExactlyOneRunsAndTheLeftoverSeriesIsKeptOnce) {
    struct Trial {
        int apartMs;
        bool largeStore;
    };
    for (const Trial trial :
         {Trial{0, false}, Trial{10, false}, Trial{30, false}, Trial{80, false}, Trial{20, true}}) {
        SCOPED_TRACE(trial.apartMs);
        startFirstCopyWith(40);
        killFirstCopy();
        if (trial.largeStore)
            test::outsideSql(folder.filePath("dane.mdb"),
                             "insert into raport (Raport) values (printf('%.*c', 40000000, 'x'));");
        dialogs->answerMessageBox(ui::vbOK);
        // Each copy is ready to start before either starts, so the two starts are apart by the
        // trial's time alone.
        const auto start = [&](test::ForkedCopy& copy) {
            Program program{folder.path()};
            copy.awaitGoOn();
            const std::optional<int> code = Module1::Main(program);
            copy.tell(code ? static_cast<char>('0' + *code) : 'R');
            if (!code)
                copy.holdUntilKilled();
        };
        test::ForkedCopy first(start);
        test::ForkedCopy second(start);
        first.letGoOn();
        QThread::msleep(trial.apartMs);
        second.letGoOn();
        const std::optional<char> heard[] = {first.heard(), second.heard()};
        first.kill();
        second.kill();

        EXPECT_EQ(std::count(std::begin(heard), std::end(heard), 'R'), 1);
        EXPECT_EQ(std::count(std::begin(heard), std::end(heard), '1'), 1);
        EXPECT_EQ(masses(keptSeries()), kFortyMasses);
        EXPECT_EQ(masses(folder.filePath("dane.mdb")), "");
        QFile::remove(folder.filePath(seriesFiles()[0]));
    }
}

// An older version that stopped between the two copies of its compaction left the store missing
// and the series in dane2.mdb: the next start brings it back under its name before it reads the
// store, and keeps the series.
TEST_F(GlownaLoadTest, AStartBringsBackTheStoreAnOlderVersionLeftInTheCompactionsCopy) {
    startFirstCopyWith(40);
    killFirstCopy();
    // The older version compacted a store whose log it had folded in.
    ASSERT_EQ(masses(folder.filePath("dane.mdb")), kFortyMasses);
    QFile::remove(folder.filePath("dane2.mdb"));
    ASSERT_TRUE(QFile::rename(folder.filePath("dane.mdb"), folder.filePath("dane2.mdb")));
    folder.write("dane2.mdb.origin", folder.filePath("dane.mdb").toUtf8());
    Program next{folder.path()};
    dialogs->answerMessageBox(ui::vbOK);

    ASSERT_EQ(Module1::Main(next), std::nullopt);

    EXPECT_EQ(masses(keptSeries()), kFortyMasses);
    EXPECT_TRUE(folder.exists("dane.mdb"));
    EXPECT_FALSE(folder.exists("dane2.mdb.origin"));
    EXPECT_EQ(boxes().size(), 1u);
}

// A file of the user's named as the scratch file of a keep cut short (a backup of a kept series)
// holds its tables: the start leaves it, and keeps the interrupted series.
TEST_F(GlownaLoadTest, AUsersFileNamedLikeTheScratchOfAKeepSurvivesTheStart) {
    const QString backup = folder.filePath("Seria 2024-05-01 10-00-00.ser.backup");
    ASSERT_TRUE(QFile::copy(folder.filePath("dane.mdb"), backup));
    QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner);
    test::outsideSql(backup, "insert into pomiary (Lp, Masa, Jm) values (1, 5, 'g');");
    startFirstCopyWith(40);
    killFirstCopy();
    Program next{folder.path()};
    dialogs->answerMessageBox(ui::vbOK);

    ASSERT_EQ(Module1::Main(next), std::nullopt);

    EXPECT_EQ(masses(keptSeries()), kFortyMasses);
    EXPECT_EQ(masses(backup), "5.0");
}

// Another program reading the live store, as a report tool does, is not a copy of the program:
// the program starts beside it.
TEST_F(GlownaLoadTest, AnotherProgramReadingTheStoreLetsTheProgramStart) {
    test::OutsideSession reader(folder.filePath("dane.mdb"));
    ASSERT_EQ(reader.run("select count(*) from pomiary;"), "0");
    Program program{folder.path()};

    ASSERT_EQ(Module1::Main(program), std::nullopt);

    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(program.glowna.isLoaded());
}

// A run killed in the middle of a series: the next start keeps the series as a series file in
// the program folder before it empties the store, says once where it is, and the file stays
// whole through the Save, Open and close that follow.
TEST_F(GlownaLoadTest, AfterAHardEndTheNextStartKeepsTheInterruptedSeriesAsASeriesFile) {
    startFirstCopyWith(40);
    killFirstCopy();
    Program next{folder.path()};
    dialogs->answerMessageBox(ui::vbOK);

    ASSERT_EQ(Module1::Main(next), std::nullopt);

    ASSERT_EQ(seriesFiles().size(), 1u);
    const QString kept = folder.filePath(seriesFiles()[0]);
    EXPECT_TRUE(seriesFiles()[0].startsWith("Seria ")) << seriesFiles()[0].toStdString();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Program nie został poprawnie zamkniety. Pomiary przerwanej serii "
                               "zapisano w pliku:\r\n" +
                                   QDir::toNativeSeparators(kept));
    EXPECT_EQ(masses(kept), kFortyMasses);
    Glowna& glowna = next.glowna.get();
    EXPECT_EQ(glowna.data.Adodc1.recordset()->RecordCount(), 0);

    weigh(glowna, 1);
    dialogs->answerFileDialog(folder.filePath("nowa.ser"));
    glowna.mnuzapisz_Click();
    dialogs->answerFileDialog(kept);
    glowna.mnuotworz_Click();
    EXPECT_EQ(glowna.data.Adodc1.recordset()->RecordCount(), 40);
    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerMessageBox(ui::vbNo);
    glowna.close();
    ASSERT_TRUE(test::waitUntil([&] { return next.endCode().has_value(); }, 10000));

    EXPECT_EQ(masses(kept), kFortyMasses);
    EXPECT_EQ(masses(folder.filePath("nowa.ser")), "10.0");
    EXPECT_EQ(dialogs->pendingAnswers(), 0u);
}

// A run killed in the middle of a series, and another program holding the store at the next
// start: the series is kept in its file all the same, and the start says so and why the store
// still holds it. That run ends hard too before the store is free; the start after it empties
// the store and writes no second file of the same rows.
TEST_F(GlownaLoadTest, AnInterruptedSeriesIsKeptOnceWhileAnotherProgramHoldsTheStore) {
    startFirstCopyWith(40);
    killFirstCopy();
    test::OutsideSession other(folder.filePath("dane.mdb"));
    other.run("BEGIN EXCLUSIVE;");
    {
        test::ForkedCopy held([&](test::ForkedCopy& copy) {
            Program second{folder.path()};
            dialogs->answerMessageBox(ui::vbOK);
            if (Module1::Main(second) != std::nullopt)
                _exit(2);
            QByteArray shown;
            for (const auto& box : boxes())
                shown += box.text.toUtf8() + "\n";
            folder.write("boxes.txt", shown);
            copy.tell(1);
            copy.holdUntilKilled();
        });
        ASSERT_TRUE(held.heard().has_value());
    }
    ASSERT_EQ(seriesFiles().size(), 1u);
    const QString kept = folder.filePath(seriesFiles()[0]);
    EXPECT_EQ(masses(kept), kFortyMasses);
    EXPECT_EQ(QString::fromUtf8(folder.read("boxes.txt")),
              "Program nie został poprawnie zamkniety. Pomiary przerwanej serii zapisano w "
              "pliku:\r\n" +
                  QDir::toNativeSeparators(kept) +
                  "\r\nBazy danych programu nie mozna było oproznic; program oprozni ja, gdy "
                  "inny program ja zwolni.\r\n-2147467259  Could not update; currently "
                  "locked.\n");
    other.run("COMMIT;");

    Program next{folder.path()};
    ASSERT_EQ(Module1::Main(next), std::nullopt);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(seriesFiles(), QStringList{QFileInfo(kept).fileName()});
    EXPECT_EQ(masses(folder.filePath("dane.mdb")), "");
    EXPECT_EQ(next.glowna->data.Adodc1.recordset()->RecordCount(), 0);
}

// A run killed while it kept an interrupted series leaves the file it was building beside the
// name it was to take, with its journal. The next start removes them and keeps the series once.
TEST_F(GlownaLoadTest, AKeepCutShortByAHardEndIsRemovedAndTheSeriesKeptOnce) {
    startFirstCopyWith(40);
    killFirstCopy();
    {
        test::ForkedCopy keeping([&](test::ForkedCopy& copy) {
            Program second{folder.path()};
            QTimer watch;
            watch.callOnTimeout([&] {
                if (second.pasek.isLoaded()) {
                    watch.stop();
                    copy.tell(1);
                    copy.awaitGoOn();
                }
            });
            watch.start(0);
            (void)Module1::Main(second);
            _exit(2);
        });
        ASSERT_TRUE(keeping.heard().has_value());
    }
    const QStringList left = QDir(folder.path()).entryList({"Seria *"}, QDir::Files);
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    EXPECT_TRUE(left[1].endsWith("-journal")) << left.join(' ').toStdString();
    EXPECT_TRUE(seriesFiles().isEmpty());

    Program next{folder.path()};
    dialogs->answerMessageBox(ui::vbOK);
    ASSERT_EQ(Module1::Main(next), std::nullopt);

    EXPECT_EQ(masses(keptSeries()), kFortyMasses);
    EXPECT_EQ(QDir(folder.path()).entryList({"Seria *"}, QDir::Files), seriesFiles());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith("Program nie został poprawnie zamkniety."));
}

// A series that cannot be kept at the next start, the disk being full, stays in the store as
// the current series: the program starts, says why naming the file, and the close asks to save.
TEST_F(GlownaLoadTest, AnInterruptedSeriesThatCannotBeKeptStaysAndTheProgramStarts) {
    startFirstCopyWith(40);
    killFirstCopy();
    Program next{folder.path()};
    dialogs->answerMessageBox(ui::vbOK);
    {
        const test::FullDisk full;
        ASSERT_EQ(Module1::Main(next), std::nullopt);
    }

    EXPECT_TRUE(seriesFiles().isEmpty()) << seriesFiles().join(' ').toStdString();
    ASSERT_EQ(boxes().size(), 1u);
    const QString notSaved = "Pomiary nie zostały zapisane i pozostaja w programie.\r\n" +
                             QDir::toNativeSeparators(folder.filePath("Seria "));
    EXPECT_TRUE(boxes()[0].text.startsWith(notSaved)) << boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes()[0].text.contains(".ser\r\n")) << boxes()[0].text.toStdString();
    EXPECT_EQ(boxes()[0].style, 16);
    Glowna& glowna = next.glowna.get();
    EXPECT_EQ(glowna.data.Adodc1.recordset()->RecordCount(), 40);
    EXPECT_EQ(masses(folder.filePath("dane.mdb")), kFortyMasses);

    dialogs->answerMessageBox(ui::vbNo);
    glowna.close();
    ASSERT_TRUE(test::waitUntil([&] { return next.endCode().has_value(); }, 10000));
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(dialogs->pendingAnswers(), 0u);
}

// A clean close leaves nothing to keep: the next start shows no message and writes no file.
TEST_F(GlownaLoadTest, AfterACleanCloseTheNextStartFindsNothingToKeep) {
    {
        Program first{folder.path()};
        ASSERT_EQ(Module1::Main(first), std::nullopt);
        weigh(first.glowna.get(), 3);
        dialogs->answerMessageBox(ui::vbNo);
        first.glowna->close();
        ASSERT_TRUE(test::waitUntil([&] { return first.endCode().has_value(); }, 10000));
    }
    Program next{folder.path()};
    ASSERT_EQ(Module1::Main(next), std::nullopt);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(seriesFiles().isEmpty());
}

} // namespace
