/*
 * Finds source files under the folder named by the POMIAR_SOURCE_DIR environment variable and
 * decodes them as UTF-8.
 */
#include "tests/support/source_tree.h"

#include <QFile>

namespace test {

QString sourceFolder() {
    return qEnvironmentVariable("POMIAR_SOURCE_DIR");
}

QString sourceText(const QString& path) {
    QFile file(sourceFolder() + QLatin1Char('/') + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace test
