#include "tests/app/core/test_program.h"

#include <QDir>
#include <QFileInfo>

namespace test {

TestProgram::TestProgram() {
    QDir(m_folder.path()).mkpath(QStringLiteral("Language"));
    state.ProgramFolder = m_folder.path();
    state.PlikJezykowy = QStringLiteral("Test.lag");
}

void TestProgram::write(const QString& name, const QByteArray& content) const {
    QDir(m_folder.path()).mkpath(QFileInfo(name).path());
    m_folder.write(name, content);
}

} // namespace test
