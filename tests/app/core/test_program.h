#pragma once
// A program folder of its own for a test: a temporary folder with a "Language" folder, and the
// program state pointing at it with the language file "Test.lag".
#include "app/core/program_state.h"

#include "tests/support/temp_folder.h"

#include <QByteArray>
#include <QString>

namespace test {

class TestProgram {
public:
    TestProgram();

    ProgramState state;

    QString path(const QString& name) const { return m_folder.filePath(name); }
    void write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const { return m_folder.read(name); }
    bool exists(const QString& name) const { return m_folder.exists(name); }

    // The current language file, by its name in the "Language" folder.
    QByteArray languageFile() const {
        return read(QStringLiteral("Language/") + state.PlikJezykowy);
    }
    void writeLanguageFile(const QByteArray& content) const {
        write(QStringLiteral("Language/") + state.PlikJezykowy, content);
    }

    // Makes a copy of a language file supplied with the program the current language file, so
    // the test may change it; gives its content.
    QByteArray useSuppliedLanguageFile(const QString& name);

private:
    TempFolder m_folder;
};

} // namespace test
