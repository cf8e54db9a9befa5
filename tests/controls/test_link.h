#pragma once
// A transport that lives only in the tests: the test puts received text into it, reads what was
// sent and decides whether an open succeeds. A failed open reports like a real transport does.
#include "controls/comm.h"
#include "controls/link_settings.h"

#include <QByteArrayList>

namespace test {

class TestLink final : public portlynx::ILinkora,
                       public portlynx::SerialSettings,
                       public portlynx::NetSettings {
public:
    TestLink(portlynx::CommCallbacks& owner, std::int32_t source)
        : m_owner(owner), m_source(source) {}

    bool CommOpen() const override { return open; }
    void SetCommOpen(bool& value) override {
        if (value && failOpen) {
            open = false;
            m_owner.RaiseError(2, QStringLiteral("open failed"), m_source);
            return;
        }
        open = value;
    }
    QByteArray InputData() override {
        QByteArray text;
        text.swap(incoming);
        return text;
    }
    std::int32_t InputCount() const override { return static_cast<std::int32_t>(incoming.size()); }
    void SetOutputData(QByteArray& text) override {
        if (open)
            sent.append(text);
    }

    std::int16_t CommPort() const override { return port; }
    void SetCommPort(std::int16_t value) override { port = value; }
    std::int32_t BaudRate() const override { return rate; }
    void SetBaudRate(std::int32_t value) override { rate = value; }
    QString RemoteHost() const override { return host; }
    void SetRemoteHost(const QString& value) override { host = value; }
    std::int32_t RemotePort() const override { return remotePort; }
    void SetRemotePort(std::int32_t value) override { remotePort = value; }

    bool open = false;
    bool failOpen = false;
    QByteArray incoming;
    QByteArrayList sent;
    std::int16_t port = 1;
    std::int32_t rate = 9600;
    QString host;
    std::int32_t remotePort = 0;

private:
    portlynx::CommCallbacks& m_owner;
    std::int32_t m_source;
};

} // namespace test
