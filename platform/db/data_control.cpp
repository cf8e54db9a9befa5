#include "platform/db/data_control.h"

#include "platform/db/connection_text.h"
#include "platform/db/database_file.h"

namespace db {

DataControl::DataControl(QString name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

DataControl::~DataControl() = default;

void DataControl::setConnectionString(const QString& text) {
    m_connectionString = text;
}

void DataControl::setRecordSource(const QString& source) {
    m_recordSource = source;
}

void DataControl::Refresh() {
    // On the same file and source, refreshing reads the rows again into the same recordset.
    if (m_recordset && m_recordset->isOpen() && m_connectionString == m_openText &&
        m_recordSource == m_openSource) {
        m_recordset->Requery();
        return;
    }
    emit recordsetAboutToBeReplaced();
    m_recordset.reset();
    try {
        // A control moved to another file lets go of the old one first.
        if (m_connectionString != m_openText || !m_file) {
            m_file.reset();
            m_openText.clear();
            m_file = DatabaseFile::open(dataSourceOf(m_connectionString));
            m_openText = m_connectionString;
        }
        auto fresh = std::make_unique<Recordset>();
        fresh->Open(m_recordSource, m_file, adOpenKeyset, adLockOptimistic, adCmdUnknown);
        m_recordset = std::move(fresh);
        m_openSource = m_recordSource;
    } catch (...) {
        emit recordsetReplaced();
        throw;
    }
    emit recordsetReplaced();
}

} // namespace db
