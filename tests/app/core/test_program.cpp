/*
 * Sets up a program folder whose state names Test.lag as the language file, without creating that
 * file. A test writes its own content or copies in a supplied file.
 */
#include "tests/app/core/test_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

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

QByteArray TestProgram::useSuppliedLanguageFile(const QString& name) {
    QFile supplied(qEnvironmentVariable("POMIAR_PROGRAM_FOLDER") + QStringLiteral("/Language/") +
                   name);
    if (!supplied.open(QIODevice::ReadOnly))
        throw std::runtime_error("no supplied language file " + name.toStdString());
    QByteArray content = supplied.readAll();
    // The name is set before the write, because writeLanguageFile takes its path from
    // PlikJezykowy; the other way round the copy would replace the previous language file.
    state.PlikJezykowy = name;
    writeLanguageFile(content);
    return content;
}

} // namespace test
