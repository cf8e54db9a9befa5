#include "platform/core/pump_messages.h"

#include <QCoreApplication>
#include <QEventLoop>

void PumpMessages() {
    if (QCoreApplication::instance() == nullptr)
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
