#pragma once
// The program state that the windows and modules share: one object, created at start-up and
// handed to those who need it; tests create their own. Each member keeps its design name.
#include <QString>
#include <QVector>

#include <cstdint>

struct ProgramState {
    // The masses of the current series: the mass of row i (counted from 1) of table pomiary is
    // Wartosci[i - 1].
    QVector<double> Wartosci;
    // Time stamp of the start of the current series; 0 = not set.
    double CzasStartu = 0;
    // Compactions run since the count was last reset; bounds the retries at close.
    std::int16_t LicznikKompaktowan = 0;
    // The last compaction succeeded (or the retries at close are used up).
    bool BazaSkompaktowana = false;
    // Number pattern for masses and statistics.
    QString MasaFormat;
};
