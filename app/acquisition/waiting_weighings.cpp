/*
 * Builds the text that names a waiting weighing and shows a warning box with a list of such names
 * and the error that caused the wait.
 */
#include "app/acquisition/waiting_weighings.h"

#include "app/core/message_table.h"
#include "platform/core/line_end.h"
#include "platform/core/locale_number.h"
#include "platform/core/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mouse_pointer.h"

QString weighingName(const QString& time, double mass, const QString& unit) {
    return time + QStringLiteral("  ") + LocaleNumber::toText(mass) + QLatin1Char(' ') + unit;
}

void tellWeighingsWait(const ProgramState& state, const QStringList& weighings,
                       const rt::RuntimeError& error) {
    // The default pointer is set before MsgBox, so a busy pointer does not stay over the box.
    ui::setMousePointer(ui::vbDefault);
    // Names share one line, as in "10:00:05  2 g; 10:00:09  3 g", with the error text below.
    ui::MsgBox(state.Komunikaty[message::kWeighingsWait] + kCrLf +
                   weighings.join(QStringLiteral("; ")) + kCrLf + rt::errorText(error),
               ui::vbExclamation, state.Komunikaty[message::kWarningTitle]);
}
