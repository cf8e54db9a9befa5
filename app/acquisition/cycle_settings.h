#pragma once
// The per-user settings of automatic and cycle work (section "Setup\Cykl": the period "Timer" in
// seconds as typed, the switch "Cykl"), the rules that read them, and the first cycle window.
#include <QString>

#include <cstdint>

struct ProgramState;

namespace db {
class DataControl;
}

namespace CycleSettings {

inline constexpr char16_t kSection[] = u"Setup\\Cykl";
inline constexpr char16_t kTimerKey[] = u"Timer";
inline constexpr char16_t kCyklKey[] = u"Cykl";

QString read(const ProgramState& state, const QString& key);
void save(const ProgramState& state, const QString& key, const QString& value);

// A setting text read as a number: "," counts as the decimal point.
double settingNumber(const QString& text);

// The period in 500 ms ticks: twice the seconds, to the nearest whole number (a tie going to
// the even one). A text without a number gives 0; a period beyond the counter's range gives the
// largest count, so a stored value never stops the program.
std::int32_t PeriodTicks(const QString& timerText);

// The stored cycle-work switch: the number at the start of its text, so "1,5" reads 1. Read
// afresh at every call.
double CycleSwitch(const ProgramState& state);

// Cycle work is switched on: the switch reads 1.
bool CycleWorkOn(const ProgramState& state);

// The period box's text checked: read with "," or "." as decimal point, written in the locale's
// form, and never below 0.5 s; a number too large to convert or to show gives 0.5.
QString CheckedPeriodText(const QString& text);

// The period as the label beside the box shows it: the whole seconds as a time of day (days
// first from 24 hours on), then the locale's decimal separator and 5 when the text has one.
// Fails with overflow for a period of 32768 hours or more.
QString PeriodLabelText(const QString& text);

// Makes the first row of the cycle windows current and loads it into CyklZakres; an empty table
// leaves CyklZakres as it is.
void LoadFirstCycleWindow(ProgramState& state, db::DataControl& Adodc4);

} // namespace CycleSettings
