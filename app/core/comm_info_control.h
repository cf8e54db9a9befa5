#pragma once
// The program's typed view of a "Quorvel_2.CommInfo" control, reached only through its dispatch
// identifiers: the port enumeration, and each port it finds as a Qt signal raised from a sink on
// its event connection point.
#include "platform/automation/dispatch_object.h"

#include <QObject>
#include <QString>

class CommInfoControl : public QObject {
    Q_OBJECT
public:
    // Creates the control registered under the ProgID (error 429 when it cannot be created) and
    // connects to its events.
    explicit CommInfoControl(const QString& progId = QStringLiteral("Quorvel_2.CommInfo"),
                             QObject* parent = nullptr);
    ~CommInfoControl() override;

    // Probes ports 1 to 256; SerialExist runs for each port found, free or busy, before it
    // returns. The collection it returns is not used.
    void EnumAll();

signals:
    void SerialExist(int CommPort, bool IsBusy);

private:
    automation::DispatchObject m_object;
    automation::EventSink m_sink;
};
