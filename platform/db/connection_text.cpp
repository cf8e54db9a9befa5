#include "platform/db/connection_text.h"

#include "platform/core/runtime_error.h"
#include "platform/db/jet_error.h"

#include <QDir>
#include <QStringList>

namespace db {

namespace {
constexpr int kProviderNotFound = 3706;
}

QString dataSourceOf(const QString& connectionText) {
    QString provider;
    QString source;
    for (const QString& part : connectionText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = part.left(equals).trimmed();
        const QString value = part.mid(equals + 1).trimmed();
        if (key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            provider = value;
        else if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            source = value;
    }
    if (provider.compare(QLatin1String("Microsoft.Jet.OLEDB.4.0"), Qt::CaseInsensitive) != 0)
        rt::raise(kProviderNotFound,
                  QStringLiteral("Provider cannot be found. It may not be properly installed."),
                  QStringLiteral("Connection"));
    if (source.isEmpty())
        raiseJet(JetFailure::FileNotFound, source);
    return QDir::cleanPath(source.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

} // namespace db
