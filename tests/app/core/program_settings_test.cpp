/*
 * Checks how the settings in ustawienia.ini are read with their defaults, loaded into the program
 * state and saved again. ReadSetting returns the raw text of one key; WczytajUstawienia converts
 * texts into the fields of the state and ZapiszUstawienia writes those fields back. Reading
 * creates no file, and saving leaves foreign keys alone.
 */
#include "app/core/program_settings.h"

#include "app/core/program_state.h"

#include "tests/app/core/test_program.h"

#include <gtest/gtest.h>

namespace {

using namespace SettingKeys;

// The expected text is the stored form, so a boolean setting has the default 0 here and not False.
struct DefaultCase {
    SettingKey key;
    const char16_t* expected;
};

TEST(ProgramSettings, EveryKeyReadsItsDefaultWhenThereIsNoSettingsFile) {
    test::TestProgram program;
    const std::vector<DefaultCase> cases = {
        {kNrWagi, u"1"},
        {kLanguage, u"Deutsch.lag"},
        {kLanguageShown, u"0"},
        {kMasaFormat, u"#0.0000"},
        {kMasaFormatOptions, u"#0.00000"},
        {kSpeed, u"9600"},
        {kComm, u"1"},
        {kHostIP, u"192.168.0.100"},
        {kHostPort, u"4001"},
        {kType, u"2"},
        {kMax, u"0"},
        {kMin, u"0"},
        {kWartMax, u"0"},
        {kWartMin, u"0"},
        {kPomiarShowNote, u"0"},
        {kPomiarShowSave, u"0"},
        {kFastExportEnabled, u"0"},
        {kFastExportFileName, u"FastExportFile"},
        {kCmdSendUnstable, u"SI"},
        {kCmdSendStable, u"S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSetting(program.state, c.key), QString::fromUtf16(c.expected))
            << c.key.key.toString().toStdString();
    // Twenty reads without a file must not create one; only saving does.
    EXPECT_FALSE(program.exists(QStringLiteral("ustawienia.ini")));
}

TEST(ProgramSettings, TheFirstStartWritesTheSixKeysWithTheirDefaults) {
    test::TestProgram program;
    // Loading comes first because saving writes what the state holds, and the defaults get into
    // the state by loading.
    mUstawienia::WczytajUstawienia(program.state);
    mUstawienia::ZapiszUstawienia(program.state);
    EXPECT_EQ(program.read(QStringLiteral("ustawienia.ini")),
              "[EXPORT]\r\n"
              "fastExportEnabled=False\r\n"
              "fastExportFileName=FastExportFile\r\n"
              "[ustawienia]\r\n"
              "pomiarShowNote=False\r\n"
              "pomiarShowSave=False\r\n"
              "[COMMANDS]\r\n"
              "CMD_SEND_UNSTABLE=SI\r\n"
              "CMD_SEND_STABLE=S\r\n");
}

TEST(ProgramSettings, LoadTakesTheStoredValuesAndSaveWritesBooleansAsTrueOrFalse) {
    test::TestProgram program;
    // The three booleans use different spellings of true: 1, mixed letter case and -1. Nr_wagi is
    // not among the saved keys and must pass through untouched.
    program.write(QStringLiteral("ustawienia.ini"), "[ustawienia]\r\n"
                                                    "Nr_wagi=7\r\n"
                                                    "pomiarShowNote=1\r\n"
                                                    "pomiarShowSave=tRuE\r\n"
                                                    "[EXPORT]\r\n"
                                                    "fastExportEnabled=-1\r\n"
                                                    "fastExportFileName=\r\n"
                                                    "[COMMANDS]\r\n"
                                                    "CMD_SEND_UNSTABLE=SIU\r\n"
                                                    "CMD_SEND_STABLE=SU\r\n");
    mUstawienia::WczytajUstawienia(program.state);
    EXPECT_TRUE(program.state.PomiarShowNote);
    EXPECT_TRUE(program.state.PomiarShowSave);
    EXPECT_TRUE(program.state.FastExportEnabled);
    // An empty name that is present in the file is kept; the default FastExportFile is for a
    // missing key or a name that is refused.
    EXPECT_EQ(program.state.FastExportFileName, u"");
    EXPECT_EQ(program.state.CmdSendUnstable, u"SIU");
    EXPECT_EQ(program.state.CmdSendStable, u"SU");

    // One field is changed between loading and saving, so the file has to follow the state:
    // PomiarShowSave turns to False, while 1 and -1 are rewritten as True.
    program.state.PomiarShowSave = false;
    mUstawienia::ZapiszUstawienia(program.state);
    EXPECT_EQ(program.read(QStringLiteral("ustawienia.ini")), "[ustawienia]\r\n"
                                                              "Nr_wagi=7\r\n"
                                                              "pomiarShowNote=True\r\n"
                                                              "pomiarShowSave=False\r\n"
                                                              "[EXPORT]\r\n"
                                                              "fastExportEnabled=True\r\n"
                                                              "fastExportFileName=\r\n"
                                                              "[COMMANDS]\r\n"
                                                              "CMD_SEND_UNSTABLE=SIU\r\n"
                                                              "CMD_SEND_STABLE=SU\r\n");
}

TEST(ProgramSettings, AFastExportNameThatNamesAFolderTooReadsAsTheDefault) {
    // Either kind of slash, or the parent folder alone, makes the name unusable, and the whole
    // name is replaced by the default and not shortened.
    for (const QByteArray& name : {QByteArray("..\\..\\victim"), QByteArray("/tmp/victim"),
                                   QByteArray("sub/victim"), QByteArray("..")}) {
        test::TestProgram program;
        program.write(QStringLiteral("ustawienia.ini"),
                      "[EXPORT]\r\nfastExportFileName=" + name + "\r\n");
        mUstawienia::WczytajUstawienia(program.state);
        EXPECT_EQ(program.state.FastExportFileName, u"FastExportFile") << name.toStdString();
    }
    test::TestProgram program;
    // A dot inside the name is allowed, so Wyniki.2026 is taken over as it stands.
    program.write(QStringLiteral("ustawienia.ini"),
                  "[EXPORT]\r\nfastExportFileName=Wyniki.2026\r\n");
    mUstawienia::WczytajUstawienia(program.state);
    EXPECT_EQ(program.state.FastExportFileName, u"Wyniki.2026");
}

struct BooleanCase {
    QByteArray text;
    bool expected;
};

TEST(ProgramSettings, BooleanTextsAndNumbersConvertAndAnythingElseCountsAsTheDefault) {
    // Any number other than 0 counts as true, 42 as well as -1. The text 1x is not a number as a
    // whole, so it gives the default, false, just as yes and the empty text do.
    const std::vector<BooleanCase> cases = {
        {"True", true}, {"FALSE", false}, {"false", false}, {"0", false}, {"1", true},
        {"-1", true},   {"42", true},     {"yes", false},   {"", false},  {"1x", false},
    };
    for (const auto& c : cases) {
        test::TestProgram program;
        // The field starts with the opposite value, so the check passes only if loading really
        // sets it.
        program.state.PomiarShowNote = !c.expected;
        // The line has no line break at its end, which also shows that the last line of a file is
        // read without one.
        program.write(QStringLiteral("ustawienia.ini"), "[ustawienia]\r\npomiarShowNote=" + c.text);
        mUstawienia::WczytajUstawienia(program.state);
        EXPECT_EQ(program.state.PomiarShowNote, c.expected) << c.text.constData();
    }
}

TEST(ProgramSettings, TheLanguageKeyIsFoundWhateverTheBlanksAroundItAndMayBeEmpty) {
    test::TestProgram program;
    // Blanks stand before the key, on both sides of the equals sign and after the value, and none
    // of them reach the result.
    program.write(QStringLiteral("ustawienia.ini"),
                  "[ustawienia]\r\n  language  =  Polski.lag \r\n");
    EXPECT_EQ(ReadSetting(program.state, kLanguage), u"Polski.lag");
    // A key with nothing after the equals sign is present, so Deutsch.lag is not put in its place.
    program.write(QStringLiteral("ustawienia.ini"), "[ustawienia]\r\nlanguage=\r\n");
    EXPECT_EQ(ReadSetting(program.state, kLanguage), u"");
}

TEST(ProgramSettings, AHostAddressOf998CharactersReadsAsStoredAndOneOf999AsTheDefault) {
    test::TestProgram program;
    const QByteArray fits(998, 'h');
    program.write(QStringLiteral("ustawienia.ini"), "[ustawienia]\r\nHostIP=" + fits + "\r\n");
    EXPECT_EQ(ReadSetting(program.state, kHostIP), QString::fromLatin1(fits));
    // One more h makes 999 characters, and the reader then gives the default address in place of
    // the first 998.
    program.write(QStringLiteral("ustawienia.ini"), "[ustawienia]\r\nHostIP=" + fits + "h\r\n");
    EXPECT_EQ(ReadSetting(program.state, kHostIP), u"192.168.0.100");
}

} // namespace
