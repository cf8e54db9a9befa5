/*
 * Opens the connection before the recordset that needs it and closes it last.
 */
#include "app/series/data_environment.h"

void DataEnvironment1::Open(const QString& connectionText) {
    Connection1.Open(connectionText);
    rsCommand1.Open(Command1, Connection1);
}

void DataEnvironment1::Close() {
    rsCommand2.Close();
    rsCommand1.Close();
    Connection1.Close();
}
