#pragma once
// The print command of the main window: copies the measurements of the current database into
// table temp, two per line (line r holds measurement r and rows + r), and shows the weighing
// report on them in its preview, with the statistics of the main window in its header.
#include "app/core/pasek.h"
#include "app/core/statistics_labels.h"
#include "app/series/raport1.h"
#include "platform/report/report_ref.h"
#include "platform/ui/form_ref.h"

#include <functional>

struct ProgramState;
class DataEnvironment1;
class QWidget;

namespace db {
class DataControl;
}

namespace ui {
class CheckBox;
}

// What the command reads and drives of the main window and of the program.
struct PrintCommandParts {
    ProgramState& state;
    ui::CheckBox& Check1;
    const StatisticsLabels& labels;
    // The grid's data control: its connection text names the current database.
    const db::DataControl& Adodc1;
    QWidget& Toolbar1;
    ui::FormRef<Pasek>& pasek;
    DataEnvironment1& environment;
    report::ReportRef<Raport1>& raport;
};

class PrintCommand {
public:
    explicit PrintCommand(PrintCommandParts parts) : m_parts(parts) {}

    // Runs the command. While it copies it pumps messages; a print asked for meanwhile is not
    // started. ESC in the progress window cancels it before the next row, with no report shown.
    void mnudrukuj_Click();

private:
    enum class Copy { Finished, Cancelled };

    // Copies the measurements into temp; rows = the report's lines, n = the measurements.
    Copy copyLeftHalves(int rows);
    Copy copyRightHalves(int rows, int n);
    // Runs copyRow for rows 1 to `rows` until it says stop; ESC cancels before a row.
    Copy copyRows(int rows, int progressBefore, const std::function<bool(int)>& copyRow);
    void showReport();

    PrintCommandParts m_parts;
    bool m_running = false;
};
