#include "platform/ui/file_name_icons.h"

#include <QFileInfo>
#include <QIcon>

namespace ui {

// Folders and drives keep the stock icons and names: nothing inside them is read for those.
QIcon FileNameIcons::icon(const QFileInfo& info) const {
    if (info.isDir())
        return QFileIconProvider::icon(info);
    const QIcon themed = QIcon::fromTheme(mimeType(info).iconName());
    return themed.isNull() ? icon(File) : themed;
}

QString FileNameIcons::type(const QFileInfo& info) const {
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mime = mimeType(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

QMimeType FileNameIcons::mimeType(const QFileInfo& info) const {
    return m_mimeTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

} // namespace ui
