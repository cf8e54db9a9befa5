#include "platform/db/connection_text.h"

#include "platform/core/runtime_error.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectionText, NamesTheFileInBothFormsTheProgramWrites) {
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

TEST(ConnectionText, RefusesAnotherProvider) {
    try {
        db::dataSourceOf("Provider=SQLOLEDB;Data Source=/tmp/x.mdb");
        FAIL() << "accepted another provider";
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 3706);
    }
}

} // namespace
