/*
 * Fills the list from a folder on disk; setting the path or the pattern rebuilds it at once, which
 * drops the selection.
 */
#include "platform/ui/file_list_box.h"

#include "platform/core/runtime_error.h"

#include <QDir>

namespace ui {

void FileListBox::setPath(const QString& path) {
    // An empty path passes, since QDir takes it as the current folder; Refresh then leaves the
    // list empty.
    if (!QDir(path).exists())
        rt::raise(rt::kPathNotFound);
    m_path = path;
    Refresh();
}

void FileListBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    Refresh();
}

QString FileListBox::FileName() const {
    const QListWidgetItem* item = currentItem();
    // An item can be current without being selected, so both are checked.
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

void FileListBox::Refresh() {
    clear();
    if (m_path.isEmpty())
        return;
    // "*.*" lists every file, as it always has, also names without a dot.
    const QStringList patterns = m_pattern == u"*.*" ? QStringList{QStringLiteral("*")}
                                                     : m_pattern.split(u';', Qt::SkipEmptyParts);
    addItems(QDir(m_path).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

} // namespace ui
