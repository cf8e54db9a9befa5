#pragma once
// How weighings that wait for the store are named to the user: each by its time of day, two
// blanks, its mass and its unit ("10:00:05  2 g"), and the box that lists them.
#include "app/core/program_state.h"

#include <QString>
#include <QStringList>

namespace rt {
class RuntimeError;
}

QString weighingName(const QString& time, double mass, const QString& unit);

// Tells the user which weighings wait for the store, and why: the store's failure.
void tellWeighingsWait(const ProgramState& state, const QStringList& weighings,
                       const rt::RuntimeError& error);
