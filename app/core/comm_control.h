#pragma once
// The program's typed view of a "Quorvel_2.Comm" control, reached only through its dispatch
// identifiers: properties and methods as members, the control's events as Qt signals raised
// from a sink on its event connection point. Failures the control raises arrive as
// rt::RuntimeError.
#include "platform/automation/dispatch_object.h"

#include <QObject>
#include <QString>

#include <cstdint>

class CommControl : public QObject {
    Q_OBJECT
public:
    // The CommSource of a TCP link (0 none, 2 serial).
    static constexpr std::int32_t kSourceTcp = 1;

    // Creates the control registered under the ProgID (error 429 when it cannot be created) and
    // connects to its events.
    explicit CommControl(const QString& progId = QStringLiteral("Quorvel_2.Comm"),
                         QObject* parent = nullptr);
    ~CommControl() override;

    std::int32_t MaxFrameSize() const;
    void setMaxFrameSize(std::int32_t value);
    QString MarkersEndOfFrame() const;
    void setMarkersEndOfFrame(const QString& value);
    std::int32_t CommSource() const;
    // The value goes over as given: a text is converted by the automation layer (a text that is
    // no number fails with a type mismatch).
    void setCommSource(const QVariant& value);
    std::int16_t SerialPort() const;
    void setSerialPort(std::int16_t value);
    std::int32_t SerialBaudRate() const;
    void setSerialBaudRate(std::int32_t value);
    QString NetRemoteHost() const;
    void setNetRemoteHost(const QString& value);
    std::int32_t NetRemotePort() const;
    void setNetRemotePort(std::int32_t value);
    void ClearBuffer();
    std::int32_t InputCount() const;
    QString InputData() const;
    QString PeekInputData() const;
    bool CommOpen() const;
    void setCommOpen(bool value);
    // Sends with the control's default reply time-out.
    void OutputData(const QString& strToSent);
    void OutputData(const QString& strToSent, std::int32_t TimeOut);
    void RaiseCommState();
    void RaiseError(std::int32_t Number, const QString& Description, std::int32_t Source);

    const automation::DispatchObject& object() const { return m_object; }

signals:
    // ClearFrameData set to false keeps the frame in the control's buffer.
    void OnComm(const QString& FrameData, int FramesCount, int BufferCount, bool& ClearFrameData);
    void ErrorComm(int Number, const QString& Description, int Source);
    void TimeOut(int msTime, int CountTO);
    void CommIsOpen(bool State);
    void IncorrectFrames();

private:
    automation::DispatchObject m_object;
    automation::EventSink m_sink;
};
