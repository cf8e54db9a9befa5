/*
 * Turns the stored rows of a recordset into the texts the detail band prints. ReadRows first
 * resolves the field of each text box to a column, so a missing field fails before a row is read,
 * even when the source is empty. It then formats the cells by column number through valueText.
 */
#include "platform/report/report_rows.h"

#include "platform/core/format_pattern.h"
#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "platform/db/recordset.h"
#include "platform/report/report_section.h"

namespace report {

namespace {

// A value as a text box writes it: a date or number by the box's pattern, a text as it is; a
// date without a pattern by the user's formats.
QString valueText(const QVariant& value, const QString& pattern) {
    // A null must be caught here, as the number branch below would print it as a zero.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDateTime:
        return pattern.isEmpty() ? rt::GeneralDateText(value.toDateTime())
                                 : FormatPattern(value.toDateTime(), pattern);
    // Other types are formatted as a double; QVariant gives 0 for a value it cannot convert.
    default:
        return FormatPattern(value.toDouble(), pattern);
    }
}

int fieldColumn(const db::Recordset& source, const QString& field) {
    // Of fields whose names differ only in case, the first column wins.
    for (int column = 0; column < source.fieldCount(); ++column)
        if (source.fieldName(column).compare(field, Qt::CaseInsensitive) == 0)
            return column;
    rt::raise(rt::kInvalidProcedureCall, QStringLiteral("Data field not found: ") + field);
}

} // namespace

std::vector<RowTexts> ReadRows(const Section& detail, const db::Recordset& source) {
    const std::vector<Control>& controls = detail.controls();
    // A column of -1 marks a control that is not a text box; the fill loop skips it and its text
    // stays empty.
    std::vector<int> columns(controls.size(), -1);
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].kind == ControlKind::TextBox)
            columns[i] = fieldColumn(source, controls[i].dataField);

    std::vector<RowTexts> rows(static_cast<std::size_t>(source.storedRowCount()));
    for (int row = 0; row < source.storedRowCount(); ++row) {
        RowTexts& texts = rows[static_cast<std::size_t>(row)];
        texts.resize(controls.size());
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (columns[i] >= 0)
                texts[i] = valueText(source.valueAt(row, columns[i]), controls[i].dataFormat);
    }
    return rows;
}

} // namespace report
