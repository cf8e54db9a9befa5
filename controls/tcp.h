#pragma once
// The TCP client transport of the communication control: one socket object whose connection
// is the link. Opening connects and waits up to 3000 ms for the outcome while dispatching
// messages; state changes and errors go back to the containing control.
#include "controls/csocket.h"
#include "controls/link_settings.h"
#include "controls/linkora.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace portlynx::transport {

// In a namespace of its own: the link source enumeration already uses the name TCP.
class TCP : public ILinkora, public NetSettings {
public:
    explicit TCP(CommCallbacks& container);
    ~TCP() override;

    QString RemoteHost() const override;
    // Drops a live connection or abandons a connect in progress, then stores the host.
    void SetRemoteHost(const QString& value) override;
    std::int32_t RemotePort() const override;
    // Ignored while connected.
    void SetRemotePort(std::int32_t value) override;

    bool CommOpen() const override;
    void SetCommOpen(bool& value) override;
    QByteArray InputData() override;
    std::int32_t InputCount() const override;
    void SetOutputData(QByteArray& text) override;

    // The socket object, for its owner's tests.
    const CSocket& WS() const { return *m_WS; }

private:
    void WS_OnClose();
    void WS_OnError(std::int16_t Number, QString& Description, bool& CancelDisplay);
    // "host:port" of the connection, for the log.
    QString peerName() const;
    // Runs the step; a run-time error inside it goes to the container as a TCP error.
    template <typename Step> void ReportingErrors(Step&& step);

    // Closes the socket for good on the host's side; what its peer still sends is no link text.
    void DropConnection();
    // Takes the socket's received text and throws it away.
    void DiscardReceived();

    // Dispatches pending messages the given number of times; false when a handler ended this
    // transport meanwhile, after which the caller must touch nothing of it.
    bool PumpWhileAlive(int times);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    CommCallbacks& m_Container;
    std::unique_ptr<CSocket> m_WS;
    QByteArray m_LastOutput;
    // The host ended the connection; set until the next connect.
    bool m_Dropped = false;
};

} // namespace portlynx::transport
