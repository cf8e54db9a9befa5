#pragma once
// The grid's columns over its data source: which source column each grid column shows, under its
// own caption and display format.
#include <QIdentityProxyModel>

#include <functional>
#include <vector>

namespace ui {

struct GridColumn {
    QString caption;
    QString dataField;
    // A format pattern ("hh:mm:ss", "0.00000"); "" shows the value as it is.
    QString format;
    // The column's width in twips; 0 leaves the toolkit's default. The last column takes what
    // the others leave of the grid's width.
    int width = 0;
};

// Formats a value by a pattern; the program hands in its own pattern formatter.
using GridFormatter = std::function<QString(const QVariant& value, const QString& pattern)>;

class GridColumnsModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    std::vector<GridColumn> columns;
    GridFormatter formatter;
    // The grid column that each source column shows, -1 for none.
    std::vector<int> columnOfSource;

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

} // namespace ui
