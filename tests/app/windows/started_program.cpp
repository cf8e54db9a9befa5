/*
 * Prepares a program folder without per-user settings, writes the link settings into it and runs
 * Main, after which the grid's rows can be read and waited for.
 */
#include "tests/app/windows/started_program.h"

#include "app/windows/startup.h"
#include "platform/db/recordset.h"
#include "platform/profile/app_setting.h"
#include "tests/support/program_folder_copy.h"
#include "tests/support/wait.h"

#include <QFile>

#include <stdexcept>

namespace test {

StartedProgram::StartedProgram() {
    // Each start begins with no per-user settings of its own.
    QFile::remove(AppSetting::filePath());
    test::fillProgramFolder(folder.path());
}

Glowna& StartedProgram::startWith(const QByteArray& settings) {
    folder.write(QStringLiteral("ustawienia.ini"), "[ustawienia]\r\n" + settings);
    // Throwing stops a caller from going on without a started program.
    if (Module1::Main(program) != std::nullopt)
        throw std::runtime_error("the program did not start");
    return program.glowna.get();
}

Glowna& StartedProgram::startOnTcp(quint16 port) {
    return startWith("Type=1\r\nHostIP=127.0.0.1\r\nHostPort=" + QByteArray::number(port) + "\r\n");
}

db::Recordset& StartedProgram::rows() {
    // Needs a started program, since the recordset belongs to the main window.
    return *program.glowna->data.Adodc1.recordset();
}

bool StartedProgram::waitForRows(int count) {
    return waitUntil([&] { return rows().RecordCount() == count; }, 10000);
}

} // namespace test
