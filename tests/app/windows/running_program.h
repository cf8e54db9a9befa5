#pragma once
// The whole program in this process, started in a folder of its own with its link to the
// simulated balance, which runs as its own process over loopback TCP or a pseudo-terminal.
#include "app/core/comm_control.h"
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/controls_registration.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace test {

// The simulated balance as its own process, listening on a loopback port or behind a
// pseudo-terminal; it prints where it can be reached once it is ready.
class SimulatedBalance {
public:
    explicit SimulatedBalance(quint16 port = 0) {
        const auto match = QRegularExpression(R"(^listening 127\.0\.0\.1:(\d+)$)")
                               .match(startWith({"--tcp", QString::number(port)}));
        if (match.hasMatch())
            m_port = static_cast<quint16>(match.captured(1).toUInt());
    }
    // A pseudo-terminal whose slave the link names as a serial port.
    explicit SimulatedBalance(const QString& link) {
        m_ready = startWith({"--pty", "--link", link}).startsWith("pty ");
    }
    ~SimulatedBalance() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    quint16 port() const { return m_port; }
    bool ready() const { return m_ready || m_port != 0; }

private:
    QString startWith(const QStringList& arguments) {
        m_process.setProgram(QStringLiteral(BALANCE_SIM));
        m_process.setArguments(arguments);
        m_process.start();
        test::waitUntil([this] { return m_process.canReadLine(); }, 10000);
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    quint16 m_port = 0;
    bool m_ready = false;
};

class RunningProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(test::registerBuiltControls());
        // Serial ports are the links in a device folder of the test's own, never the
        // machine's ports.
        qputenv("PORTLYNX_SYSTEM_ROOT", devices().path().toLocal8Bit());
        qputenv("PORTLYNX_DEVICES", devices().path().toLocal8Bit());
    }
    static test::TempFolder& devices() {
        static test::TempFolder folder;
        return folder;
    }

    RunningProgramTest() {
        QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"),
                    folder.filePath(QStringLiteral("dane.mdb")));
        QFile(folder.filePath(QStringLiteral("dane.mdb")))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QDir(folder.path()).mkpath(QStringLiteral("Language"));
    }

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
