/*
 * Dispatches waiting Qt events if an application object exists, and times this for long loops.
 */
#include "platform/core/pump_messages.h"

#include "platform/core/clock.h"

#include <QCoreApplication>
#include <QEventLoop>

void PumpMessages() {
    if (QCoreApplication::instance() == nullptr)
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool MessagePacer::due() const {
    return !m_pumped || rt::TickCountMs() - m_pumpedAt >= m_everyMs;
}

void MessagePacer::pump() {
    PumpMessages();
    m_pumped = true;
    // Read after pumping, so time spent in handlers doesn't count towards the interval.
    m_pumpedAt = rt::TickCountMs();
}
