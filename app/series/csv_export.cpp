#include "app/series/csv_export.h"

#include "app/core/language.h"
#include "app/core/program_state.h"
#include "platform/core/ansi_text.h"
#include "platform/core/file_name.h"
#include "platform/core/line_end.h"
#include "platform/core/locale_number.h"
#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "platform/db/data_control.h"
#include "platform/shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QLatin1Char kSeparator(';');

// A value as the engine converts it to text for the user's locale.
QString csvText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return LocaleNumber::toText(value.toDouble());
    case QMetaType::QDateTime:
        return rt::GeneralDateText(value.toDateTime());
    default:
        return value.toString();
    }
}

QString header(const ProgramState& state, const db::Recordset& rows) {
    QStringList texts;
    for (int index = 0; index < rows.fieldCount(); ++index) {
        const QString name = rows.fieldName(index);
        texts << modOpisyDodatkowe::LangString(state, QStringLiteral("EXPORT"), name, name);
    }
    return texts.join(kSeparator) + kCrLf;
}

// Every row, its fields joined by ";", each row followed by CR LF; the recordset ends past its
// last row.
QString rowsText(db::Recordset& rows) {
    rows.MoveFirst();
    const QList<QVariantList> columns = rows.GetRows();
    const qsizetype count = columns.isEmpty() ? 0 : columns.first().size();
    QString text;
    text.reserve(count * 64);
    for (qsizetype row = 0; row < count; ++row) {
        for (qsizetype column = 0; column < columns.size(); ++column) {
            if (column > 0)
                text += kSeparator;
            text += csvText(columns[column][row]);
        }
        text += kCrLf;
    }
    return text;
}

// Appends the bytes; a failed write takes back what it added, so the file is as it was.
void appendToFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        rt::raise(QFileInfo(path).dir().exists() ? rt::kPathFileAccessError : rt::kPathNotFound, {},
                  path);
    const qint64 sizeBefore = file.size();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.resize(sizeBefore);
        rt::raise(rt::kDeviceIoError, {}, path);
    }
    file.close();
}

} // namespace

void EksportCSV(const ProgramState& state, db::DataControl& Adodc1, const QString& fileName) {
    db::Recordset* rows = Adodc1.recordset();
    if (rows == nullptr || rows->RecordCount() < 1)
        return;
    const QString path = LocalFileName(fileName);
    rows->MoveFirst();
    const QString head = QFileInfo::exists(path) ? QString() : header(state, *rows);
    appendToFile(path, ansi::fromUnicode(head + rowsText(*rows)));
    // The export is written; a viewer that does not start takes nothing from it.
    if (!state.FastExportEnabled)
        shell::OpenTextViewer(path);
}
