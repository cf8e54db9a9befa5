#pragma once
// How a weighing that waits for the store is named to the user: its time of day, two blanks, its
// mass and its unit ("10:00:05  2 g").
#include "platform/core/locale_number.h"

#include <QString>

inline QString weighingName(const QString& time, double mass, const QString& unit) {
    return time + QStringLiteral("  ") + LocaleNumber::toText(mass) + QLatin1Char(' ') + unit;
}
