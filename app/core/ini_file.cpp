/*
 * Reads and writes single INI values through the ANSI private-profile calls, converting the text
 * both ways. Both readers go through readProfile: GetINI tries one fixed buffer and gives up on a
 * long value, while GetWholeINI retries with larger ones.
 */
#include "app/core/ini_file.h"

#include "platform/core/ansi_text.h"
#include "platform/profile/private_profile.h"

#include <QByteArray>

namespace {

constexpr win32::DWORD kBufferSize = 1000;

// The value (or the default) as GetPrivateProfileStringA copies it into a buffer of `size`
// characters; `cut` tells whether it filled the buffer and may have been cut.
QString readProfile(const QString& fileName, const QString& section, const QString& key,
                    const QString& defaultValue, win32::DWORD size, bool& cut) {
    QByteArray buffer(static_cast<qsizetype>(size), '\0');
    const win32::DWORD n = win32::GetPrivateProfileStringA(
        ansi::fromUnicode(section).constData(), ansi::fromUnicode(key).constData(),
        ansi::fromUnicode(defaultValue).constData(), buffer.data(), size,
        ansi::fromUnicode(fileName).constData());
    // One character goes to the closing null, so 999 copied into 1000 means either a cut or an
    // exact fit; the two cannot be told apart.
    cut = n == size - 1;
    return ansi::toUnicode(buffer.left(static_cast<qsizetype>(n)));
}

} // namespace

namespace INI {

QString GetINI(const QString& FileName, const QString& Section, const QString& Key,
               const QString& Default) {
    bool cut = false;
    const QString value = readProfile(FileName, Section, Key, Default, kBufferSize, cut);
    // Default passes through the same buffer, so a long one is returned from the argument, whole.
    return cut ? Default : value;
}

QString GetWholeINI(const QString& FileName, const QString& Section, const QString& Key) {
    bool cut = true;
    QString value;
    // A value of 2500 characters is cut at 999 and 1999 and fits the third buffer of 4000.
    for (win32::DWORD size = kBufferSize; cut; size *= 2)
        value = readProfile(FileName, Section, Key, QString(), size, cut);
    return value;
}

bool WriteINI(const QString& FileName, const QString& Section, const QString& Key,
              const QString& Value) {
    return win32::WritePrivateProfileStringA(
               ansi::fromUnicode(Section).constData(), ansi::fromUnicode(Key).constData(),
               ansi::fromUnicode(Value).constData(), ansi::fromUnicode(FileName).constData()) != 0;
}

} // namespace INI
