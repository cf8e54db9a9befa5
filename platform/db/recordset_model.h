#pragma once
// A table model over the recordset of a data control, for binding a grid to the control: one
// row per record, one column per field, headed by the field names. It reads the recordset's
// copy on demand, so a large table shows at once, and follows rows added, changed or removed
// through the recordset and every Refresh of the control.
#include <QAbstractTableModel>
#include <QPointer>

namespace db {

class DataControl;

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(DataControl* control, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void attach();

    QPointer<DataControl> m_control;
};

} // namespace db
