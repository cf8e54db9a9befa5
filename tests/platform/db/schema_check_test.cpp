/*
 * Checks which database files the schema check lets through, by building one file per case and
 * asking for a verdict. A case starts from a newly created sample database or a copy of the live
 * store, and may then have SQL run on it from outside the layer under test. The verdict compares
 * the file with a reference store, whose own rules are acceptable. The check must also leave the
 * file's bytes as they were.
 */
#include "platform/db/schema_check.h"

#include "platform/core/runtime_error.h"
#include "platform/db/jet_error.h"
#include "tests/platform/db/sample_database.h"
#include "tests/support/outside_program.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Whether the check accepts the file; a refusal names the file as an unrecognized format.
QString verdictOn(const QString& path, const QString& reference) {
    // Turns the outcome into a word that a case table can hold. A refusal must also carry the
    // unrecognized-format text for this path; an exception of another type is not caught and fails
    // the test.
    try {
        db::requireDataOnly(path, reference);
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.description(), db::jetText(db::JetFailure::UnrecognizedFormat, path));
        return "refused";
    }
    return "accepted";
}

// The files the program and its tools make are accepted; anything that runs on a write, refuses
// a row the fields take or computes a value is refused. The live store as built is the
// reference: its rules are the program's own.
TEST(SchemaCheck, OnlyDataAndTheProgramsOwnRulesAreAccepted) {
    // The variable must name a built store, since it serves both as the source of copies and as
    // the reference.
    const QString liveStore = qEnvironmentVariable("POMIAR_STORE_TEMPLATE");
    // Two cases are near misses. The changed engine rule compares typeof with 'INTEGER', while
    // SQLite returns 'integer', so it would turn away every non-null value. The trigger "inny"
    // raises a rule message but bears a name of its own, and is refused even on a copy of the live
    // store.
    const struct {
        const char* what;
        bool fromLiveStore;
        QString sql;
        const char* verdict;
    } cases[] = {
        {"a table as the engine makes it", false, "", "accepted"},
        {"the live store as built", true, "", "accepted"},
        {"fields written elsewhere, with their types only", false,
         R"(CREATE TABLE notatki (Lp INTEGER, "Uwagi ogolne" VARCHAR(50), x);)", "accepted"},
        {"a plain index", false, "CREATE INDEX godziny ON Pomiary (Godzina, Lp);", "accepted"},
        {"a trigger that deletes", false,
         "CREATE TRIGGER t AFTER INSERT ON Pomiary BEGIN DELETE FROM Pomiary WHERE Lp < NEW.Lp; "
         "END;",
         "refused"},
        {"a trigger that updates", false,
         "CREATE TRIGGER t AFTER INSERT ON Pomiary BEGIN UPDATE Pomiary SET Masa = 0.25; END;",
         "refused"},
        {"a view", false, "CREATE VIEW widok AS SELECT * FROM Pomiary;", "refused"},
        {"a table rule that refuses every row", false, "CREATE TABLE t (Lp INTEGER, CHECK (0));",
         "refused"},
        {"a field rule", false, "CREATE TABLE t (Lp INTEGER CHECK (Lp > 0));", "refused"},
        {"an engine field rule changed", false,
         R"(CREATE TABLE t ("Lp" INTEGER CONSTRAINT "type:Lp" CHECK ("Lp" IS NULL OR )"
         R"((typeof("Lp") = 'INTEGER')));)",
         "refused"},
        {"a required field", false, "CREATE TABLE t (Lp INTEGER NOT NULL);", "refused"},
        {"a unique field", false, "CREATE TABLE t (Lp INTEGER UNIQUE);", "refused"},
        {"a default", false, "CREATE TABLE t (Lp INTEGER DEFAULT 1);", "refused"},
        {"a computed field", false, "CREATE TABLE t (Lp INTEGER, Dwa AS (Lp * 2));", "refused"},
        {"a strict table", false, "CREATE TABLE t (Lp INTEGER) STRICT;", "refused"},
        {"a table of a module", false, "CREATE VIRTUAL TABLE t USING fts5(Opis);", "refused"},
        {"a table of an unknown module", false,
         "PRAGMA writable_schema = ON; INSERT INTO sqlite_master VALUES ('table', 't', 't', 0, "
         "'CREATE VIRTUAL TABLE t USING brak(Opis)');",
         "refused"},
        {"a unique index", false, "CREATE UNIQUE INDEX u ON Pomiary (Lp);", "refused"},
        {"a partial index", false, "CREATE INDEX p ON Pomiary (Lp) WHERE Masa > 0;", "refused"},
        {"an index of an expression", false, "CREATE INDEX e ON Pomiary (Masa * 2);", "refused"},
        {"a rule of the live store's kind under another name", true,
         "CREATE TRIGGER inny BEFORE INSERT ON cykl BEGIN SELECT RAISE(ABORT, 'rule:cykl'); END;",
         "refused"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one case's schema, and its side files, out of the next.
        test::TempFolder folder;
        const QString path = folder.filePath("seria.ser");
        if (c.fromLiveStore)
            ASSERT_TRUE(QFile::copy(liveStore, path));
        else
            test::createSampleDatabase(folder, "seria.ser");
        if (!c.sql.isEmpty())
            test::outsideSql(path, c.sql);
        // Taken after the SQL has run, so that a later difference can come from the check alone.
        const QByteArray before = folder.read("seria.ser");

        EXPECT_EQ(verdictOn(path, liveStore), c.verdict) << c.what;

        EXPECT_EQ(folder.read("seria.ser"), before) << c.what;
        // SQLite keeps a "-wal" file beside a database in write-ahead mode; one left here would
        // mean the check had done more than read.
        EXPECT_FALSE(folder.exists("seria.ser-wal")) << c.what;
    }
}

// Without the reference nothing but data is accepted.
TEST(SchemaCheck, WithoutTheReferenceTheLiveStoresRulesAreRefused) {
    test::TempFolder folder;
    const QString path = folder.filePath("dane.mdb");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), path));
    // "brak.mdb" is never created in this folder, so there is nothing to match the store's rules
    // against. The same content is accepted above when the store is its own reference.
    EXPECT_EQ(verdictOn(path, folder.filePath("brak.mdb")), "refused");
}

} // namespace
