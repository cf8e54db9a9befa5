/*
 * Turns backslashes into slashes, then lets Qt tidy "..", "." and doubled separators.
 */
#include "platform/core/file_name.h"

#include <QDir>

QString LocalFileName(const QString& name) {
    return QDir::cleanPath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
}
