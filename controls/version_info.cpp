/*
 * Builds the version text from three constants joined by dots.
 */
#include "controls/version_info.h"

namespace portlynx::version {

QString versionLine() {
    return QStringLiteral("Version: %1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}

} // namespace portlynx::version
