#pragma once
// The weighing report as designed: the statistics of the series in the report header, the
// column headings on every page, two measurements per detail line (one row of table temp) and
// the page number in the page footer. Its rows are rsCommand2 of the data environment.
#include "platform/report/data_report.h"

class DataEnvironment1;

class Raport1 : public report::DataReport {
    Q_OBJECT
public:
    explicit Raport1(DataEnvironment1& environment);
};
