#include "app/windows/program.h"

#include "app/core/comm_control.h"

#include "platform/core/ignoring_errors.h"

#include <QCoreApplication>

void Program::Quit(int code) {
    m_endCode = code;
    // The link goes first, so no frame reaches a window that is going away.
    if (frmCustom* form = custom.ifLoaded())
        rt::ignoringErrors([&] { form->Comm1->setCommOpen(false); });
    for (ui::Form* form : ui::Forms())
        form->hide();
    QCoreApplication::exit(code);
}
