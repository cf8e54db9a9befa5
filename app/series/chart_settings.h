#pragma once
// The chart settings of section "Setup\Wykres" of the per-user settings store: seven texts that
// only the chart options window writes, all at once, and the query of the chart's rows that
// they choose.
#include <QString>

struct ProgramState;

namespace ChartSettings {

inline const QString kSection = QStringLiteral("Setup\\Wykres");
// The value axis scales itself (not 0), or runs from "OYMin" to "OYMax".
inline const QString kOYAuto = QStringLiteral("OYAuto");
inline const QString kOYMin = QStringLiteral("OYMin");
inline const QString kOYMax = QStringLiteral("OYMax");
// Last-weighings mode (1): only the last "LiczbaPom" weighings, between the limit lines "Min"
// and "Max".
inline const QString kLiczba = QStringLiteral("Liczba");
inline const QString kLiczbaPom = QStringLiteral("LiczbaPom");
inline const QString kMax = QStringLiteral("Max");
inline const QString kMin = QStringLiteral("Min");

// The stored text; "" when nothing is stored.
QString text(const ProgramState& state, const QString& key);
void save(const ProgramState& state, const QString& key, const QString& value);
// The leading number of the text as stored.
double number(const ProgramState& state, const QString& key);
// The leading number of the text with "," read as the decimal point.
double decimal(const ProgramState& state, const QString& key);
// Last-weighings mode is on.
bool lastWeighings(const ProgramState& state);
// The number of last weighings: the leading number of the text rounded half to even, and 0
// for a count below 0 or beyond a whole number's range.
int lastCount(const QString& liczbaPom);

// The query of the chart's rows (Adodc3): the last `count` weighings, latest time of day first,
// or all weighings in table order. Only a whole number reaches the SQL.
QString chartRowsQuery(bool lastWeighings, int count);
// The query the stored settings choose.
QString chartRowsQuery(const ProgramState& state);

} // namespace ChartSettings
