#include "app/series/csv_export.h"

#include "app/core/language.h"
#include "app/core/program_state.h"
#include "platform/core/ansi_text.h"
#include "platform/core/file_name.h"
#include "platform/core/ignoring_errors.h"
#include "platform/core/line_end.h"
#include "platform/core/locale_number.h"
#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "platform/core/whole_file.h"
#include "platform/db/data_control.h"
#include "platform/db/field_type.h"
#include "platform/db/table_walk.h"
#include "platform/shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QLatin1Char kSeparator(';');

// A stored value as the engine converts it to text for the user's locale, appended to `text`;
// a date by the user's formats read once for the whole export.
void appendCsvText(QString& text, const QVariant& stored, std::optional<db::DataType> type,
                   const rt::GeneralDateFormat& dates) {
    if (!stored.isValid() || stored.isNull())
        return;
    if (type == db::dbDate)
        return dates.appendTo(text, stored.toDouble());
    const QVariant value = db::fromStored(stored, type);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        text += QString::number(value.toLongLong());
        break;
    case QMetaType::Double:
        text += LocaleNumber::toText(value.toDouble());
        break;
    default:
        text += value.toString();
    }
}

// Appends a text given as UTF-8; most texts are ASCII and need no conversion.
void appendUtf8(QString& text, QByteArrayView utf8) {
    for (const char byte : utf8) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            text += QString::fromUtf8(utf8);
            return;
        }
    }
    text += QLatin1StringView(utf8.data(), utf8.size());
}

QString header(const ProgramState& state, const db::Recordset& rows) {
    QStringList texts;
    for (int index = 0; index < rows.fieldCount(); ++index) {
        const QString name = rows.fieldName(index);
        texts << modOpisyDodatkowe::LangString(state, QStringLiteral("EXPORT"), name, name);
    }
    return texts.join(kSeparator) + kCrLf;
}

// Appends a value as its field holds it in the usual case (a whole number in a Long Integer
// field, a real number in a Double field, a number in a Date/Time field, a text in a Text or
// Memo field, or null) and tells whether it did; any other takes the way of appendCsvText.
bool appendStoredText(QString& text, const db::TableWalk& walk, int column,
                      std::optional<db::DataType> type, const rt::GeneralDateFormat& dates) {
    using Stored = db::TableWalk::Stored;
    const Stored stored = walk.stored(column);
    if (stored == Stored::Null)
        return true;
    if (type == db::dbLong && stored == Stored::Integer)
        text += QString::number(static_cast<int>(walk.integer(column)));
    else if (type == db::dbDouble && stored == Stored::Real)
        text += LocaleNumber::toText(walk.real(column));
    else if (type == db::dbDate && (stored == Stored::Real || stored == Stored::Integer))
        dates.appendTo(text, walk.real(column));
    else if ((type == db::dbText || type == db::dbMemo) && stored == Stored::Text)
        appendUtf8(text, walk.text(column));
    else
        return false;
    return true;
}

// Appends every row to `bytes`, its fields joined by ";", each row followed by CR LF; the
// recordset ends past its last row. The rows are read as the file stores them, walking the
// table, so no value is built for the program and a date is turned into text from its time
// stamp alone; a row the file no longer has, or a value of an unusual form, is read through
// the recordset.
void appendRows(QByteArray& bytes, db::Recordset& rows) {
    const rt::GeneralDateFormat dates;
    std::vector<std::optional<db::DataType>> types;
    QStringList names;
    for (int column = 0; column < rows.fieldCount(); ++column) {
        types.push_back(rows.fieldType(column));
        names << rows.fieldName(column);
    }
    std::optional<db::TableWalk> walk;
    // A field whose name is no plain name is read through the recordset alone.
    rt::ignoringErrors([&] {
        if (rows.table()) {
            for (QString& name : names)
                name = db::quotedName(name);
            walk.emplace(rows.file(), *rows.table(), names.join(u','));
        }
    });
    rows.MoveFirst();
    const int count = rows.storedRowCount();
    bytes.reserve(bytes.size() + count * 64);
    QString line;
    for (int row = 0; row < count; ++row) {
        const bool walked = walk && walk->moveTo(rows.rowidAt(row));
        line.truncate(0);
        for (std::size_t column = 0; column < types.size(); ++column) {
            const int index = static_cast<int>(column);
            if (column > 0)
                line += kSeparator;
            if (!walked || !appendStoredText(line, *walk, index, types[column], dates))
                appendCsvText(line, rows.storedValuesAt(row)[index], types[column], dates);
        }
        line += kCrLf;
        ansi::appendFromUnicode(bytes, line);
    }
    rows.MoveLast();
    rows.MoveNext();
}

// Fails the export with the run time's error, its text naming the file, so the box that shows
// it tells the user which file was not written.
[[noreturn]] void failExport(int number, const QString& fileName) {
    rt::raise(number, QStringLiteral("%1: %2").arg(rt::defaultDescription(number), fileName));
}

// Appends the bytes whole or not at all: the file's content and the new bytes are written to a
// file beside it, which takes its name only when complete. A failure or a crash thus leaves the
// file as it was, or absent when it was new; cutting a failed append back would not outlive a
// crash half way. Only a regular file is replaced: a device or a pipe is refused. A write the
// disk cuts short sets no error of the file, so each write's count is checked; what the file
// still buffers meets the disk at the flush, which fails the same way.
void appendToFile(const QString& path, const QString& fileName, const QByteArray& bytes) {
    const QFileInfo existing(path);
    QFile old(path);
    QSaveFile file(path);
    if ((existing.exists() && !(existing.isFile() && old.open(QIODevice::ReadOnly))) ||
        !file.open(QIODevice::WriteOnly))
        failExport(existing.dir().exists() ? rt::kPathFileAccessError : rt::kPathNotFound,
                   fileName);
    const auto writeAll = [&](const QByteArray& chunk) {
        if (file.write(chunk) != chunk.size())
            failExport(rt::kDiskFull, fileName);
    };
    constexpr qint64 kChunk = 1 << 20;
    for (QByteArray chunk; old.isOpen() && !(chunk = old.read(kChunk)).isEmpty();)
        writeAll(chunk);
    writeAll(bytes);
    if (!file.flush())
        failExport(rt::kDiskFull, fileName);
    if (old.error() != QFileDevice::NoError || !rt::CommitWhole(file))
        failExport(rt::kDeviceIoError, fileName);
}

} // namespace

void EksportCSV(const ProgramState& state, db::DataControl& Adodc1, const QString& fileName) {
    db::Recordset* rows = Adodc1.recordset();
    if (rows == nullptr || rows->RecordCount() < 1)
        return;
    const QString path = LocalFileName(fileName);
    rows->MoveFirst();
    QByteArray text =
        QFileInfo::exists(path) ? QByteArray() : ansi::fromUnicode(header(state, *rows));
    appendRows(text, *rows);
    appendToFile(path, fileName, text);
    // The export is written; a viewer that does not start takes nothing from it.
    if (!state.FastExportEnabled)
        shell::OpenTextViewer(path);
}
