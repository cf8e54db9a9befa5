#pragma once
// The two number routines of the acceptance limits: a number typed or received with "," or "."
// as decimal separator, and the test of a value against one limit.
#include <QString>

#include <cstdint>

namespace INI {

// "," read as ".", "%" removed, the leading number written back with the locale's decimal
// separator. Never fails: gives "0" instead.
QString NormalizeNumber(const QString& text);

// True when the limit is enabled (not 0) and the value lies beyond it: above it for ">", below
// it for "<". Any other comparison gives True; a failure gives False. An empty limit counts as 0.
bool CheckLimit(std::int16_t enabled, const QString& value, const QString& limit,
                const QString& comparison);

} // namespace INI
