/*
 * Runs the print command on a copied store in a temporary folder and checks the path from the
 * measurements to paper. print() pairs the rows of pomiary into temp, two to a line, while a
 * progress window is visible, and then opens the report preview; printing from the preview yields
 * a PDF whose text or pixels are read back. Copying handles events as it goes, so timers in the
 * tests can act in the middle of it. A failed or stopped copy must leave no preview, no progress
 * window and the default mouse pointer.
 */
#include "app/series/print_command.h"

#include "app/core/live_store.h"
#include "app/core/program_state.h"
#include "app/series/data_environment.h"
#include "platform/core/timestamp.h"
#include "platform/db/connection.h"
#include "platform/db/data_control.h"
#include "platform/report/report_preview.h"
#include "platform/ui/check_box.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/printer.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/scripted_dialogs.h"

#include "tests/support/grab_window.h"
#include "tests/support/pdf_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// Keeps the captions in memory. A label that was not set reads as an empty string, and reading it
// adds no entry to the map.
class Labels : public StatisticsLabels {
public:
    QString caption(StatisticsLabel label) const override {
        const auto found = captions.find(label);
        return found != captions.end() ? found->second : QString();
    }
    void setCaption(StatisticsLabel label, const QString& caption) override {
        captions[label] = caption;
    }
    std::map<StatisticsLabel, QString> captions;
};

// One line of temp as (Lp1, Lp2), 0 for an empty half.
using Line = std::pair<int, int>;

class PrintCommandTest : public ::testing::Test {
protected:
    PrintCommandTest() {
        QDir(m_folder.path()).mkdir(QStringLiteral("Language"));
        QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), m_folder.filePath("dane.mdb"));
        m_state.ProgramFolder = m_folder.path();
        m_state.PlikJezykowy = QStringLiteral("Test.lag");
        m_state.MasaFormat = QStringLiteral("#0.000");
        m_adodc1.setConnectionString(Module1::LiveConnectionText(m_folder.path()));
        // The environment starts on the same live store as the data control.
        m_environment.Open(m_adodc1.ConnectionString());
        QObject::connect(&m_check1, &ui::CheckBox::Click, [this] { ++m_check1Clicks; });
        m_check1.setValue(1);
        // Cleared after the set-up has changed the box, so that setting the starting value is not
        // counted as a click.
        m_check1Clicks = 0;
    }

    // Appends measurements Lp first ... first + count - 1 to table pomiary of a file: mass
    // 100 + Lp / 1000 g, taken on 7 March 2024 at 10:00 plus Lp seconds.
    void addMeasurements(int count, const QString& file = QStringLiteral("dane.mdb"),
                         const QString& description = QStringLiteral(" ")) {
        db::Recordset rows;
        rows.Open(QStringLiteral("select * from pomiary;"),
                  Module1::ConnectionText(m_folder.filePath(file)));
        // Numbering goes on from the rows already there, so a second call extends the table
        // instead of repeating Lp.
        const int first = rows.RecordCount() + 1;
        for (int lp = first; lp < first + count; ++lp) {
            // Lp 1 gives 10:00:01, and addSecs carries into the minutes, so Lp 61 gives 10:01:01.
            const QDateTime taken(QDate(2024, 3, 7), QTime(10, 0).addSecs(lp));
            rows.AddNew();
            rows.setField("Lp", lp);
            rows.setField("data", QDateTime(taken.date(), QTime(0, 0)));
            rows.setField("Godzina", taken);
            rows.setField("Timer", lp);
            rows.setField("Masa", 100.0 + lp / 1000.0);
            rows.setField("Jm", "g");
            rows.setField("Opis", description);
            rows.Update();
        }
    }

    std::vector<Line> tempLines(const QString& file = QStringLiteral("dane.mdb")) const {
        db::Recordset rows;
        rows.Open(QStringLiteral("temp"), Module1::ConnectionText(m_folder.filePath(file)));
        std::vector<Line> lines;
        for (; !rows.Eof(); rows.MoveNext())
            lines.emplace_back(rows.Fields("Lp1").toInt(), rows.Fields("Lp2").toInt());
        return lines;
    }

    void print() { m_command.mnudrukuj_Click(); }

    report::ReportPreview* preview() const {
        // ifLoaded() does not create the report, so null from here means that print() opened none.
        Raport1* raport = m_raport.ifLoaded();
        return raport != nullptr ? raport->preview() : nullptr;
    }

    // Prints the report shown in the preview and gives the text of its pages.
    QStringList printedPages() {
        if (preview() == nullptr)
            return {};
        preview()->print();
        // The job list grows with each print, so the newest PDF is its last entry.
        return test::pdfPages(m_printers->jobs().back());
    }

    test::TempFolder m_folder;
    ui::ScopedPdfPrinters m_printers{m_folder.path()};
    ProgramState m_state;
    ui::CheckBox m_check1;
    int m_check1Clicks = 0;
    Labels m_labels;
    db::DataControl m_adodc1;
    QWidget m_toolbar;
    ui::FormRef<Pasek> m_pasek{[this] { return std::make_unique<Pasek>(m_state); }};
    DataEnvironment1 m_environment;
    report::ReportRef<Raport1> m_raport{
        [this] { return std::make_unique<Raport1>(m_environment); }};
    // Built from the members above, so it must stay declared after them: members are constructed
    // in declaration order and destroyed in reverse.
    PrintCommand m_command{
        {m_state, m_check1, m_labels, m_adodc1, m_toolbar, m_pasek, m_environment, m_raport}};
};

struct PairingCase {
    int measurements;
    QString lblLiczba;
    std::vector<Line> lines;
};

class PrintCommandPairing : public PrintCommandTest,
                            public ::testing::WithParamInterface<PairingCase> {};

TEST_P(PrintCommandPairing, PutsMeasurementROnTheLeftAndRowsPlusROnTheRight) {
    addMeasurements(GetParam().measurements);
    m_labels.setCaption(StatisticsLabel::lblLiczba, GetParam().lblLiczba);
    print();
    EXPECT_EQ(tempLines(), GetParam().lines);
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(preview()->isVisible());
}

// With n measurements in step with the statistics there are n / 2 lines, rounded up. Five give 3
// lines: 1 with 1 + 3 = 4, 2 with 5, and 3 alone because there is no sixth.
INSTANTIATE_TEST_SUITE_P(
    Counts, PrintCommandPairing,
    ::testing::Values(PairingCase{0, "", {}}, PairingCase{1, "1", {{1, 0}}},
                      PairingCase{2, "2", {{1, 2}}}, PairingCase{5, "5", {{1, 4}, {2, 5}, {3, 0}}},
                      // The statistics one behind the table leave its last row out.
                      PairingCase{6, "5", {{1, 4}, {2, 5}, {3, 0}}}));

TEST_F(PrintCommandTest, PrintsTheStatisticsAndTwoMeasurementsPerLineInTheirFormats) {
    addMeasurements(5);
    m_labels.setCaption(StatisticsLabel::lblLiczba, "5");
    m_labels.setCaption(StatisticsLabel::lblMin, "100,0010");
    m_labels.setCaption(StatisticsLabel::lblSuma, "500,0150");
    m_labels.setCaption(StatisticsLabel::lblEOdch, "0,0016");
    // Starts unticked to show that print() ticks the box itself and raises Click once.
    m_check1.setValue(0);
    m_check1Clicks = 0;
    print();

    EXPECT_EQ(m_check1.Value(), 1);
    EXPECT_EQ(m_check1Clicks, 1);
    EXPECT_FALSE(m_pasek.isLoaded());
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->windowTitle(), QStringLiteral("Raport z ważeń"));

    const QStringList pages = printedPages();
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    const auto hasLine = [&](const QString& pattern) {
        // MultilineOption lets ^ and $ match at each line of the page text and not just at its two
        // ends.
        return page.contains(QRegularExpression(pattern, QRegularExpression::MultilineOption));
    };
    EXPECT_TRUE(hasLine(R"(^\s*Raport z wazen\s*$)")) << page.toStdString();
    EXPECT_TRUE(hasLine(R"(Ilosc pomiarow:\s+5\s)"));
    EXPECT_TRUE(hasLine(R"(Wartosc minimalna:\s+100,0010\s)"));
    EXPECT_TRUE(hasLine(R"(Suma wazen:\s+500,0150)"));
    EXPECT_TRUE(hasLine(R"(Estymator odchylenia:\s+0,0016)"));
    EXPECT_TRUE(hasLine(R"(Lp\s+Data\s+Godzina\s+Timer\s+Masa\s+Jm\s+Opis\s+Lp\s+Data)"));
    // With three lines in the report, the first holds measurements 1 and 4. Either decimal sign is
    // accepted in the mass.
    EXPECT_TRUE(hasLine(R"(^\s*1\s+2024-03-07\s+10:00:01\s+1\s+100[.,]001\s+g\s+4\s+2024-03-07\s+)"
                        R"(10:00:04\s+4\s+100[.,]004\s+g\s*$)"));
    EXPECT_TRUE(hasLine(R"(^\s*2\s+2024-03-07\s+10:00:02\s+2\s+100[.,]002\s+g\s+5\s)"));
    // The third measurement has no partner, so the right half must be blank and not show zeros.
    EXPECT_TRUE(hasLine(R"(^\s*3\s+2024-03-07\s+10:00:03\s+3\s+100[.,]003\s+g\s*$)"));
    // pdftotext may read the narrow blanks round "z" as none.
    EXPECT_TRUE(hasLine(R"(^\s*1 ?z ?1\s*$)"));
}

TEST_F(PrintCommandTest, APrintAskedForWhileOneCopiesIsNotStarted) {
    addMeasurements(40);
    int nested = 0;
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (m_pasek.isLoaded() && m_pasek.ifLoaded()->isVisible()) {
            // Stopped before the nested call, or the timer could fire again during it and ask for
            // further prints.
            again.stop();
            ++nested;
            print();
        }
    });
    again.start(0);
    print();
    EXPECT_EQ(nested, 1);
    // Forty measurements make 20 lines; a second copy running inside the first would upset the
    // count or the order. The nested counter proves that the second print was really asked for.
    EXPECT_EQ(tempLines().size(), 20u);
    EXPECT_EQ(tempLines().back(), Line(20, 40));
    ASSERT_NE(preview(), nullptr);
    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", m_folder.path());
    EXPECT_TRUE(test::grabToPng(preview(), QDir(grabs).filePath("raport1_preview.png")));
}

TEST_F(PrintCommandTest, NumbersThePagesOfALongReport) {
    // A hundred measurements make 50 detail lines, too many for one page.
    addMeasurements(100);
    print();
    const QStringList pages = printedPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(R"(\n\s*1 ?z ?2\s*$)")));
    EXPECT_TRUE(pages[1].contains(QRegularExpression(R"(\n\s*2 ?z ?2\s*$)")));
    // Every page carries the column headings; only the first the report header.
    EXPECT_TRUE(pages[1].contains("Godzina"));
    EXPECT_FALSE(pages[1].contains("Statystyka wazen"));
}

TEST_F(PrintCommandTest, ALongDescriptionMakesItsLineTallerInsteadOfBeingCut) {
    addMeasurements(2, QStringLiteral("dane.mdb"),
                    QStringLiteral("probka z partii dwunastej suszona godzine"));
    print();
    const QStringList pages = printedPages();
    ASSERT_EQ(pages.size(), 1);
    // Both measurements share a line and carry the same description, so each word is due twice; a
    // cut text would lose some.
    for (const char* word : {"probka", "partii", "dwunastej", "suszona", "godzine"})
        EXPECT_EQ(pages[0].count(QString::fromLatin1(word)), 2) << word;
    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", m_folder.path());
    EXPECT_TRUE(test::grabToPng(preview(), QDir(grabs).filePath("raport1_long_description.png")));
}

TEST_F(PrintCommandTest, TranslatesTheReportFromSectionRp1ButNotItsValues) {
    QFile language(m_folder.filePath("Language/Test.lag"));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    // The section holds a few entries: the window title under RP1_N, and captions keyed by their
    // design text. The heading Data has none, so it stays as designed.
    language.write("[Rp1]\r\nRP1_N=Weighing report\r\nRaport z wazen=Weighing report\r\n"
                   "Ilosc pomiarow:=Count:\r\nLp=No.\r\n%p z %P=%p of %P\r\n");
    language.close();
    addMeasurements(1);
    m_labels.setCaption(StatisticsLabel::lblLiczba, "1");
    print();
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->windowTitle(), QStringLiteral("Weighing report"));
    const QString page = printedPages().value(0);
    EXPECT_TRUE(page.contains(QRegularExpression(R"(Count:\s+1\s)")));
    EXPECT_TRUE(page.contains(QRegularExpression(R"(No\.\s+Data\s+Godzina)")));
    EXPECT_TRUE(page.contains("1 of 1"));
    EXPECT_TRUE(page.contains("100.001"));
    // What the file lacked was written into it with the design's text.
    QFile written(m_folder.filePath("Language/Test.lag"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("\r\nStatystyka wazen=Statystyka wazen\r\n"));
}

TEST_F(PrintCommandTest, EscapeStopsTheCopyWithNoReportAndTheNextPrintStartsAfresh) {
    addMeasurements(400);
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        // Waits until the bar has passed 10, so that some lines are in temp when the key arrives
        // and the stop falls in mid-copy.
        if (Pasek* pasek = m_pasek.ifLoaded();
            pasek != nullptr && pasek->isVisible() && pasek->ProgressBar1->Value() > 10) {
            QTest::keyClick(pasek->ProgressBar1, Qt::Key_Escape);
            escape.stop();
        }
    });
    escape.start(0);
    print();
    // An inactive timer proves that Escape was sent; otherwise the copy would simply have run to
    // its end.
    EXPECT_FALSE(escape.isActive());
    EXPECT_EQ(preview(), nullptr);
    EXPECT_FALSE(m_pasek.isLoaded());
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    const std::size_t copied = tempLines().size();
    EXPECT_GT(copied, 0u);
    EXPECT_LT(copied, 200u);

    // The partial copy has to be cleared first: 400 measurements make exactly 200 lines, the first
    // pairing 1 with 1 + 200.
    print();
    const std::vector<Line> lines = tempLines();
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines.front(), Line(1, 201));
    EXPECT_EQ(lines.back(), Line(200, 400));
    EXPECT_NE(preview(), nullptr);
}

TEST_F(PrintCommandTest, WithASeriesFileOpenPrintsItsRowsAndRefillsItsOwnTemp) {
    addMeasurements(4);
    QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), m_folder.filePath("a.ser"));
    addMeasurements(3, QStringLiteral("a.ser"));
    // The environment was opened on dane.mdb by the constructor, so print() has to bring the
    // report to a.ser. The mass 100.004 belongs to a fourth row, which dane.mdb has and a.ser
    // lacks.
    m_adodc1.setConnectionString(Module1::ConnectionText(m_folder.filePath("a.ser")));
    print();
    EXPECT_EQ(tempLines(QStringLiteral("a.ser")), (std::vector<Line>{{1, 3}, {2, 0}}));
    EXPECT_TRUE(tempLines().empty());
    const QString page = printedPages().value(0);
    EXPECT_TRUE(page.contains("100.003"));
    EXPECT_FALSE(page.contains("100.004"));
}

TEST_F(PrintCommandTest, TheNextPrintClosesAPreviewLeftOpen) {
    addMeasurements(3);
    print();
    QPointer<report::ReportPreview> first = preview();
    ASSERT_NE(first, nullptr);
    print();
    // The old preview may be hidden and awaiting deletion, or already gone, in which case the
    // QPointer has turned null.
    EXPECT_TRUE(first == nullptr || !first->isVisible());
    ASSERT_NE(preview(), nullptr);
    EXPECT_NE(preview(), first);
    EXPECT_TRUE(preview()->isVisible());
    // Qt puts off deleteLater() until an event loop gets to it, so the pending deletion is forced
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr);
}

TEST_F(PrintCommandTest, WithoutAPrinterThePreviewSaysSoInTheMessageTablesWords) {
    m_state.Komunikaty[15] = QStringLiteral("Nie wykryto zainstalowanej drukarki!");
    m_state.Komunikaty[46] = QStringLiteral("B\u0142ad");
    addMeasurements(2);
    print();
    ASSERT_NE(preview(), nullptr);
    // Replaces the fixture's printers for the rest of the test. Having none does not hinder the
    // preview; the message comes when printing is asked for.
    ui::ScopedPdfPrinters noPrinter(std::nullopt);
    ui::ScopedScriptedDialogs dialogs;
    dialogs->answerMessageBox(ui::vbOK);
    preview()->print();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text, m_state.Komunikaty[15]);
    EXPECT_EQ(dialogs->shown()[0].style, ui::vbOKOnly);
    EXPECT_EQ(dialogs->shown()[0].title, m_state.Komunikaty[46]);
}

TEST_F(PrintCommandTest, ATempThatCannotBeEmptiedShowsNoReportOfOldLines) {
    addMeasurements(2);
    db::Connection store;
    store.Open(m_adodc1.ConnectionString());
    store.Execute("INSERT INTO temp (Lp1) VALUES (77)");
    // SQLite aborts each DELETE that reaches a row of temp from here on, so the old row 77 stays.
    // A preview would show it among the new lines, hence none may open.
    store.file()->exec("CREATE TRIGGER keep_temp BEFORE DELETE ON temp "
                       "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    print();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_FALSE(m_pasek.isLoaded());
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

TEST_F(PrintCommandTest, LooksAsDesignedOnPaper) {
    addMeasurements(6);
    m_labels.setCaption(StatisticsLabel::lblLiczba, "6");
    print();
    // Called for the PDF job it creates; the returned text is not needed.
    printedPages();
    const QImage page = test::pdfPageImage(m_printers->jobs().back(), 1, 144);
    ASSERT_FALSE(page.isNull());
    // 144 dots per inch: 10 twips to a dot, the margins 10 mm (56.7 dots).
    const auto darkNear = [&](double xTwips, double yTwips) {
        const int x = qRound(56.7 + xTwips / 10), y = qRound(56.7 + yTwips / 10);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(page.pixel(x + dx, y + dy)) < 160)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkNear(165, 2000)) << "left edge of the statistics frame";
    EXPECT_TRUE(darkNear(6945, 2000)) << "right edge of the statistics frame";
    EXPECT_TRUE(darkNear(4000, 1005)) << "top edge of the statistics frame";
    EXPECT_TRUE(darkNear(5000, 3402)) << "the rule right of the heading";
    // 3630 and 285 are the heights of the report header and the page header; 140 more is about the
    // middle of the first detail line, which is 285 tall.
    EXPECT_TRUE(darkNear(5101, 3630 + 285 + 140)) << "the line between the halves";
}

} // namespace
