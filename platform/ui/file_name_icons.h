#pragma once
// Icons and type names for the files a file dialog lists, told by each file's name alone. The
// stock provider reads the start of a file whose name it does not know to guess its type; on
// Linux closing that descriptor drops every POSIX lock the process holds on the file, the
// database engine's own on a store's -wal and -shm beside it included.
#include <QFileIconProvider>
#include <QMimeDatabase>

namespace ui {

class FileNameIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeType mimeType(const QFileInfo& info) const;

    QMimeDatabase m_mimeTypes;
};

} // namespace ui
