/*
 * Takes the database file's path out of a connection text and puts a path into one so that it
 * survives unchanged. The value is quoted where needed by one function and read back by the other,
 * and a text for another provider is refused with an error.
 */
#include "platform/db/connection_text.h"

#include "platform/core/runtime_error.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectionText, NamesTheFileInBothFormsTheProgramWrites) {
    // The path ends at the semicolon in the first form and at the end of the text in the second.
    EXPECT_EQ(db::dataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/p/dane.mdb;"
                               "Persist Security Info=False"),
              "/opt/p/dane.mdb");
    EXPECT_EQ(db::dataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/p/dane2.mdb"),
              "/opt/p/dane2.mdb");
}

TEST(ConnectionText, ReadsBackslashesOfAProgramFolderPathAsSeparators) {
    EXPECT_EQ(db::dataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/p\\dane.mdb;"
                               "Persist Security Info=False"),
              "/opt/p/dane.mdb");
}

// Any name a file dialog accepts comes back from the connection text as the very file.
TEST(ConnectionText, AFileNameComesBackWholeWhateverItHolds) {
    const QString names[] = {
        "/data/Probe; Charge 12.ser",
        "/data/a=b.ser",
        "/data/\"quoted\" name.ser",
        "/data/it's.ser",
        "/data/'lead.ser",
        "/data/ spaced .ser",
        "/data/Próba żółta.ser",
        "/data/a;\"b\";c=d'e.ser",
        "/data/plain.ser",
    };
    for (const QString& name : names) {
        // Tries each name both last and before another setting, so the value itself has to show
        // where it ends: the semicolon in "Probe; Charge 12.ser" must not cut it short.
        for (const QString& after : {QString(), QStringLiteral(";Persist Security Info=False")}) {
            const QString text =
                "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + db::connectionValue(name) + after;
            EXPECT_EQ(db::dataSourceOf(text).toStdString(), name.toStdString())
                << text.toStdString();
        }
    }
}

TEST(ConnectionText, RefusesAnotherProvider) {
    try {
        db::dataSourceOf("Provider=SQLOLEDB;Data Source=/tmp/x.mdb");
        // Reached when no exception was thrown; without it the test would pass although the
        // provider was accepted.
        FAIL() << "accepted another provider";
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 3706);
    }
}

} // namespace
