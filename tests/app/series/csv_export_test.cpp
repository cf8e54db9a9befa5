#include "app/series/csv_export.h"

#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "platform/db/recordset.h"
#include "platform/shell/shell.h"
#include "tests/app/series/series_fixture.h"
#include "tests/support/full_disk.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kHeader = "Lp;data;Godzina;Timer;Masa;Jm;LpTekst;Nr_wagi;status;Opis\r\n";

class CsvExportTest : public ::testing::Test, public test::SeriesFixture {
protected:
    CsvExportTest() {
        win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
        rt::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        auto recording = std::make_unique<shell::RecordingShell>();
        shell = recording.get();
        previousShell = shell::setBackend(std::move(recording));
    }
    ~CsvExportTest() override {
        shell::setBackend(std::move(previousShell));
        rt::resetUserLocale();
    }
    void exportTo(const QString& name) {
        EksportCSV(state, controls.Adodc1, folder.filePath(name));
    }

    shell::RecordingShell* shell;
    std::unique_ptr<shell::Backend> previousShell;
};

TEST_F(CsvExportTest, ANewFileGetsOneHeaderAndOneLinePerRowEachEndedByCrLf) {
    weigh({{12.5, "probka;A"}, {-3.0, QString()}});

    exportTo("wyniki.csv");

    EXPECT_EQ(folder.read("wyniki.csv"),
              kHeader + "1;2026-03-14;2026-03-14 09:26:53;10;12.5;g;1;1;;probka;A\r\n"
                        "2;2026-03-14;2026-03-14 09:26:53;20;-3;g;2;1;;\r\n");
    EXPECT_EQ(controls.Adodc1.recordset()->AbsolutePosition(), db::adPosEOF);
    EXPECT_EQ(shell->started(), (std::vector<shell::RecordingShell::Started>{
                                    {"xdg-open", {folder.filePath("wyniki.csv")}}}));
}

TEST_F(CsvExportTest, ACommaLocaleWritesTheMassWithItsDecimalComma) {
    rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland));
    weigh({{12.5}});
    exportTo("wyniki.csv");
    EXPECT_TRUE(folder.read("wyniki.csv").contains(";12,5;g;"));
}

TEST_F(CsvExportTest, TextsAreWrittenInTheCodePage) {
    weigh({{1.0, QStringLiteral("\u017c\u00f3\u0142w \u20ac")}});
    exportTo("wyniki.csv");
    EXPECT_TRUE(folder.read("wyniki.csv").endsWith(";\xBF\xF3\xB3w \x80\r\n"));
}

TEST_F(CsvExportTest, TheHeaderTakesTheExportSectionAndWritesTheMissingKeysBack) {
    folder.write("Language/Test.lag", "[EXPORT]\r\nMasa=Mass [g]\r\n");
    weigh({{1.0}});

    exportTo("wyniki.csv");

    EXPECT_TRUE(
        folder.read("wyniki.csv")
            .startsWith("Lp;data;Godzina;Timer;Mass [g];Jm;LpTekst;Nr_wagi;status;Opis\r\n"));
    const QByteArray language = folder.read("Language/Test.lag");
    EXPECT_TRUE(language.contains("Masa=Mass [g]"));
    EXPECT_TRUE(language.contains("LpTekst=LpTekst"));
}

TEST_F(CsvExportTest, FastExportAppendsWithoutAHeaderAndOpensNoViewer) {
    state.FastExportEnabled = true;
    weigh({{1.0}});
    exportTo("szybki.csv");
    Module1::NowaSeria(store);
    weigh({{2.0}});
    exportTo("szybki.csv");

    const QList<QByteArray> lines = folder.read("szybki.csv").split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0] + '\n', kHeader);
    EXPECT_TRUE(lines[1].startsWith("1;") && lines[1].contains(";1;g;"));
    EXPECT_TRUE(lines[2].startsWith("1;") && lines[2].contains(";2;g;"));
    EXPECT_TRUE(shell->started().empty());
}

TEST_F(CsvExportTest, AnExistingFileWithoutALineEndGetsTheFirstRowJoinedToItsLastLine) {
    folder.write("wyniki.csv", "stare");
    weigh({{1.0}});
    exportTo("wyniki.csv");
    EXPECT_TRUE(folder.read("wyniki.csv").startsWith("stare1;2026-03-14;"));
}

TEST_F(CsvExportTest, AFileThatCannotBeWrittenFailsWithNothingWrittenAndNoViewer) {
    weigh({{1.0}});
    EXPECT_THROW(exportTo("brak/wyniki.csv"), rt::RuntimeError);
    // A full disk: nothing of the export stays.
    EXPECT_THROW(EksportCSV(state, controls.Adodc1, "/dev/full"), rt::RuntimeError);
    EXPECT_TRUE(shell->started().empty());
}

// A new file does not appear, an existing one keeps its bytes, and nothing is left beside them;
// the next export to the new name still starts it with the header.
TEST_F(CsvExportTest, AnExportThatFailsOnAFullDiskLeavesEveryFileAsItWas) {
    state.FastExportEnabled = true;
    weigh({{1.0}});
    folder.write("stary.csv", "stare\r\n");
    // A first export writes the header's keys into the language file, so the full disk meets
    // only the export's own file.
    exportTo("probny.csv");
    const auto csvFiles = [&] { return QDir(folder.path()).entryList({"*.csv*"}, QDir::Files); };
    const QStringList files = csvFiles();
    {
        const test::FullDiskForFiles full;
        for (const char* name : {"nowy.csv", "stary.csv"}) {
            try {
                exportTo(name);
                ADD_FAILURE() << name << ": the export did not fail";
            } catch (const rt::RuntimeError& error) {
                EXPECT_EQ(error.description(), "Disk full: " + folder.filePath(name)) << name;
            }
        }
    }
    EXPECT_FALSE(folder.exists("nowy.csv"));
    EXPECT_EQ(folder.read("stary.csv"), "stare\r\n");
    EXPECT_EQ(csvFiles(), files);

    exportTo("nowy.csv");
    EXPECT_TRUE(folder.read("nowy.csv").startsWith(kHeader));
}

// A disk that fills up during the export cuts a write short. The export fails with a text that
// names the file; a complete earlier export keeps its bytes, a new file does not appear, nothing
// is left beside them and no viewer starts.
TEST_F(CsvExportTest, AnExportCutShortByADiskThatFillsUpFailsNamingTheFileAndLeavesItAsItWas) {
    // Rows enough that the export is written past the file's own buffer.
    weigh(QList<test::Weighing>(250, {1.0, QString(50, u'x')}));
    exportTo("pelny.csv");
    const QByteArray complete = folder.read("pelny.csv");
    const auto csvFiles = [&] { return QDir(folder.path()).entryList({"*.csv*"}, QDir::Files); };
    const QStringList files = csvFiles();
    const std::size_t viewersStarted = shell->started().size();
    struct Case {
        const char* name;
        // What a file may still grow to: the old content fits, the new rows do not.
        qsizetype room;
    };
    for (const Case& c :
         {Case{"pelny.csv", complete.size() * 3 / 2}, Case{"nowy.csv", complete.size() / 2}}) {
        const test::FullDiskForFiles full(static_cast<rlim_t>(c.room));
        try {
            exportTo(c.name);
            ADD_FAILURE() << c.name << ": the export did not fail";
        } catch (const rt::RuntimeError& error) {
            EXPECT_EQ(error.description(), "Disk full: " + folder.filePath(c.name)) << c.name;
        }
    }
    EXPECT_EQ(folder.read("pelny.csv"), complete);
    EXPECT_EQ(csvFiles(), files);
    EXPECT_EQ(shell->started().size(), viewersStarted);
}

TEST_F(CsvExportTest, AnEmptySeriesWritesNothing) {
    exportTo("wyniki.csv");
    EXPECT_FALSE(folder.exists("wyniki.csv"));
}

} // namespace
