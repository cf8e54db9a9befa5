/*
 * Wraps a temporary directory whose files are addressed by name. Failing to create the folder,
 * open a file for writing or change permissions throws, so a test does not go on with a broken
 * set-up.
 */
#include "tests/support/temp_folder.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace test {

TempFolder::TempFolder() {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void TempFolder::write(const QString& name, const QByteArray& content) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + name.toStdString());
    file.write(content);
}

// A missing file and an empty one both give an empty result; exists() tells them apart.
QByteArray TempFolder::read(const QString& name) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TempFolder::exists(const QString& name) const {
    return QFileInfo::exists(filePath(name));
}

namespace {

// WriteUser is left out because it tells what the current user may do, not which bits the file
// has: for root it can be set on a file without write bits.
constexpr auto kWriteBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

} // namespace

void TempFolder::makeReadOnly(const QString& name) const {
    const QString path = filePath(name);
    // The toolkit writes its bits for the current user as the owner's.
    if (!QFile::setPermissions(path, QFile::permissions(path) & ~(kWriteBits | QFile::WriteUser)))
        throw std::runtime_error("cannot make " + name.toStdString() + " read-only");
}

bool TempFolder::hasWriteBit(const QString& name) const {
    return QFile::permissions(filePath(name)) & kWriteBits;
}

} // namespace test
