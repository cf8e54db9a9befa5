/*
 * Checks the structure of the report and that the supplied language files cover its texts. One
 * test fixes the bands with their heights and some controls; the other translates a fresh report
 * against each supplied file.
 */
#include "app/series/raport1.h"

#include "app/core/form_translation.h"
#include "app/series/data_environment.h"

#include "tests/app/core/test_program.h"

#include <gtest/gtest.h>

namespace {

TEST(Raport1, HasTheFiveBandsOfItsDesignInOrder) {
    DataEnvironment1 environment;
    Raport1 raport(environment);
    QStringList names;
    for (const report::Section& band : raport.sections())
        names << band.name() + QLatin1Char(' ') + QString::number(band.Height());
    EXPECT_EQ(names, (QStringList{"ReportHeader 3630", "PageHeader 285", "Command2_Detail 285",
                                  "PageFooter 390", "ReportFooter 216"}));
    EXPECT_EQ(raport.Sections(1).controls().size(), 6u + 22u);
    EXPECT_EQ(raport.Sections("PageFooter").Controls("Label33").caption, u"%p z %P");
}

class Raport1SuppliedTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(Raport1SuppliedTexts, TheSuppliedLanguageFilesHoldEveryTextOfTheReport) {
    test::TestProgram program;
    const QByteArray content = program.useSuppliedLanguageFile(QString::fromLatin1(GetParam()));
    DataEnvironment1 environment;
    Raport1 raport(environment);
    modOpisyDodatkowe::TranslateReport(program.state, raport);
    // Translating writes entries that the language file lacks into it, so unchanged content means
    // that the file already held every text of the report.
    EXPECT_EQ(program.languageFile(), content);
}

INSTANTIATE_TEST_SUITE_P(Files, Raport1SuppliedTexts,
                         ::testing::Values("Deutsch.lag", "English.lag", "Polski.lag"));

} // namespace
