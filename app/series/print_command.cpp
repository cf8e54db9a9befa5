#include "app/series/print_command.h"

#include "app/core/form_translation.h"
#include "app/core/program_state.h"
#include "app/series/data_environment.h"
#include "app/series/print_failure.h"
#include "platform/core/ignoring_errors.h"
#include "platform/core/pump_messages.h"
#include "platform/db/data_control.h"
#include "platform/ui/check_box.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/progress_bar.h"

#include <QScopedValueRollback>

namespace {

// The message that a print from the preview found no printer.
constexpr int kNoPrinter = 15;

// The fields of one measurement and of each half of a line of temp.
constexpr const char* kFields[] = {"lp", "data", "godzina", "timer", "masa", "jm", "opis"};

void copyMeasurement(const db::Recordset& from, db::Recordset& to, char half) {
    for (const char* field : kFields) {
        const QString name = QString::fromLatin1(field);
        to.setField(name + QLatin1Char(half), from.Fields(name));
    }
}

void setProgress(ui::FormRef<Pasek>& pasek, int copied) {
    if (Pasek* window = pasek.ifLoaded())
        window->ProgressBar1->setValue(copied);
}

} // namespace

void PrintCommand::mnudrukuj_Click() {
    if (m_running)
        return;
    QScopedValueRollback running(m_running, true);
    ProgramState& state = m_parts.state;
    DataEnvironment1& environment = m_parts.environment;

    rt::ignoringErrors([&] {
        if (m_parts.Check1.Value() != 1)
            m_parts.Check1.setValue(1);
    });
    PumpMessages();
    state.Kontynuuj = true;
    ui::setMousePointer(ui::vbArrowHourglass);
    m_parts.raport.unload();

    rt::ignoringErrors([&] {
        environment.rsCommand1.Close();
        environment.Connection1.Close();
        environment.Connection1.Open(m_parts.Adodc1.ConnectionString());
    });
    int n = 0;
    rt::ignoringErrors([&] {
        environment.rsCommand1.Open(QStringLiteral("Select * from pomiary;"),
                                    environment.Connection1);
        n = environment.rsCommand1.RecordCount();
    });
    // When the statistics count one measurement less than the table, the table's last row is
    // left out, so the report matches its header.
    if (m_parts.labels.caption(StatisticsLabel::lblLiczba) == QString::number(n - 1))
        n -= 1;
    // The report's own connection empties temp, so it sees the table empty at once and no wait
    // for another connection is needed.
    rt::ignoringErrors(
        [&] { environment.Connection1.Execute(QStringLiteral("delete * from temp;")); });
    const int rows = n / 2 + n % 2;

    rt::ignoringErrors([&] {
        m_parts.pasek->ProgressBar1->setMax(n);
        m_parts.pasek->ProgressBar1->setValue(0);
    });
    rt::ignoringErrors([&] {
        m_parts.pasek->Show();
        m_parts.pasek->repaint();
        m_parts.Toolbar1.repaint();
    });

    // A temp that still shows rows could not be emptied: a report on it would print another
    // print's lines as this series, so none is shown.
    bool tempEmpty = false;
    rt::ignoringErrors([&] {
        environment.rsCommand2.Close();
        environment.rsCommand2.Open(QStringLiteral("select * from temp"), environment.Connection1);
        tempEmpty = environment.rsCommand2.RecordCount() == 0;
    });
    if (tempEmpty && copyLeftHalves(rows) == Copy::Finished) {
        rt::ignoringErrors([&] { environment.rsCommand2.MoveFirst(); });
        if (copyRightHalves(rows, n) == Copy::Finished)
            showReport();
    }

    m_parts.pasek.unload();
    ui::setMousePointer(ui::vbDefault);
}

PrintCommand::Copy PrintCommand::copyRows(int rows, int progressBefore,
                                          const std::function<bool(int)>& copyRow) {
    Copy result = Copy::Finished;
    rt::ignoringErrors([&] {
        for (int r = 1; r <= rows; ++r) {
            if (!m_parts.state.Kontynuuj) {
                result = Copy::Cancelled;
                return;
            }
            PumpMessages();
            if (!copyRow(r))
                return;
            setProgress(m_parts.pasek, progressBefore + r);
        }
    });
    return result;
}

PrintCommand::Copy PrintCommand::copyLeftHalves(int rows) {
    DataEnvironment1& environment = m_parts.environment;
    return copyRows(rows, 0, [&](int) {
        // Adding the next row stores the row before.
        environment.rsCommand2.AddNew();
        copyMeasurement(environment.rsCommand1, environment.rsCommand2, '1');
        environment.rsCommand1.MoveNext();
        return true;
    });
}

PrintCommand::Copy PrintCommand::copyRightHalves(int rows, int n) {
    DataEnvironment1& environment = m_parts.environment;
    return copyRows(rows, rows, [&](int r) {
        // An odd count leaves the right half of the last line empty.
        if (rows + r > n)
            return false;
        copyMeasurement(environment.rsCommand1, environment.rsCommand2, '2');
        // Moving on stores the changed row.
        environment.rsCommand1.MoveNext();
        environment.rsCommand2.MoveNext();
        return true;
    });
}

void PrintCommand::showReport() {
    rt::ignoringErrors([&] {
        Raport1& raport = m_parts.raport.get();
        modOpisyDodatkowe::TranslateReport(m_parts.state, raport);
        static const std::pair<const char*, StatisticsLabel> kValues[] = {
            {"Label14", StatisticsLabel::lblLiczba},   {"Label16", StatisticsLabel::lblMin},
            {"Label18", StatisticsLabel::lblMax},      {"Label21", StatisticsLabel::lblSrednia},
            {"Label22", StatisticsLabel::lblOSrenie},  {"Label24", StatisticsLabel::lblOStd},
            {"Label26", StatisticsLabel::lblOKwadrat}, {"Label28", StatisticsLabel::lblWar},
            {"Label31", StatisticsLabel::lblEWar},     {"Label32", StatisticsLabel::lblEOdch},
            {"Label35", StatisticsLabel::lblSuma},
        };
        report::Section& header = raport.Sections(1);
        for (const auto& [name, label] : kValues)
            header.Controls(QString::fromLatin1(name)).caption = m_parts.labels.caption(label);
        report::Section& detail = raport.Sections(QStringLiteral("Command2_Detail"));
        detail.Controls(QStringLiteral("txtMasa1")).dataFormat = m_parts.state.MasaFormat;
        detail.Controls(QStringLiteral("txtMasa2")).dataFormat = m_parts.state.MasaFormat;
        raport.setPrintFailure([&state = m_parts.state](const rt::RuntimeError& error) {
            ShowPrintFailure(state, error, kNoPrinter);
        });
        raport.Show();
    });
}
