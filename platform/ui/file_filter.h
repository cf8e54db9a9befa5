#pragma once
// The filter text of the common file dialogs: description and pattern pairs separated by "|"
// ("Pliki wazen (*.ser)|*.ser|Export CSV (*.csv)|*.csv"); a pattern part may hold several
// patterns separated by ";".
#include <QString>
#include <QStringList>

#include <vector>

namespace ui {

struct FileFilter {
    QString description;
    QStringList patterns;

    bool operator==(const FileFilter&) const = default;
};

std::vector<FileFilter> parseFileFilter(const QString& filter);

// The filter as a name filter of the dialog toolkit: the description followed by the patterns in
// parentheses, which the dialog uses and does not show.
QString toNameFilter(const FileFilter& filter);

} // namespace ui
