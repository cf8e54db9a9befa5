#include "platform/profile/app_setting.h"

#include "platform/core/ansi_text.h"
#include "platform/core/config_folder.h"
#include "platform/profile/private_profile.h"

#include <QDir>
#include <QFileInfo>

namespace AppSetting {

namespace {

QByteArray sectionOf(const QString& appTitle, const QString& section) {
    return ansi::fromUnicode(appTitle + u'\\' + section);
}

// A value read back loses its surrounding blanks and quotes; quoting such a value keeps it whole.
QString storedForm(const QString& value) {
    const bool edgeBlank = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    const bool edgeQuotes = value.size() >= 2 &&
                            (value.front() == u'"' || value.front() == u'\'') &&
                            value.back() == value.front();
    return edgeBlank || edgeQuotes ? u'"' + value + u'"' : value;
}

// The file name as the profile functions take it: ANSI, with "/" left as it is.
QByteArray fileNameArgument() {
    return ansi::fromUnicode(filePath());
}

} // namespace

QString filePath() {
    return rt::UserConfigFolder() + QStringLiteral("/Pomiar/settings.ini");
}

QString read(const QString& appTitle, const QString& section, const QString& key) {
    const QByteArray sectionName = sectionOf(appTitle, section);
    const QByteArray keyName = ansi::fromUnicode(key);
    const QByteArray fileName = fileNameArgument();
    // Grows the buffer until the whole value fits.
    for (win32::DWORD size = 256;; size *= 4) {
        QByteArray buffer(static_cast<qsizetype>(size), '\0');
        const win32::DWORD copied =
            win32::GetPrivateProfileStringA(sectionName.constData(), keyName.constData(), "",
                                            buffer.data(), size, fileName.constData());
        if (copied < size - 1)
            return ansi::toUnicode(buffer.left(copied));
    }
}

void save(const QString& appTitle, const QString& section, const QString& key,
          const QString& value) {
    QDir().mkpath(QFileInfo(filePath()).absolutePath());
    win32::WritePrivateProfileStringA(
        sectionOf(appTitle, section).constData(), ansi::fromUnicode(key).constData(),
        ansi::fromUnicode(storedForm(value)).constData(), fileNameArgument().constData());
}

} // namespace AppSetting
