#pragma once
// A timer as the program's windows use it: it fires every Interval milliseconds while Enabled;
// an interval of 0 never fires. Setting Interval, or Enabled from False to True, starts the count
// again, so a handler that disables its timer makes it fire once, and re-enabling restarts the
// full interval; setting Enabled to True while it runs leaves the count alone.
#include <QObject>
#include <QTimer>

namespace ui {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);

signals:
    // The event the program names Timer (Timer2_Timer).
    void Elapsed();

private:
    void restart();

    QTimer m_timer;
    bool m_enabled = true;
    int m_interval = 0;
};

} // namespace ui
