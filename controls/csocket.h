#pragma once
// One non-blocking socket (TCP or UDP, client or server) that reports its progress as events.
// Notifications arrive through the shared socket module's hidden window, so events run whenever
// the thread dispatches messages; a handler may call back into the object or end it.
// Received and sent bytes are single-byte text of the ANSI code page, one byte per character.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

namespace portlynx {

class CSocket : public QObject {
public:
    // Variant types of GetData and PeekData.
    enum VarType : std::int32_t {
        vbInteger = 2,
        vbLong = 3,
        vbSingle = 4,
        vbDouble = 5,
        vbCurrency = 6,
        vbDate = 7,
        vbString = 8,
        vbBoolean = 11,
        vbByte = 17,
        vbByteArray = 8209,
    };

    CSocket();
    ~CSocket() override;

    std::int32_t Protocol() const { return m_Protocol; }
    void SetProtocol(std::int32_t value);
    std::int32_t LocalPort() const { return m_LocalPort; }
    void SetLocalPort(std::int32_t value) { m_LocalPort = value; }
    QString RemoteHost() const { return m_RemoteHost; }
    void SetRemoteHost(const QString& value);
    std::int32_t RemotePort() const { return m_RemotePort; }
    void SetRemotePort(std::int32_t value) { m_RemotePort = value; }
    std::int32_t State() const { return m_State; }
    std::int32_t BytesReceived() const { return m_BytesReceived; }
    std::int32_t SocketHandle() const { return m_SocketHandle; }
    QString RemoteHostIP() const { return m_RemoteHostIP; }
    QString LocalIP() const { return m_LocalIP; }
    QString LocalHostName() const { return m_LocalHostName; }

    void Connect(std::optional<QString> strRemoteHost = std::nullopt,
                 std::optional<std::int32_t> lngRemotePort = std::nullopt);
    void GetData(QVariant& varData, std::optional<std::int32_t> varType = std::nullopt,
                 std::optional<std::int32_t> maxLen = std::nullopt);
    void PeekData(QVariant& varData, std::optional<std::int32_t> varType = std::nullopt,
                  std::optional<std::int32_t> maxLen = std::nullopt);
    void SendData(const QVariant& varData);
    void CloseSocket();
    // Takes what the system already holds for a connected stream socket into the received text,
    // without an event, for an owner that reads on a cadence of its own; the notice that comes
    // later finds nothing more, and a close or reset stays for it to report.
    void TakeWaitingData();
    void Listen();
    void Bind(std::optional<std::int32_t> lngLocalPort = std::nullopt,
              std::optional<QString> strLocalIP = std::nullopt);
    void Accept(std::int32_t requestID);
    // Creates a socket of the current protocol and registers it; -1 on failure.
    std::int32_t vbSocket();

    // Called by the socket module's window procedure.
    void PostSocketEvent(std::int32_t event, std::int32_t error);
    void PostGetHostEvent(std::int32_t lookupHandle, std::uint32_t address, const QString& hostName,
                          std::int32_t error);

    std::function<void()> OnClose;
    std::function<void()> OnConnect;
    std::function<void(std::int32_t requestID)> OnConnectionRequest;
    std::function<void(std::int32_t bytesTotal)> OnDataArrival;
    std::function<void(std::int16_t Number, QString& Description, std::int32_t Scode,
                       const QString& Source, const QString& HelpFile, std::int32_t HelpContext,
                       bool& CancelDisplay)>
        OnError;
    std::function<void()> OnSendComplete;
    std::function<void(std::int32_t bytesSent, std::int32_t bytesRemaining)> OnSendProgress;

private:
    bool SocketExists();
    void ReadBufferSizes();
    // Receives at most the count of bytes into the received text and counts them; what it took.
    std::int32_t RecvDataToBuffer(std::int32_t most);
    void RecvData(QVariant& varData, std::optional<std::int32_t> varType,
                  std::optional<std::int32_t> maxLen, bool take);
    // False when a handler ended the object.
    bool SendBufferedData();
    void DestroySocket();
    void ReleaseSocket();
    // Starts the connect to the address (network byte order) and the stored port; the socket
    // error of an immediate failure, 0 when the outcome will arrive as a notification.
    std::int32_t StartConnect(std::uint32_t address);
    // Reads what arrived and raises OnDataArrival; false when a handler ended the object.
    bool ReceiveAndReport(std::int32_t& bytesRead);
    // Raises OnError with the description of the number; false when a handler ended the object.
    bool RaiseSocketError(std::int32_t number, const QString& source);
    // Runs an event handler; false when the handler ended this object.
    template <typename Handler, typename... Args>
    bool Raise(const Handler& handler, Args&&... args);

    std::int32_t m_AfterLookup = 0;
    std::int32_t m_Protocol = 0;
    std::int32_t m_State = 0;
    std::int32_t m_BytesReceived = 0;
    QString m_LocalHostName;
    QString m_LocalIP;
    std::int32_t m_LocalPort = 0;
    QString m_RemoteHost;
    QString m_RemoteHostIP;
    std::int32_t m_RemotePort = 0;
    std::int32_t m_SocketHandle = -1;
    std::int32_t m_LookupHandle = 0;
    QByteArray m_SendBuffer;
    QByteArray m_RecvBuffer;
    std::int32_t m_SendBufferSize = 0;
    std::int32_t m_RecvBufferSize = 0;
    std::int32_t m_MaxDatagramSize = 0;
    bool m_Bound = false;
    bool m_SendPending = false;
    bool m_Broadcast = false;
};

} // namespace portlynx
