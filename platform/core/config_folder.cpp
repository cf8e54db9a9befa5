/*
 * Finds the configuration folder afresh on every call; an empty XDG_CONFIG_HOME counts as unset.
 */
#include "platform/core/config_folder.h"

#include <QDir>

namespace rt {

QString UserConfigFolder() {
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configHome.isEmpty())
        return QDir::cleanPath(configHome);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config"));
}

} // namespace rt
