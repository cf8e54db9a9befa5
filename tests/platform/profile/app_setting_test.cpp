/*
 * Checks that program settings are saved and read back by title, section and key, and what the
 * resulting file looks like. The fixture points XDG_CONFIG_HOME at a temporary folder before each
 * test and puts the old value back afterwards, so the tests start with no settings and leave the
 * user's own alone. A setting's path is therefore asked for inside a test body, after SetUp has
 * run.
 */
#include "platform/profile/app_setting.h"

#include "platform/core/config_folder.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <vector>

namespace {

// Each test keeps its settings in a configuration folder of its own.
class AppSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_saved); }

    test::TempFolder m_config;
    QByteArray m_saved;
};

TEST_F(AppSettingTest, NothingStoredReadsAsEmpty) {
    EXPECT_EQ(AppSetting::read("Pomiar [1]", "Setup\\Cykl", "Okno1"), "");
    // Reading must not create the settings file as a side effect.
    EXPECT_FALSE(QFile::exists(AppSetting::filePath()));
}

TEST_F(AppSettingTest, SavedTextsReadBackExactly) {
    // Texts that an INI file would easily alter: outer blanks and quotes, an equals sign,
    // non-ASCII letters and a long run of 3000 characters. They share one key, so each save also
    // replaces the text before it.
    const std::vector<QString> values = {
        "12,5", "",       " leading and trailing ", "\"quoted\"", "'single'",
        "a=b",  "zażółć", QString(3000, u'x')};
    for (const QString& value : values) {
        AppSetting::save("Pomiar [1]", "Setup\\Wykres", "Tekst", value);
        EXPECT_EQ(AppSetting::read("Pomiar [1]", "Setup\\Wykres", "Tekst"), value)
            << value.left(40).toStdString();
    }
}

TEST_F(AppSettingTest, EachTitleHasItsOwnEntries) {
    // The same key is saved under two titles and two sections; a mix-up in either part would
    // return a neighbour's number.
    AppSetting::save("Pomiar [1]", "Setup\\Cykl", "Okno1", "1");
    AppSetting::save("Pomiar [2]", "Setup\\Cykl", "Okno1", "2");
    AppSetting::save("Pomiar [1]", "Setup\\Wykres", "Okno1", "3");
    EXPECT_EQ(AppSetting::read("Pomiar [1]", "Setup\\Cykl", "Okno1"), "1");
    EXPECT_EQ(AppSetting::read("Pomiar [2]", "Setup\\Cykl", "Okno1"), "2");
    EXPECT_EQ(AppSetting::read("Pomiar [1]", "Setup\\Wykres", "Okno1"), "3");
    EXPECT_EQ(AppSetting::read("Pomiar [3]", "Setup\\Cykl", "Okno1"), "");
}

TEST_F(AppSettingTest, SettingsAreAReadableFileInTheConfigurationFolder) {
    AppSetting::save("Pomiar [1]", "Setup\\Cykl", "Okno1", "08:00");
    AppSetting::save("Pomiar [1]", "Setup\\Cykl", "Okno1", "09:00");
    AppSetting::save("Pomiar [1]", "Setup\\Cykl", "Okno2", "10:00");
    EXPECT_EQ(AppSetting::filePath(), rt::UserConfigFolder() + "/Pomiar/settings.ini");
    QFile file(AppSetting::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Title and section are joined with a backslash into one header, whose inner "]" does not end
    // it. The second save of Okno1 replaces 08:00 in place, so the key appears once, ahead of
    // Okno2.
    EXPECT_EQ(file.readAll(), "[Pomiar [1]\\Setup\\Cykl]\r\nOkno1=09:00\r\nOkno2=10:00\r\n");
}

} // namespace
