// A simulated laboratory balance on a loopback TCP port or a pseudo-terminal, for tests and
// demonstrations. It prints where it can be reached as one line on stdout.
#include "tools/balance-sim/balance_session.h"
#include "tools/balance-sim/pty_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using namespace balance_sim;

namespace {

// A connected socket pair: the signal handler writes to the second end and the event loop watches
// the first. It is global because a signal handler gets no context argument.
int signalPipe[2] = {-1, -1};

// Does nothing but write(), which may be called inside a signal handler, while Qt's functions may
// not. The value of the byte has no meaning; its arrival wakes the notifier.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the line and its link are cleaned up on the way out.
void quitOnSignals(QCoreApplication& app) {
    // Without the pair the signals keep their default action and end the process at once, with no
    // destructors run; the simulator still starts.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // Installed only once the pair and its notifier exist, so the handler always has a valid
    // descriptor. A signal that comes before app.exec() leaves its byte waiting, and the loop
    // quits soon after it starts.
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}

void printLine(const QString& line) {
    std::fputs(qPrintable(line + '\n'), stdout);
    // Output to a pipe is held in a buffer, so without the flush a test waiting for the address
    // line would not see it while the simulator runs.
    std::fflush(stdout);
}

// Returns the exit code, so that main can report and leave in one statement. Messages go to
// stderr, which keeps stdout for the lines other programs read.
int fail(const QString& message) {
    std::fputs(qPrintable("balance-sim: " + message + '\n'), stderr);
    return 2;
}

// An empty tcpPort means the pseudo-terminal was chosen; 0 can't serve as that mark, as it asks
// for a free port.
struct Options {
    std::optional<quint16> tcpPort;
    QString link;
    QString sentLog;
    bool logCommands = false;
    BalanceSettings settings;
    SessionTiming timing;
};

// Reads a whole number option within its bounds; on failure sets the error text.
bool intOption(const QCommandLineParser& parser, const QString& name, int low, int high, int* value,
               QString* error) {
    // The target is overwritten even when the check fails (text that is no number gives 0), so a
    // caller must drop the options on false.
    bool ok = false;
    *value = parser.value(name).toInt(&ok);
    if (ok && *value >= low && *value <= high)
        return true;
    *error = QStringLiteral("--%1 wants a whole number from %2 to %3").arg(name).arg(low).arg(high);
    return false;
}

// Stops at the first bad option. The error text is set whenever the result is empty, and main
// prints it as it stands.
std::optional<Options> parseOptions(QCommandLineParser& parser, QString* error) {
    Options options;
    BalanceSettings& settings = options.settings;
    const bool tcp = parser.isSet("tcp");
    // The two flags are equal when both or neither are given, so one comparison refuses both
    // cases.
    if (tcp == parser.isSet("pty")) {
        *error = "give exactly one of --tcp PORT and --pty";
        return std::nullopt;
    }
    // Only a pseudo-terminal has a slave path for the link to point at.
    if (parser.isSet("link") && !parser.isSet("pty")) {
        *error = "--link goes with --pty";
        return std::nullopt;
    }
    // Options that were not given read as empty text, which main takes as no link and no log.
    options.link = parser.value("link");
    options.sentLog = parser.value("sent-log");
    int port = 0;
    if (tcp && !intOption(parser, "tcp", 0, 65535, &port, error))
        return std::nullopt;
    // The bounds checked above make the cast to 16 bits lossless.
    if (tcp)
        options.tcpPort = static_cast<quint16>(port);
    // The chain ends at the first failure, so the error text names the first bad option in this
    // order.
    if (!intOption(parser, "decimals", 0, 6, &settings.decimals, error) ||
        !intOption(parser, "spread", 0, 1000, &settings.spread, error) ||
        !intOption(parser, "error-every", 0, 1000000, &settings.errorEvery, error) ||
        !intOption(parser, "reply-delay", 0, 60000, &options.timing.replyDelayMs, error))
        return std::nullopt;
    bool ok = false;
    // toUInt() itself refuses negative numbers and those above 32 bits, so the flag also serves as
    // the range check.
    settings.seed = parser.value("seed").toUInt(&ok);
    if (!ok) {
        *error = "--seed wants a whole number from 0 to 4294967295";
        return std::nullopt;
    }
    // Bounds that keep every frame within the 30 characters the receiving side accepts.
    settings.mass = parser.value("mass").toDouble(&ok);
    // The longest reading reply these limits allow, such as "SI ? -100000.001000 kg", has 22
    // characters before its CR LF: mass at the limit, 6 decimals and a spread of 1000 steps.
    if (!ok || settings.mass < -100000 || settings.mass > 100000) {
        *error = "--mass wants a number from -100000 to 100000";
        return std::nullopt;
    }
    settings.unit = parser.value("unit").toLatin1();
    // The receiving side takes the unit from the last two characters of a frame.
    static const QRegularExpression unitPattern("^[^\\s\\d]{1,2}$");
    if (!unitPattern.match(parser.value("unit")).hasMatch()) {
        *error = "--unit wants 1 or 2 characters, no blanks or digits";
        return std::nullopt;
    }
    options.timing.framesPerSecond = parser.value("rate").toDouble(&ok);
    // The session divides by the rate, so it must stay above 0. The limits give periods from 10 s
    // down to 1 ms, the smallest step of the session's timers.
    if (!ok || options.timing.framesPerSecond < 0.1 || options.timing.framesPerSecond > 1000) {
        *error = "--rate wants a number of frames per second from 0.1 to 1000";
        return std::nullopt;
    }
    settings.unstable = parser.isSet("unstable");
    options.logCommands = parser.isSet("log-commands");
    settings.acknowledgementSuffix = parser.value("ack-suffix").toLatin1();
    // A line end inside the suffix would break one acknowledgement into two lines for the
    // receiver.
    if (settings.acknowledgementSuffix.contains('\r') ||
        settings.acknowledgementSuffix.contains('\n')) {
        *error = "--ack-suffix must not hold a line end";
        return std::nullopt;
    }
    return options;
}

// The record of streamed frames: one line per frame as it leaves, the nanoseconds of the
// system's monotonic clock, so that a receiver on the same machine can time each frame.
class SentLog {
public:
    bool open(const QString& path, QString* error) {
        m_file.setFileName(path);
        // Each run starts an empty log. Unbuffered, so a line is in the file as soon as its frame
        // has gone and can be read while the simulator runs.
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return true;
        *error = path + ": " + m_file.errorString();
        return false;
    }
    // Without an open log the observer is empty, and the session tests for that before it calls.
    // Otherwise it points at this object, which must outlive each session that holds it.
    BalanceSession::StreamedObserver observer() {
        if (!m_file.isOpen())
            return {};
        return [this] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            m_file.write(QByteArray::number(static_cast<qint64>(
                             std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())) +
                         '\n');
        };
    }

private:
    QFile m_file;
};

// A session of the line; with --log-commands it prints every command it receives.
BalanceSession* newSession(const Options& options, BalanceSession::Writer write, QObject* parent,
                           BalanceSession::StreamedObserver streamed) {
    // Owned by the parent, the socket or the pseudo-terminal, so it must not be deleted by the
    // caller.
    auto* session = new BalanceSession(options.settings, options.timing, std::move(write), parent,
                                       std::move(streamed));
    if (options.logCommands)
        session->protocol().onCommand([](const QByteArray& command) {
            // Latin-1 has a character for each byte value, so garbled commands can be converted
            // too.
            printLine("command " + QString::fromLatin1(command));
        });
    return session;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("balance-sim");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Simulated laboratory balance. Commands end with CR LF: SI (immediate reading), "
        "S (stable reading), T (tare), C1/C0 (continuous transmission on/off), PRINT "
        "(calibration report); anything else is answered with ES.\n"
        "Prints \"listening 127.0.0.1:PORT\" or \"pty PATH\" on stdout once it is ready.");
    parser.addHelpOption();
    parser.addOptions({
        {"tcp", "Listen on 127.0.0.1 at <port>; 0 picks a free port.", "port"},
        {"pty", "Create a pseudo-terminal and print its slave path."},
        {"link", "With --pty: a symbolic link at <path> to the slave.", "path"},
        {"seed", "Seed of the reading sequence (default 1).", "n", "1"},
        {"mass", "Mass the readings wander around (default 100).", "mass", "100"},
        {"unit", "Unit of the readings (default g).", "unit", "g"},
        {"decimals", "Decimals of the readings, 0 to 6 (default 4).", "n", "4"},
        {"spread", "Readings wander up to <n> steps of the last decimal place (default 50).", "n",
         "50"},
        {"rate", "Frames per second in continuous transmission (default 10).", "fps", "10"},
        {"error-every", "Every <n>th weighing frame is the error reply ES; 0 never.", "n", "0"},
        {"unstable", "Readings carry the unstable mark \"?\"."},
        {"reply-delay", "Milliseconds before each reply (default 0).", "ms", "0"},
        {"ack-suffix", "Text after C1/C0 in their acknowledgements, such as \" A\".", "text"},
        {"sent-log",
         "Writes a line to <file> as each frame of continuous transmission leaves: the "
         "nanoseconds of the system's monotonic clock.",
         "file"},
        {"log-commands", "Print each received command on stdout as \"command TEXT\"."},
    });
    // Prints the help or an error and ends the process itself on --help or an unknown option; only
    // the values are left to check below.
    parser.process(app);

    QString error;
    const std::optional<Options> options = parseOptions(parser, &error);
    if (!options)
        return fail(error);
    quitOnSignals(app);
    // Declared before the pseudo-terminal and the server because their sessions hold observers
    // that point at it: locals are destroyed in reverse order, so the log goes last.
    SentLog sentLog;
    if (!options->sentLog.isEmpty() && !sentLog.open(options->sentLog, &error))
        return fail(error);

    std::unique_ptr<PtyLine> pty;
    QTcpServer server;
    if (options->tcpPort) {
        if (!server.listen(QHostAddress::LocalHost, *options->tcpPort))
            return fail(server.errorString());
        QObject::connect(&server, &QTcpServer::newConnection, [&server, &options, &sentLog] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // Written at once and sent without waiting for the last frame's acknowledgement,
                // as a balance's network adapter sends each frame, so a frame leaves when the
                // log says it does.
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                // Each connection gets its own protocol and generator, so every client sees the
                // reading sequence from its start, whatever the others ask for. As a child of the
                // socket, the session never outlives the socket its writer uses.
                BalanceSession* session = newSession(
                    *options,
                    [socket](const QByteArray& bytes) {
                        socket->write(bytes);
                        socket->flush();
                    },
                    socket, sentLog.observer());
                QObject::connect(socket, &QTcpSocket::readyRead, session,
                                 [socket, session] { session->receive(socket->readAll()); });
                // Deleted later, not at once, because the socket is still sending this signal. Its
                // session and timers go with it, which ends a running stream.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Asks the server for the port, since with --tcp 0 the system has picked one. Printed
        // after listen() has succeeded, so a client can connect as soon as it reads the line.
        printLine(QStringLiteral("listening 127.0.0.1:%1").arg(server.serverPort()));
    } else {
        pty = PtyLine::open(&error);
        // The link is tried only when the terminal exists and a path was given; either failure has
        // set the error text.
        if (!pty || (!options->link.isEmpty() && !pty->createLink(options->link, &error)))
            return fail(error);
        BalanceSession* session = newSession(
            *options, [line = pty.get()](const QByteArray& bytes) { line->write(bytes); },
            pty.get(), sentLog.observer());
        pty->onReceived([session](const QByteArray& bytes) { session->receive(bytes); });
        // Comes last, when the link exists and the reader is attached, so the other side may open
        // the line at once. It names the slave path even when a link was made.
        printLine("pty " + pty->slavePath());
    }
    return app.exec();
}
