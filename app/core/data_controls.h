#pragma once
// The main window's four data controls on the current database: Adodc1 the measurements (the
// grid), Adodc2 the statistics query, Adodc3 the chart's rows, Adodc4 the cycle windows.
#include "platform/db/data_control.h"

struct DataControls {
    db::DataControl Adodc1{QStringLiteral("Adodc1")};
    db::DataControl Adodc2{QStringLiteral("Adodc2")};
    db::DataControl Adodc3{QStringLiteral("Adodc3")};
    db::DataControl Adodc4{QStringLiteral("Adodc4")};
};
