/*
 * Keeps the user's short and long date formats, reads them through Windows-style locale calls and
 * applies them to date and time texts. A format set by the user is stored in a small configuration
 * file and wins over the one the locale supplies. The fixture gives each test an empty
 * configuration folder and the Polish locale, so a test sees no stored formats but those it sets
 * or writes itself. Refused and failed calls must leave the file as it was.
 */
#include "platform/core/user_locale.h"

#include "platform/core/config_folder.h"
#include "platform/core/last_error.h"

#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <sys/stat.h>

#include <tuple>

namespace {

// Points the user's configuration folder at a fresh temporary folder for one test.
class UserLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        // Redirected before the locale calls of a test, which would otherwise read and change the
        // formats of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland));
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", m_saved);
        rt::resetUserLocale();
    }
    static QByteArray read(win32::LCTYPE type) {
        char buffer[100] = {};
        // The count includes the terminating zero and is 0 on failure, so a successful read is
        // above 0.
        const int copied = win32::GetLocaleInfoA(0, type, buffer, sizeof buffer);
        EXPECT_GT(copied, 0);
        return QByteArray(buffer);
    }
    test::TempFolder m_config;
    QByteArray m_saved;
};

TEST_F(UserLocaleTest, FormatsSetAtStartUpGovernTheDateTexts) {
    ASSERT_EQ(win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd"), win32::TRUE);
    ASSERT_EQ(win32::SetLocaleInfoA(0, win32::LOCALE_SLONGDATE, "d MMMM yyyy"), win32::TRUE);
    EXPECT_EQ(read(win32::LOCALE_SSHORTDATE), "yyyy-MM-dd");
    EXPECT_EQ(read(win32::LOCALE_SLONGDATE), "d MMMM yyyy");

    const QDate date(2024, 3, 7);
    EXPECT_EQ(rt::ShortDateText(date), "2024-03-07");
    // The pattern is the user's, but the month name comes from the locale, here in its Polish form
    // within a date.
    EXPECT_EQ(rt::LongDateText(date), "7 marca 2024");
    EXPECT_EQ(rt::TimeText(QTime(8, 5, 9)), "08:05:09");
    EXPECT_EQ(rt::GeneralDateText(QDateTime(date, QTime(8, 5, 9))), "2024-03-07 08:05:09");
    // Midnight counts as no time, so the date stands alone; in the next line day 0, 30 December
    // 1899, counts as no date and the time stands alone.
    EXPECT_EQ(rt::GeneralDateText(QDateTime(date, QTime(0, 0))), "2024-03-07");
    EXPECT_EQ(rt::GeneralDateText(QDateTime(QDate(1899, 12, 30), QTime(0, 1, 30))), "00:01:30");
}

TEST_F(UserLocaleTest, FormatsStayForTheUserInTheConfigurationFolder) {
    win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, "dd-MM-yyyy");
    // Setting a format again replaces its line, so the file holds one line for each format.
    win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
    win32::SetLocaleInfoA(0, win32::LOCALE_SLONGDATE, "d MMMM yyyy");
    QFile file(rt::UserConfigFolder() + "/Pomiar/locale.conf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "sShortDate=yyyy-MM-dd\nsLongDate=d MMMM yyyy\n");
}

TEST_F(UserLocaleTest, AFormatThatCannotBeStoredOnAFullDiskFailsAndTheKeptOnesStay) {
    ASSERT_EQ(win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd"), win32::TRUE);
    int stored = win32::TRUE;
    {
        // The disk counts as full within this block alone, so the check of the file afterwards
        // runs under normal conditions.
        const test::FullDiskForFiles full;
        stored = win32::SetLocaleInfoA(0, win32::LOCALE_SLONGDATE, "d MMMM yyyy");
    }
    EXPECT_EQ(stored, win32::FALSE);
    EXPECT_EQ(m_config.read("Pomiar/locale.conf"), "sShortDate=yyyy-MM-dd\n");
}

TEST_F(UserLocaleTest, FormatsKeptByAnEarlierRunAreRead) {
    QDir(m_config.path()).mkpath("Pomiar");
    // Written after the fixture has set the locale, so the formats must not be read for good
    // before their first use. The order of the lines is the reverse of what the program writes and
    // does not matter.
    m_config.write("Pomiar/locale.conf", "sLongDate=d MMMM yyyy\nsShortDate=dd-MM-yyyy\n");
    EXPECT_EQ(rt::ShortDateText(QDate(2024, 3, 7)), "07-03-2024");
    EXPECT_EQ(read(win32::LOCALE_SLONGDATE), "d MMMM yyyy");
}

// The file as a start finds it, set to what it holds already: a start sets both date formats.
TEST_F(UserLocaleTest, SettingTheFormatsAFileKeepsLeavesTheFileAlone) {
    QDir(m_config.path()).mkpath("Pomiar");
    m_config.write("Pomiar/locale.conf", "sShortDate=yyyy-MM-dd\nsLongDate=d MMMM yyyy\n");
    const QByteArray path = m_config.filePath("Pomiar/locale.conf").toLocal8Bit();
    // A file replaced by a new one shows in the inode number, one rewritten in place in the
    // modification time, which is compared to the nanosecond.
    auto identity = [&] {
        struct stat status {};
        EXPECT_EQ(stat(path.constData(), &status), 0);
        return std::tuple(status.st_ino, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    };
    const auto before = identity();
    EXPECT_EQ(win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd"), win32::TRUE);
    EXPECT_EQ(win32::SetLocaleInfoA(0, win32::LOCALE_SLONGDATE, "d MMMM yyyy"), win32::TRUE);
    EXPECT_EQ(identity(), before);
    EXPECT_EQ(m_config.read("Pomiar/locale.conf"),
              "sShortDate=yyyy-MM-dd\nsLongDate=d MMMM yyyy\n");
}

TEST_F(UserLocaleTest, UnsetFormatsComeFromTheLocale) {
    // With no file in the folder the short date falls back to the locale's own pattern.
    EXPECT_EQ(read(win32::LOCALE_SSHORTDATE),
              QLocale(QLocale::Polish, QLocale::Poland).dateFormat(QLocale::ShortFormat).toUtf8());
    EXPECT_EQ(read(win32::LOCALE_STIMEFORMAT), "HH:mm:ss");
}

TEST_F(UserLocaleTest, ReadingFollowsTheWindowsBufferRules) {
    win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
    // A size of 0 asks for the space needed: ten characters and the terminating zero make 11.
    EXPECT_EQ(win32::GetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, nullptr, 0), 11);
    // Ten bytes would hold the characters but not the zero, so the call fails instead of cutting
    // the text.
    char small[10] = {};
    EXPECT_EQ(win32::GetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, small, sizeof small), 0);
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_INSUFFICIENT_BUFFER);
    char exact[11] = {};
    EXPECT_EQ(win32::GetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, exact, sizeof exact), 11);
    EXPECT_STREQ(exact, "yyyy-MM-dd");
}

TEST_F(UserLocaleTest, OnlyTheDateFormatsCanBeSet) {
    EXPECT_EQ(win32::SetLocaleInfoA(0, win32::LOCALE_STIMEFORMAT, "hh"), win32::FALSE);
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_INVALID_FLAGS);
    EXPECT_EQ(win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, nullptr), win32::FALSE);
    // Neither refused call may leave a file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(rt::UserConfigFolder() + "/Pomiar/locale.conf"));
}

} // namespace
