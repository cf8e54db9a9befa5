/*
 * Runs the generation of a language file over counting test windows and checks the bytes it
 * leaves. addWindow registers a window with a function that loads it on request, and generate
 * hands the collection to GenerujPlikJezykowy with a callback that counts the ends. The resulting
 * file holds the messages first, then the printed report if one is set, then the windows, and
 * translations already present are kept.
 */
#include "app/core/language_generation.h"

#include "app/core/program_state.h"

#include "platform/report/data_report.h"
#include "platform/ui/label.h"

#include "tests/app/core/test_program.h"
#include "tests/app/core/test_window.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

// The section names of a file, in file order.
QStringList sectionsOf(const QByteArray& file) {
    QStringList sections;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes
    // before the name is compared.
    for (const QByteArray& line : file.split('\n'))
        if (line.startsWith('['))
            sections.append(QString::fromLatin1(line.trimmed()));
    return sections;
}

class LanguageGenerationTest : public ::testing::Test {
protected:
    // A window that counts its loads, added to the pass under its name.
    test::TestWindow& addWindow(const QString& name, const QString& caption) {
        // The vector owns the windows through pointers, so this reference and the one captured
        // below stay valid when later calls make the vector grow.
        auto& window = *m_windows.emplace_back(std::make_unique<test::TestWindow>(name));
        window.setCaption(caption);
        window.add<ui::Label>("Label1", {}, name + QStringLiteral(" label"));
        // The window is loaded only when the pass asks for it, which lets the loads counter show
        // which windows the pass visited.
        m_translated.add(name, [&window]() -> ui::Form& {
            window.load();
            return window;
        });
        return window;
    }

    void generate() {
        Module1::GenerujPlikJezykowy(m_program.state, m_translated, [this] { ++m_ends; });
    }

    test::TestProgram m_program;
    TranslatedWindows m_translated;
    std::vector<std::unique_ptr<test::TestWindow>> m_windows;
    int m_ends = 0;
};

TEST_F(LanguageGenerationTest, WritesMessagesAndTheWindowsOfThePassInItsOrderThenEnds) {
    m_program.writeLanguageFile("[]\r\nok=y\r\n");
    m_program.write(QStringLiteral("opisy.ini"), "[opisy]\r\nold=1\r\n");
    // The windows are added as Pasek, frmLanguage, Glowna, but the file gets Glowna's section D4
    // before Pasek's D7. The order belongs to the pass and not to the calls here, and frmLanguage
    // is passed over without a load.
    auto& pasek = addWindow(QStringLiteral("Pasek"), QStringLiteral("Tworzenie raportu"));
    auto& language = addWindow(QStringLiteral("frmLanguage"), QStringLiteral("language"));
    auto& glowna = addWindow(QStringLiteral("Glowna"), QStringLiteral("Teralis Pondero"));
    generate();

    EXPECT_EQ(m_ends, 1);
    // The old section is gone, so opisy.ini is started afresh and not added to.
    EXPECT_EQ(m_program.read(QStringLiteral("opisy.ini")), "[]\r\nok=n\r\n");
    const QByteArray file = m_program.languageFile();
    EXPECT_EQ(sectionsOf(file), (QStringList{"[]", "[MSG]", "[D4]", "[D7]"}));
    EXPECT_TRUE(file.startsWith("[]\r\nok=n\r\n[MSG]\r\nMSG_0="));
    EXPECT_TRUE(file.endsWith("[D4]\r\nx=Teralis Pondero\r\nGlowna label=Glowna label\r\n"
                              "[D7]\r\nx=Tworzenie raportu\r\nPasek label=Pasek label\r\n"));
    EXPECT_EQ(glowna.loads, 1);
    EXPECT_EQ(pasek.loads, 1);
    EXPECT_TRUE(glowna.isLoaded() && pasek.isLoaded());
    EXPECT_EQ(language.loads, 0);
    EXPECT_EQ(m_program.state.Komunikaty[5], u"Czy chcesz zakonczyc program?");
}

TEST_F(LanguageGenerationTest, KeepsTheTranslationsAlreadyInTheFile) {
    // D7 stands before MSG and lacks the label's key. The translated caption and MSG_5 must
    // survive, while the missing label is added inside the existing D7 section.
    m_program.writeLanguageFile(
        "[]\r\nok=y\r\n[D7]\r\nx=Creating report\r\n[MSG]\r\nMSG_5=Exit?\r\n");
    addWindow(QStringLiteral("Pasek"), QStringLiteral("Tworzenie raportu"));
    generate();
    const QByteArray file = m_program.languageFile();
    EXPECT_TRUE(file.contains("[D7]\r\nx=Creating report\r\nPasek label=Pasek label\r\n"));
    EXPECT_TRUE(file.contains("\r\nMSG_5=Exit?\r\n"));
}

TEST_F(LanguageGenerationTest, WritesThePrintedReportsSectionAfterTheMessages) {
    m_program.writeLanguageFile("[]\r\nok=y\r\n");
    report::DataReport raport(QStringLiteral("Raport1"));
    raport.setCaption(QStringLiteral("Raport z wazen"));
    report::Control label;
    label.caption = QStringLiteral("Pomiary");
    raport.addSection(report::SectionKind::ReportHeader, "ReportHeader", 3630).add(label);
    // The report is a local of this test, captured by reference, so it has to outlive the call to
    // generate().
    m_translated.setReport([&raport]() -> report::DataReport& { return raport; });
    addWindow(QStringLiteral("Pasek"), QStringLiteral("Tworzenie raportu"));
    generate();
    const QByteArray file = m_program.languageFile();
    EXPECT_EQ(sectionsOf(file), (QStringList{"[]", "[MSG]", "[Rp1]", "[D7]"}));
    // The report's caption is stored under the key RP1_N, while a control's caption serves as its
    // own key.
    EXPECT_TRUE(file.contains("[Rp1]\r\nRP1_N=Raport z wazen\r\nPomiary=Pomiary\r\n[D7]"));
}

} // namespace
