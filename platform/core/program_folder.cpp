/*
 * Follows the /proc/self/exe link to the real executable and returns the folder holding it.
 */
#include "platform/core/program_folder.h"

#include <QDir>
#include <QFileInfo>

QString ProgramFolder() {
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString path = QFileInfo(folder).absolutePath();
    return QDir::cleanPath(path);
}
