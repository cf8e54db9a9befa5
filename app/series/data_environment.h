#pragma once
// The printed report's data environment, one for the whole run: a connection and two commands,
// the measurements (rsCommand1) and table temp, the report's row source (rsCommand2). Both
// recordsets are client-side copies that can be written.
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QString>

class DataEnvironment1 {
public:
    const QString Command1 = QStringLiteral("SELECT Pomiary.* FROM Pomiary");
    const QString Command2 = QStringLiteral("SELECT Temp.* FROM Temp");

    db::Connection Connection1;
    db::Recordset rsCommand1;
    db::Recordset rsCommand2;

    // Points Connection1 at the database, opens it and opens rsCommand1 by Command1. Failures go
    // to the caller.
    void Open(const QString& connectionText);
    // Closes both recordsets and the connection, so the database can be compacted.
    void Close();
};
