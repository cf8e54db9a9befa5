#pragma once
// The whole program in this process, started in a folder of its own with its link to the
// simulated balance, which runs as its own process over loopback TCP or a pseudo-terminal.
#include "app/core/comm_control.h"
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/controls_registration.h"
#include "tests/support/program_folder_copy.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace test {

class RunningProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::prepareProgramProcess()); }
    static test::TempFolder& devices() { return test::ownDeviceFolder(); }

    RunningProgramTest() { test::fillProgramFolder(folder.path()); }

    // Starts the program with its link to the balance on the port.
    Glowna& start(quint16 port) {
        return startWith("Type=1\r\nHostIP=127.0.0.1\r\nHostPort=" + QByteArray::number(port) +
                         "\r\n");
    }
    Glowna& startWith(const QByteArray& settings) {
        folder.write(QStringLiteral("ustawienia.ini"), "[ustawienia]\r\n" + settings);
        EXPECT_EQ(Module1::Main(program), std::nullopt);
        return program.glowna.get();
    }
    db::Recordset& rows(Glowna& glowna) { return *glowna.data.Adodc1.recordset(); }
    bool waitForRows(Glowna& glowna, int count) {
        return test::waitUntil([&] { return rows(glowna).RecordCount() == count; }, 10000);
    }

    test::TempFolder folder;
    ui::ScopedScriptedDialogs dialogs;
    Program program{folder.path()};
};

} // namespace test
