/*
 * Drives a QTimer from two properties, both of which end in restart(). A new timer is enabled with
 * interval 0, so setting an interval is enough to start it.
 */
#include "platform/ui/timer.h"

#include "platform/core/runtime_error.h"

namespace ui {

Timer::Timer(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, &Timer::Elapsed);
}

void Timer::setEnabled(bool on) {
    // Enabling a running timer leaves its countdown alone.
    if (on == m_enabled)
        return;
    m_enabled = on;
    restart();
}

void Timer::setInterval(int milliseconds) {
    if (milliseconds < 0 || milliseconds > 65535)
        rt::raise(rt::kInvalidPropertyValue);
    m_interval = milliseconds;
    restart();
}

// Starting a QTimer that is already running begins its full interval again.
void Timer::restart() {
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

} // namespace ui
