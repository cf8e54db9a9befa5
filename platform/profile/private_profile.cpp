#include "platform/profile/private_profile.h"

#include "platform/core/ansi_text.h"
#include "platform/core/last_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

const QByteArray kLineEnd = "\r\n";

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(const QString& a, const QString& b) {
    return QString::compare(trimBlanks(a), trimBlanks(b), Qt::CaseInsensitive) == 0;
}

QString fromAnsi(const char* text) {
    return text == nullptr ? QString() : ansi::toUnicode(QByteArray(text));
}

QString pathOf(const char* fileName) {
    return fromAnsi(fileName).replace(u'\\', u'/');
}

// The file's lines, each with its own line end, so untouched lines are written back unchanged.
QList<QByteArray> splitLines(const QByteArray& content) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype newline = content.indexOf('\n', start);
        const qsizetype end = newline < 0 ? content.size() : newline + 1;
        lines.append(content.mid(start, end - start));
        start = end;
    }
    return lines;
}

QString textOf(const QByteArray& line) {
    QByteArray text = line;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return trimBlanks(ansi::toUnicode(text));
}

// The name of a section line "[name]"; a name may itself hold "]", so it ends at the last one.
std::optional<QString> sectionNameOf(const QString& text) {
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.lastIndexOf(u']');
    return text.mid(1, close < 1 ? -1 : close - 1);
}

struct Entry {
    QString key;
    QString value;
};

std::optional<Entry> entryOf(const QString& text) {
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0 || text.startsWith(u'['))
        return std::nullopt;
    return Entry{text.left(equals), trimBlanks(text.mid(equals + 1))};
}

// Where a section and its key stand: the section's line, the key's line, and the line before
// which a new key of the section goes (after the section's last non-blank line).
struct Location {
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype insertAt = -1;
};

Location locate(const QList<QByteArray>& lines, const QString& section, const QString& key) {
    Location location;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = textOf(lines[i]);
        if (const auto name = sectionNameOf(text)) {
            if (location.section >= 0)
                break;
            if (sameName(*name, section))
                location.section = location.insertAt = i;
            continue;
        }
        if (location.section < 0)
            continue;
        if (!text.isEmpty())
            location.insertAt = i;
        const auto entry = entryOf(text);
        if (location.key < 0 && entry && sameName(entry->key, key))
            location.key = i;
    }
    if (location.insertAt >= 0)
        ++location.insertAt;
    return location;
}

QString unquoted(const QString& value) {
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                        value.back() == value.front();
    return quoted ? value.mid(1, value.size() - 2) : value;
}

std::optional<QString> storedValue(const QString& path, const QString& section,
                                   const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = splitLines(file.readAll());
    const Location location = locate(lines, section, key);
    if (location.key < 0)
        return std::nullopt;
    return unquoted(entryOf(textOf(lines[location.key]))->value);
}

// Makes sure the line before `index` ends with a line break before a line is put after it.
void endLineBefore(QList<QByteArray>& lines, qsizetype index) {
    if (index > 0 && !lines[index - 1].endsWith('\n'))
        lines[index - 1].append(kLineEnd);
}

void applyWrite(QList<QByteArray>& lines, const QString& section, const QString& key,
                const char* value) {
    const Location location = locate(lines, section, key);
    if (value == nullptr) {
        if (location.key >= 0)
            lines.removeAt(location.key);
        return;
    }
    const QByteArray entry = ansi::fromUnicode(trimBlanks(key) + u'=') + QByteArray(value);
    if (location.key >= 0) {
        const QByteArray& old = lines[location.key];
        const QByteArray lineEnd = old.endsWith(kLineEnd) ? kLineEnd
                                   : old.endsWith('\n')   ? QByteArray("\n")
                                                          : QByteArray();
        lines[location.key] = entry + lineEnd;
    } else if (location.section >= 0) {
        endLineBefore(lines, location.insertAt);
        lines.insert(location.insertAt, entry + kLineEnd);
    } else {
        endLineBefore(lines, lines.size());
        lines.append(ansi::fromUnicode(u'[' + trimBlanks(section) + u']') + kLineEnd);
        lines.append(entry + kLineEnd);
    }
}

// A file without any write permission is read-only even for the administrator, as a file with
// the read-only attribute is.
bool isWritable(const QFileInfo& info) {
    const auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & writeBits);
}

win32::BOOL fail(win32::DWORD error) {
    win32::SetLastError(error);
    return win32::FALSE;
}

} // namespace

namespace win32 {

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName) {
    if (buffer == nullptr || size == 0)
        return 0;
    std::optional<QString> value;
    if (section != nullptr && key != nullptr && fileName != nullptr)
        value = storedValue(pathOf(fileName), fromAnsi(section), fromAnsi(key));
    SetLastError(value ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    QByteArray text = value ? ansi::fromUnicode(*value) : QByteArray(defaultValue);
    if (!value) {
        while (text.endsWith(' ') || text.endsWith('\t'))
            text.chop(1);
    }
    const DWORD copied = std::min<DWORD>(static_cast<DWORD>(text.size()), size - 1);
    std::memcpy(buffer, text.constData(), copied);
    buffer[copied] = '\0';
    return copied;
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName) {
    if (section == nullptr || key == nullptr || fileName == nullptr)
        return fail(ERROR_INVALID_PARAMETER);
    const QString path = pathOf(fileName);
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return fail(ERROR_PATH_NOT_FOUND);
    QList<QByteArray> lines;
    if (info.exists()) {
        QFile file(path);
        if (!isWritable(info) || !file.open(QIODevice::ReadOnly))
            return fail(ERROR_ACCESS_DENIED);
        lines = splitLines(file.readAll());
    } else if (value == nullptr) {
        return TRUE;
    }
    applyWrite(lines, fromAnsi(section), fromAnsi(key), value);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(ERROR_ACCESS_DENIED);
    for (const QByteArray& line : lines)
        file.write(line);
    if (!file.commit())
        return fail(ERROR_ACCESS_DENIED);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

} // namespace win32
