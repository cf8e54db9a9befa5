/*
 * Checks an error log spread over two files that take turns. A line goes to the file in use until
 * that file passes about 100000 bytes, and then the other one takes over. Each test sets the file
 * sizes, logs through one helper and inspects sizes or endings. The clock is replaced for each
 * test and restored afterwards, because the line carries the time.
 */
#include "app/core/error_log.h"

#include "platform/core/clock.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ErrorLog : public ::testing::Test {
protected:
    test::TempFolder folder;

    void SetUp() override {
        // A fixed time lets a test look for 05:06:07 in the written line.
        rt::setWallClockForTests([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    }
    void TearDown() override { rt::setWallClockForTests({}); }

    void fill(const QString& name, int bytes) { folder.write(name, QByteArray(bytes, 'x')); }
    qint64 sizeOf(const QString& name) { return QFileInfo(folder.filePath(name)).size(); }
    void log(const QString& description = "Type mismatch") {
        INI::WriteErrorLog("Glowna", "Timer1_Timer", description, folder.path());
    }
};

TEST_F(ErrorLog, WithNoFilesBothAreCreatedAndTheLineGoesToTheFirst) {
    log("a;b");
    EXPECT_TRUE(folder.read("Error1.log").endsWith(";Glowna;Timer1_Timer;a;b\r\n"));
    EXPECT_TRUE(folder.read("Error1.log").contains("05:06:07"));
    EXPECT_TRUE(folder.exists("Error2.log"));
    EXPECT_EQ(sizeOf("Error2.log"), 0);
}

struct SizeCase {
    int error1;
    int error2;
    const char* takesTheLine;
    const char* emptied; // or ""
};

TEST_F(ErrorLog, TheFileSizesDecideWhichFileTakesTheLineAndWhichIsEmptied) {
    // Below the limit the larger file is the one in use. At 99990 bytes one more line crosses the
    // limit, so the other file is emptied to be ready: with 100500 and 99990 the line goes to the
    // second file and the first is cleared. With 100500 and 50 the second has room left and
    // nothing is emptied.
    const std::vector<SizeCase> cases = {
        {99990, 0, "Error1.log", "Error2.log"},
        {30000, 70000, "Error2.log", ""},
        {70000, 30000, "Error1.log", ""},
        {100500, 99990, "Error2.log", "Error1.log"},
        {100500, 100200, "Error2.log", "Error1.log"},
        {100500, 50, "Error2.log", ""},
    };
    for (const auto& c : cases) {
        fill("Error1.log", c.error1);
        fill("Error2.log", c.error2);
        log();
        const qint64 size1 = sizeOf("Error1.log");
        const qint64 size2 = sizeOf("Error2.log");
        // An emptied first file has shrunk, so it does not count as having taken the line.
        const bool firstGrew = size1 > c.error1;
        EXPECT_EQ(firstGrew ? "Error1.log" : "Error2.log", QString(c.takesTheLine))
            << c.error1 << " " << c.error2;
        const QString emptied = size1 == 0 ? "Error1.log" : size2 == 0 ? "Error2.log" : "";
        EXPECT_EQ(emptied, QString(c.emptied)) << c.error1 << " " << c.error2;
    }
}

TEST_F(ErrorLog, TheLineThatFillsTheFirstFileSendsTheNextLinesToTheSecond) {
    fill("Error1.log", 99990);
    log();
    log("next");
    EXPECT_TRUE(folder.read("Error2.log").endsWith(";next\r\n"));
}

TEST_F(ErrorLog, ALogThatCannotBeWrittenDropsTheLineWithoutFailing) {
    // Folders in place of the files: nothing can be appended to them, whoever runs the test.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Error1.log"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("Error2.log"));
    EXPECT_NO_THROW(log());
    EXPECT_NO_THROW(INI::WriteErrorLog("Glowna", "Timer1_Timer", "x", "/nonexistent/folder"));
}

TEST_F(ErrorLog, TextsAreWrittenInTheAnsiCodePage) {
    log(QString::fromUtf8("Błąd"));
    // In Windows-1250 the two Polish letters are the bytes B3 and B9. The literal is split because
    // the following d is a hexadecimal digit and would be read as part of the escape.
    EXPECT_TRUE(folder.read("Error1.log")
                    .endsWith("B\xb3\xb9"
                              "d\r\n"));
}

} // namespace
