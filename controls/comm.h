#pragma once
// The communication control's behaviour: frame buffer, polling, reply time-out, open state and
// error reports. It owns its two transports and raises its events through CommEvents; the
// automation object around it turns them into events of the host.
#include "controls/link_settings.h"
#include "controls/linkora.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace portlynx {

class CommEvents {
public:
    virtual ~CommEvents() = default;
    virtual void OnComm(const QByteArray& frameData, std::int32_t framesCount,
                        std::int32_t bufferCount, bool& clearFrameData) = 0;
    virtual void ErrorComm(std::int32_t number, const QString& description,
                           std::int32_t source) = 0;
    virtual void TimeOut(std::int32_t msTime, std::int32_t countTO) = 0;
    virtual void CommIsOpen(bool state) = 0;
    virtual void IncorrectFrames() = 0;
};

// The two transports a control owns. The serial one should also be SerialSettings and the TCP
// one NetSettings; a member whose transport is not answers its default and ignores lets.
struct Transports {
    std::unique_ptr<ILinkora> SerialAPI1;
    std::unique_ptr<ILinkora> TCP1;
};

// Makes the transports of a control; they call the control back through `owner`.
using TransportFactory = std::function<Transports(CommCallbacks& owner)>;

class Comm : public QObject, public CommCallbacks {
public:
    static inline const QByteArray kDefaultMarkers = QByteArrayLiteral("\r\n");
    static constexpr std::int32_t kDefaultMaxFrameSize = 50;
    static constexpr std::int32_t kDefaultTimeOut = 1000;

    Comm(const TransportFactory& makeTransports, CommEvents& events);
    ~Comm() override;

    std::int32_t MaxFrameSize() const { return m_MaxFrameSize; }
    void SetMaxFrameSize(std::int32_t value);
    QByteArray MarkersEndOfFrame() const { return m_Markers; }
    void SetMarkersEndOfFrame(const QByteArray& value);
    std::int32_t CommSource() const { return m_CommSource; }
    void SetCommSource(std::int32_t value);
    std::int16_t SerialPort() const;
    void SetSerialPort(std::int16_t value);
    std::int32_t SerialBaudRate() const;
    void SetSerialBaudRate(std::int32_t value);
    QString NetRemoteHost() const;
    void SetNetRemoteHost(const QString& value);
    std::int32_t NetRemotePort() const;
    void SetNetRemotePort(std::int32_t value);
    void ClearBuffer();
    std::int32_t InputCount() const { return static_cast<std::int32_t>(m_Buffer.size()); }
    QByteArray InputData();
    QByteArray PeekInputData() const { return m_Buffer; }
    bool CommOpen() const;
    void SetCommOpen(bool value);
    // Run-time error 380 when timeOut is outside 0 to 65535, after the text was handed over.
    void OutputData(const QByteArray& strToSent, std::int32_t timeOut = kDefaultTimeOut);
    // Run-time error 91 when no transport is selected.
    void RaiseCommState() override;
    void RaiseError(std::int32_t number, const QString& description, std::int32_t source) override;
    void About();

    // Whether a persisted property changed since the last save.
    bool propertiesChanged() const { return m_propertiesChanged; }
    void setPropertiesSaved() { m_propertiesChanged = false; }

    // Stops the timers and closes the link; the destructor runs it too.
    void Terminate();

    // Whether a timer of the control is running its work now (it may be pumping messages).
    bool running() const { return m_timerDepth > 0; }

private:
    // True when a frame was delivered and taken from the buffer.
    bool CheckBuffer();
    void startPolling();
    // The next wake-up of the polling: at once, or at the next tick of the cadence.
    void armPolling(bool atOnce);
    // Adds the ticks of the cadence that came due since the last wake-up to those owed.
    void countTicksDue();
    // A check found no frame: the ticks owed are let go, those of a hold once their time is up.
    void letTicksGo();
    long long ticksOwed() const { return (m_TickOwed ? 1 : 0) + m_HeldTicks; }
    // Hands the frame at the head of the buffer to the host; false when the handler kept it.
    bool DeliverFrame(std::int32_t framesCount);
    // The open connection ends: the text its transport still holds is taken in and its complete
    // frames reach the host, unless a frame is being delivered now.
    void EndOfConnection();
    // Throws away text after the last complete frame, so a new connection never continues it.
    void DropUnfinishedFrame();
    std::int32_t CountFrames();
    void onTimeOut();
    ILinkora& transport() const;
    // Runs the steps; a run-time error among them goes to RaiseError with the current source.
    template <typename Steps> void reportErrors(Steps steps);
    // Runs the work of a timer tick, counted by running().
    template <typename Work> void onTimer(Work work);

    Transports m_transports;
    CommEvents& m_events;
    ILinkora* m_Comm = nullptr;
    std::int32_t m_CommSource = None;
    QByteArray m_Buffer;
    std::int32_t m_CountTO = 0;
    std::int16_t m_LastState = 256;
    QByteArray m_Markers = kDefaultMarkers;
    std::int32_t m_MaxFrameSize = kDefaultMaxFrameSize;
    // The reply time-out as armed and when: the interval is a minimum, however the timer wakes.
    std::int32_t m_TimeOutMs = 0;
    long long m_TimeOutArmed = 0;
    bool m_propertiesChanged = false;
    bool m_terminated = false;
    int m_timerDepth = 0;
    // A frame is being handed to the host; a handler that pumps messages (a modal box) and
    // reopens the link restarts the polling, which must not deliver the same frame again.
    bool m_Delivering = false;
    QTimer TimerChechBuffer;
    QTimer TimerTimeOut;
    // When the next tick of the 10 ms cadence is due, by the tick clock.
    long long m_NextTick = 0;
    // The tick last due, when it has not yet delivered a frame, and the ticks that passed while
    // the thread was held, kept until the time given or until each has delivered a frame.
    bool m_TickOwed = false;
    long long m_HeldTicks = 0;
    long long m_KeepHeldTicksUntil = 0;
};

} // namespace portlynx
