/*
 * Presents the current recordset of a data control to Qt views. No cell or count is cached here:
 * each is looked up through the control when a view asks, while attach() turns the recordset's
 * change signals into model notifications. Replacing the recordset is one model reset, opened
 * before the swap and closed once the new recordset is connected.
 */
#include "platform/db/recordset_model.h"

#include "platform/core/runtime_error.h"
#include "platform/db/data_control.h"

namespace db {

RecordsetModel::RecordsetModel(DataControl* control, QObject* parent)
    : QAbstractTableModel(parent), m_control(control) {
    connect(control, &DataControl::recordsetAboutToBeReplaced, this,
            &RecordsetModel::beginResetModel);
    // The new recordset is connected before the reset ends, so changes it reports while views
    // reload are already followed.
    connect(control, &DataControl::recordsetReplaced, this, [this] {
        attach();
        endResetModel();
    });
    attach();
}

// The connections belong to one recordset, so this runs again after each replacement. Without a
// recordset it connects nothing and the model stays empty.
void RecordsetModel::attach() {
    Recordset* recordset = m_control ? m_control->recordset() : nullptr;
    if (!recordset)
        return;
    connect(recordset, &Recordset::rowsAppended, this, [this](int first, int last) {
        // The recordset has the rows already; the view learns of them in one step.
        beginInsertRows({}, first, last);
        endInsertRows();
    });
    // Marks the whole row as changed: with 5 fields, columns 0 to 4.
    connect(recordset, &Recordset::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    connect(recordset, &Recordset::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    connect(recordset, &Recordset::rowsReplaced, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    const Recordset* recordset = m_control ? m_control->recordset() : nullptr;
    // A valid parent is a cell, and cells of a table have no child rows, so it counts 0.
    return parent.isValid() || !recordset || !recordset->isOpen() ? 0 : recordset->storedRowCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    const Recordset* recordset = m_control ? m_control->recordset() : nullptr;
    return parent.isValid() || !recordset || !recordset->isOpen() ? 0 : recordset->fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    const Recordset* recordset = m_control ? m_control->recordset() : nullptr;
    if (!recordset || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // A value the program cannot see (a date no time stamp stands for, in a crafted file) shows
    // as an empty cell: nothing may be thrown into the painting of the grid.
    try {
        return recordset->valueAt(index.row(), index.column());
    } catch (const rt::RuntimeError&) {
        return {};
    }
}

// Vertical headers go to Qt's default, which numbers rows from 1: section 0 shows 1.
QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const Recordset* recordset = m_control ? m_control->recordset() : nullptr;
    if (!recordset || !recordset->isOpen() || role != Qt::DisplayRole ||
        orientation != Qt::Horizontal || section < 0 || section >= recordset->fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return recordset->fieldName(section);
}

} // namespace db
