#include "tools/balance-sim/balance_protocol.h"

#include <cmath>

namespace balance_sim {

namespace {

constexpr char kEndOfCommand[] = "\r\n";
constexpr char kErrorReply[] = "ES\r\n";
// Acknowledgement of the tare: ACK alone on its line, which the receiving side never takes for
// a weighing.
constexpr char kTareReply[] = "\x06\r\n";

} // namespace

BalanceProtocol::BalanceProtocol(const BalanceSettings& settings)
    : m_settings(settings),
      m_baseDigits(std::llround(settings.mass * std::pow(10.0, settings.decimals))),
      m_random(settings.seed) {}

QByteArray BalanceProtocol::receive(const QByteArray& bytes) {
    m_received += bytes;
    QByteArray replies;
    for (qsizetype end = m_received.indexOf(kEndOfCommand); end >= 0;
         end = m_received.indexOf(kEndOfCommand)) {
        const QByteArray command = m_received.left(end);
        if (m_onCommand)
            m_onCommand(command);
        replies += reply(command);
        m_received.remove(0, end + 2);
    }
    return replies;
}

QByteArray BalanceProtocol::reply(const QByteArray& command) {
    if (command == "SI" || command == "S") {
        // "S" waits for a stable reading, so only "SI" can report an unstable one.
        const std::optional<Mass> mass = nextReading();
        return mass ? readingFrame(command, m_settings.unstable && command == "SI", *mass,
                                   m_settings.unit)
                    : kErrorReply;
    }
    if (command == "T")
        return kTareReply;
    if (command == "C1" || command == "C0") {
        m_streaming = command == "C1";
        return command + m_settings.acknowledgementSuffix + kEndOfCommand;
    }
    if (command == "PRINT")
        return calibrationReport({m_baseDigits, m_settings.decimals}, m_settings.unit);
    return kErrorReply;
}

QByteArray BalanceProtocol::streamFrame() {
    const std::optional<Mass> mass = nextReading();
    return mass ? balance_sim::streamFrame(m_settings.unstable, *mass, m_settings.unit)
                : kErrorReply;
}

std::optional<Mass> BalanceProtocol::nextReading() {
    // Drawn from the generator's raw output, so a seed gives the same readings everywhere.
    const std::uint32_t draw = m_random();
    ++m_weighings;
    if (m_settings.errorEvery > 0 && m_weighings % m_settings.errorEvery == 0)
        return std::nullopt;
    const std::int64_t span = 2 * std::int64_t{m_settings.spread} + 1;
    const std::int64_t offset = static_cast<std::int64_t>(draw % span) - m_settings.spread;
    return Mass{m_baseDigits + offset, m_settings.decimals};
}

} // namespace balance_sim
