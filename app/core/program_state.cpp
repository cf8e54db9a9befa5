/*
 * Joins the fixed title and the balance number; an empty number leaves empty brackets.
 */
#include "app/core/program_state.h"

QString ApplicationTitle(const QString& nrWagi) {
    return QString::fromUtf16(kProgramTitle) + QStringLiteral(" [") + nrWagi + u']';
}
