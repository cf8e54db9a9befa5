#include "platform/ui/grid_columns_model.h"

#include "platform/core/locale_number.h"
#include "platform/core/user_locale.h"

namespace ui {

namespace {

// A value in a column without a format shows as the user's formats write it: dates by the short
// date format (with the time when there is one), numbers with the locale's decimal separator.
QVariant unformatted(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return rt::GeneralDateText(value.toDateTime());
    case QMetaType::QDate:
        return rt::ShortDateText(value.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        return LocaleNumber::toText(value.toDouble());
    default:
        return value;
    }
}

} // namespace

QVariant GridColumnsModel::data(const QModelIndex& index, int role) const {
    const QVariant value = QIdentityProxyModel::data(index, role);
    if (role != Qt::DisplayRole || index.column() >= static_cast<int>(columnOfSource.size()) ||
        value.isNull())
        return value;
    const int column = columnOfSource[index.column()];
    if (column < 0)
        return value;
    if (columns[column].format.isEmpty() || !formatter)
        return unformatted(value);
    return formatter(value, columns[column].format);
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole &&
        section < static_cast<int>(columnOfSource.size()) && columnOfSource[section] >= 0)
        return columns[columnOfSource[section]].caption;
    return QIdentityProxyModel::headerData(section, orientation, role);
}

} // namespace ui
