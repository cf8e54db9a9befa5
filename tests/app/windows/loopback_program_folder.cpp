/*
 * Prepares a program folder whose settings lead the program's link to a listener inside the test,
 * then starts the program there. The listener must be open before the settings are written, since
 * its port is known only then. After the start, tests send frames through the accepted socket and
 * read the results back from the database files.
 */
#include "tests/app/windows/loopback_program_folder.h"

#include "app/windows/startup.h"
#include "platform/db/recordset.h"
#include "tests/support/controls_registration.h"
#include "tests/support/program_folder_copy.h"
#include "tests/support/wait.h"

namespace test {

void LoopbackProgramFolderTest::SetUpTestSuite() {
    ASSERT_TRUE(registerBuiltControls());
}

LoopbackProgramFolderTest::LoopbackProgramFolderTest() {
    fillProgramFolder(folder.path());
    balance.listen(QHostAddress::LocalHost);
    folder.write("ustawienia.ini", "[ustawienia]\r\nType=1\r\nHostIP=127.0.0.1\r\nHostPort=" +
                                       QByteArray::number(balance.serverPort()) + "\r\n");
}

void LoopbackProgramFolderTest::weigh(Glowna& glowna, int count) {
    db::Recordset& rows = *glowna.data.Adodc1.recordset();
    for (int i = 0; i < count; ++i) {
        rows.AddNew();
        rows.setField("Lp", rows.RecordCount());
        // Gives each row a mass of its own: a count of 3 stores 10, 11 and 12.
        rows.setField("Masa", 10.0 + i);
        rows.setField("Jm", "g");
        rows.Update();
    }
}

std::vector<ui::ScriptedDialogs::Shown> LoopbackProgramFolderTest::boxes() const {
    return dialogs->shown(ui::ScriptedDialogs::Kind::MessageBox);
}

Glowna& LoopbackProgramTest::start() {
    // No exit code means that the program stays running after the start-up.
    EXPECT_EQ(Module1::Main(program), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return balance.hasPendingConnections(); }));
    peer = balance.nextPendingConnection();
    return program.glowna.get();
}

QVariantList LoopbackProgramTest::massesIn(const QString& name) const {
    db::Recordset rows;
    rows.Open("pomiary", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder.filePath(name));
    // An empty table is answered before GetRows, which needs a current row. Otherwise -1 fetches
    // all the rows, and the one column asked for comes first.
    return rows.RecordCount() == 0 ? QVariantList() : rows.GetRows(-1, {"Masa"}).first();
}

} // namespace test
