/*
 * Splits a filter text into description and pattern pairs, and formats one pair for the dialog.
 */
#include "platform/ui/file_filter.h"

namespace ui {

std::vector<FileFilter> parseFileFilter(const QString& filter) {
    std::vector<FileFilter> filters;
    const QStringList parts = filter.split(u'|');
    // A last part without a partner is dropped: "A|*.a|B" gives one filter, and an empty text
    // gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns << pattern.trimmed();
        filters.push_back({parts[i], patterns});
    }
    return filters;
}

QString toNameFilter(const FileFilter& filter) {
    return filter.description + QStringLiteral(" (") + filter.patterns.join(u' ') + u')';
}

} // namespace ui
