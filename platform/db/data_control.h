#pragma once
// A data control without a face: a connection text, a record source (a query or a table name),
// and the recordset that Refresh opens. Grids follow it through its signals.
#include "platform/db/recordset.h"

#include <QObject>
#include <QString>

#include <memory>

namespace db {

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QString name = {}, QObject* parent = nullptr);
    ~DataControl() override;

    QString ConnectionString() const { return m_connectionString; }
    void setConnectionString(const QString& text);
    QString RecordSource() const { return m_recordSource; }
    void setRecordSource(const QString& source);

    // Opens the connection (again, when its text changed) and a recordset on the source; on the
    // same connection and source the recordset stays and reads its rows again (Requery).
    void Refresh();
    // The recordset of the last Refresh; nullptr before the first.
    Recordset* recordset() const { return m_recordset.get(); }

signals:
    void recordsetAboutToBeReplaced();
    void recordsetReplaced();

private:
    QString m_connectionString;
    QString m_recordSource;
    QString m_openText;
    QString m_openSource;
    std::shared_ptr<DatabaseFile> m_file;
    std::unique_ptr<Recordset> m_recordset;
};

} // namespace db
