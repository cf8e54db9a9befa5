/*
 * Checks how user-typed text is split into an optional date and an optional time. The result
 * depends on the short date format, so the fixture points the configuration folder at a temporary
 * one, and each test stores its format before it reads text. Text that does not fit raises a type
 * mismatch.
 */
#include "platform/core/date_text.h"

#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DateTextTest : public ::testing::Test {
protected:
    // The user's formats live in the configuration folder; each test has its own.
    void SetUp() override {
        // The old folder is remembered so that TearDown can hand the variable on to tests that
        // follow in the same process.
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_saved); }
    // A failed ASSERT leaves this helper and not the calling test, which would go on with the
    // previous format.
    void setShortDateFormat(const char* format) {
        ASSERT_TRUE(win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, format));
    }

private:
    test::TempFolder m_config;
    QByteArray m_saved;
};

// An empty date or time means that the text must yield no such part, not a default one.
struct ReadCase {
    const char* text;
    std::optional<QDate> date;
    std::optional<QTime> time;
};

TEST_F(DateTextTest, ReadsDatesTimesAndBothByTheShortDateFormat) {
    setShortDateFormat("dd.MM.yyyy");
    // The format is day first, so 5/3/24 is the fifth of March in spite of its slashes and short
    // year. Text that starts with a four-digit year is read year first all the same.
    const std::vector<ReadCase> cases = {
        {"23:59:50", std::nullopt, QTime(23, 59, 50)},
        {" 0:00:10 ", std::nullopt, QTime(0, 0, 10)},
        {"12:30", std::nullopt, QTime(12, 30)},
        {"05.03.2024", QDate(2024, 3, 5), std::nullopt},
        {"05.03.2024 12:00:30", QDate(2024, 3, 5), QTime(12, 0, 30)},
        {"12:00:30 5/3/24", QDate(2024, 3, 5), QTime(12, 0, 30)},
        {"2024-03-05 08:00:00", QDate(2024, 3, 5), QTime(8, 0)},
    };
    for (const ReadCase& c : cases) {
        const rt::DateTimeText read = rt::ReadDateTimeText(QString::fromLatin1(c.text));
        EXPECT_EQ(read.date, c.date) << c.text;
        EXPECT_EQ(read.time, c.time) << c.text;
    }
}

TEST_F(DateTextTest, FollowsTheOrderOfTheUsersFormat) {
    setShortDateFormat("yyyy-MM-dd");
    EXPECT_EQ(rt::ReadDateTimeText(QStringLiteral("2024-03-05")).date, QDate(2024, 3, 5));
    // The format changes within one test, so a reader that kept the first format would fail on the
    // second text.
    setShortDateFormat("MM/dd/yyyy");
    EXPECT_EQ(rt::ReadDateTimeText(QStringLiteral("03/05/2024")).date, QDate(2024, 3, 5));
}

TEST_F(DateTextTest, TextThatIsNoDateOrTimeIsATypeMismatch) {
    setShortDateFormat("yyyy-MM-dd");
    for (const char* text : {"", "abc", "25:00:00", "2024-02-30", "12:00 13:00",
                             "2024-01-01 2024-01-02", "12:00 x", "1,5"}) {
        try {
            rt::ReadDateTimeText(QString::fromLatin1(text));
            // Reached when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << text;
        } catch (const rt::RuntimeError& error) {
            EXPECT_EQ(error.number(), rt::kTypeMismatch) << text;
        }
    }
}

} // namespace
