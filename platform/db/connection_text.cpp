/*
 * Writes single values into connection texts and reads whole texts back to find the database file.
 * dataSourceOf goes through the pairs that propertiesOf splits off, keeps the provider and the
 * data source, and checks the provider before the path. The two directions must agree on quoting:
 * what connectionValue wraps and doubles, propertiesOf unwraps.
 */
#include "platform/db/connection_text.h"

#include "platform/core/runtime_error.h"
#include "platform/db/jet_error.h"

#include <QDir>
#include <QList>

#include <utility>

namespace db {

namespace {
constexpr int kProviderNotFound = 3706;
}

QString connectionValue(const QString& value) {
    // A single quote counts only at the start, where the reader would take it for an opening
    // quote. Blanks at either end need quoting because the reader trims an unquoted value.
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
                       !value.startsWith(QLatin1Char('\'')) && value.trimmed() == value;
    if (plain)
        return value;
    QString quoted = value;
    return QLatin1Char('"') + quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

namespace {

// The properties of a connection text in order: "key=value" parts split at semicolons outside
// quotes; a value in double or single quotes stands for what is inside, a doubled quote for one.
QList<std::pair<QString, QString>> propertiesOf(const QString& text) {
    QList<std::pair<QString, QString>> properties;
    qsizetype at = 0;
    const qsizetype end = text.size();
    while (at < end) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), at);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), at);
        // A part without an equals sign is skipped: in "abc;Data Source=x" the semicolon at 3
        // comes before the equals sign at 15, so reading resumes at 4.
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            if (semicolon < 0)
                break;
            at = semicolon + 1;
            continue;
        }
        const QString key = text.mid(at, equals - at).trimmed();
        at = equals + 1;
        while (at < end && text[at].isSpace())
            ++at;
        QString value;
        if (at < end && (text[at] == QLatin1Char('"') || text[at] == QLatin1Char('\''))) {
            const QChar quote = text[at++];
            // Inside quotes a semicolon is plain text. A value whose closing quote is missing runs
            // to the end of the text.
            for (; at < end; ++at) {
                if (text[at] != quote) {
                    value += text[at];
                } else if (at + 1 < end && text[at + 1] == quote) {
                    value += quote;
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
            // Text between the closing quote and the next semicolon is dropped.
            const qsizetype next = text.indexOf(QLatin1Char(';'), at);
            at = next < 0 ? end : next + 1;
        } else {
            const qsizetype next = text.indexOf(QLatin1Char(';'), at);
            value = text.mid(at, (next < 0 ? end : next) - at).trimmed();
            at = next < 0 ? end : next + 1;
        }
        properties.append({key, value});
    }
    return properties;
}

} // namespace

QString dataSourceOf(const QString& connectionText) {
    QString provider;
    QString source;
    // When a key is given twice, the last value wins.
    for (const auto& [key, value] : propertiesOf(connectionText)) {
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
    // A path a\b\..\c becomes a/b/../c and then a/c.
    return QDir::cleanPath(source.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

} // namespace db
