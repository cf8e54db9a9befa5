#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test {

// A temporary folder removed at the end of the test, with helpers to write and read its files.
class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    // Takes every write bit off a file; and whether it has any, by the bits of the file itself.
    void makeReadOnly(const QString& name) const;
    bool hasWriteBit(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace test
