#include "app/series/data_environment.h"

void DataEnvironment1::Open(const QString& connectionText) {
    Connection1.Open(connectionText);
    rsCommand1.Open(Command1, Connection1);
}
