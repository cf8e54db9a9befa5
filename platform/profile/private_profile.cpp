#include "platform/profile/private_profile.h"

#include "platform/core/ansi_text.h"
#include "platform/core/last_error.h"
#include "platform/core/whole_file.h"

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

// The file's lines as views of its content, each with its own line end.
QList<QByteArrayView> lineViews(QByteArrayView content) {
    QList<QByteArrayView> lines;
    const char* start = content.data();
    const char* const end = start + content.size();
    while (start < end) {
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end - start));
        const char* next = newline == nullptr ? end : newline + 1;
        lines.append(QByteArrayView(start, next));
        start = next;
    }
    return lines;
}

// The file's lines, each with its own line end, so untouched lines are written back unchanged.
QList<QByteArray> splitLines(const QByteArray& content) {
    QList<QByteArray> lines;
    for (const QByteArrayView line : lineViews(content))
        lines.append(line.toByteArray());
    return lines;
}

bool isBlankByte(char c) {
    return c == ' ' || c == '\t';
}

// A line without its line end and the blanks around it, still in the ANSI code page (where the
// blanks, "[" and "=" are the same bytes as in Unicode), so that a lookup decodes only the lines
// it reads.
QByteArrayView withoutBlanks(QByteArrayView text) {
    while (!text.isEmpty() && isBlankByte(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlankByte(text.back()))
        text.chop(1);
    return text;
}

QByteArrayView trimmedLine(QByteArrayView line) {
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return withoutBlanks(line);
}

QString textOf(QByteArrayView line) {
    return ansi::toUnicode(trimmedLine(line).toByteArray());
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

Location locate(const QList<QByteArrayView>& lines, const QString& section, const QString& key) {
    Location location;
    const qsizetype keyLength = trimBlanks(key).size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = trimmedLine(lines[i]);
        if (line.startsWith('[')) {
            if (location.section >= 0)
                break;
            if (sameName(*sectionNameOf(textOf(line)), section))
                location.section = location.insertAt = i;
            continue;
        }
        if (location.section < 0)
            continue;
        if (!line.isEmpty())
            location.insertAt = i;
        // Only a key of the same length can match (one byte is one character): the other
        // lines of a long section are passed over without being decoded.
        const qsizetype equals = line.indexOf('=');
        if (location.key >= 0 || equals < 0 ||
            withoutBlanks(line.first(equals)).size() != keyLength)
            continue;
        const auto entry = entryOf(textOf(line));
        if (entry && sameName(entry->key, key))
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
    const QByteArray content = file.readAll();
    const QList<QByteArrayView> lines = lineViews(content);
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
    const Location location =
        locate(QList<QByteArrayView>(lines.cbegin(), lines.cend()), section, key);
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
    QByteArray before;
    if (info.exists()) {
        QFile file(path);
        if (!isWritable(info) || !file.open(QIODevice::ReadOnly))
            return fail(ERROR_ACCESS_DENIED);
        before = file.readAll();
        lines = splitLines(before);
    } else if (value == nullptr) {
        return TRUE;
    }
    applyWrite(lines, fromAnsi(section), fromAnsi(key), value);
    // A write that changes nothing leaves the file as it is (the start writes back the settings
    // it has just read), without the cost of replacing it.
    if (info.exists() && lines.join() == before) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(ERROR_ACCESS_DENIED);
    for (const QByteArray& line : lines)
        file.write(line);
    if (!rt::CommitWhole(file))
        return fail(ERROR_ACCESS_DENIED);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

} // namespace win32
