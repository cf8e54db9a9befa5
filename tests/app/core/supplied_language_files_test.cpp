#include "app/core/message_table.h"

#include "tests/app/core/test_program.h"

#include <gtest/gtest.h>

namespace {

// The built-in texts as the program shows them, read with an empty language file.
std::array<QString, kKomunikatyCount> builtInTable() {
    test::TestProgram program;
    modOpisyDodatkowe::LoadKomunikaty(program.state);
    return program.state.Komunikaty;
}

bool hasBuiltInText(std::size_t n) {
    return n <= 32 || (n >= 45 && n <= 49);
}

class SuppliedLanguageFile : public ::testing::TestWithParam<const char*> {
protected:
    // A copy of the supplied file in a program folder of the test's own.
    void SetUp() override {
        m_content = m_program.useSuppliedLanguageFile(QString::fromLatin1(GetParam()));
    }

    test::TestProgram m_program;
    QByteArray m_content;
};

TEST_P(SuppliedLanguageFile, HoldsEveryMessageSoTheStartAddsNothing) {
    modOpisyDodatkowe::LoadKomunikaty(m_program.state);
    EXPECT_EQ(m_program.languageFile(), m_content);
    EXPECT_TRUE(m_content.startsWith("[]\r\nok=n\r\n"));
    EXPECT_FALSE(m_content.replace("\r\n", "").contains('\n'));
}

TEST_P(SuppliedLanguageFile, TranslatesEveryMessageOrInPolishGivesTheBuiltInTexts) {
    modOpisyDodatkowe::LoadKomunikaty(m_program.state);
    const auto builtIn = builtInTable();
    const bool polish = QByteArray(GetParam()) == "Polski.lag";
    for (std::size_t n = 0; n < kKomunikatyCount; ++n) {
        const QString& text = m_program.state.Komunikaty[n];
        if (polish || !hasBuiltInText(n))
            EXPECT_EQ(text, builtIn[n]) << n;
        else
            EXPECT_NE(text, builtIn[n]) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SuppliedLanguageFile,
                         ::testing::Values("Deutsch.lag", "English.lag", "Polski.lag"));

} // namespace
