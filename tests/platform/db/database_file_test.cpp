#include "platform/db/database_file.h"

#include "platform/core/runtime_error.h"
#include "platform/db/connection.h"
#include "platform/db/jet_error.h"
#include "tests/platform/db/sample_database.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

QString failureOf(const QString& connectionText) {
    try {
        db::Connection connection;
        connection.Open(connectionText);
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), db::kProviderError);
        return error.description();
    }
    return "opened";
}

TEST(DatabaseFile, AMissingFileFailsAsTheEngineReportsIt) {
    test::TempFolder folder;
    const QString path = folder.filePath("none.mdb");
    EXPECT_EQ(failureOf(test::connectionTextFor(path)), "Could not find file '" + path + "'.");
    EXPECT_FALSE(folder.exists("none.mdb"));
}

TEST(DatabaseFile, FilesThatAreNotOurDatabasesFailAsAnUnrecognizedFormat) {
    test::TempFolder folder;
    folder.write("text.mdb", "this is no database at all, just some text in a file");
    folder.write("empty.mdb", "");
    sqlite3* other = nullptr;
    sqlite3_open(folder.filePath("plain.mdb").toUtf8().constData(), &other);
    sqlite3_exec(other, "CREATE TABLE pomiary (x)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (const QString name : {"text.mdb", "empty.mdb", "plain.mdb"}) {
        const QString path = folder.filePath(name);
        EXPECT_EQ(failureOf(test::connectionTextFor(path)),
                  "Unrecognized database format '" + path + "'.")
            << name.toStdString();
    }
}

TEST(DatabaseFile, OpensAFileItCreated) {
    test::TempFolder folder;
    EXPECT_EQ(failureOf(test::createSampleDatabase(folder)), "opened");
}

} // namespace
