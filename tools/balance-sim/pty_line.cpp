/*
 * Gives the simulator a serial-like line by opening a pseudo-terminal and keeping both of its
 * ends. A notifier on the master end starts a read that hands chunks to the reader callback, and
 * writes go straight to the same end. The master never blocks, so neither direction can hold up
 * the event loop. The object owns both descriptors and the link it made, and its destructor
 * releases them.
 */
#include "tools/balance-sim/pty_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace balance_sim {

namespace {

// Reads errno, so it has to be called before another system call can change it.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

PtyLine::PtyLine(int master, int slave, const QString& slavePath)
    : m_master(master), m_slave(slave), m_slavePath(slavePath),
      m_notifier(master, QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &PtyLine::readAvailable);
}

PtyLine::~PtyLine() {
    // The path is set only after createLink() has succeeded, so a file it refused to replace is
    // not removed here.
    if (!m_linkPath.isEmpty())
        QFile::remove(m_linkPath);
    ::close(m_slave);
    ::close(m_master);
}

std::unique_ptr<PtyLine> PtyLine::open(QString* error) {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        *error = "openpty: " + systemError();
        return nullptr;
    }
    // Raw, so CR LF passes both ways unchanged until the other side sets its own line settings.
    termios settings{};
    ::tcgetattr(slave, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(slave, TCSANOW, &settings);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<PtyLine>(new PtyLine(master, slave, QString::fromLocal8Bit(name)));
}

bool PtyLine::createLink(const QString& linkPath, QString* error) {
    const QFileInfo existing(linkPath);
    // Asked before exists(), which follows the link and says no for one whose target is gone, such
    // as a link left by a killed run.
    if (existing.isSymLink()) {
        QFile::remove(linkPath);
    } else if (existing.exists()) {
        *error = linkPath + ": exists and is no symbolic link";
        return false;
    }
    // The device folder does not exist on a fresh machine: the link makes its folder.
    if (!QDir().mkpath(existing.absolutePath())) {
        *error = existing.absolutePath() + ": cannot be created";
        return false;
    }
    if (::symlink(m_slavePath.toLocal8Bit().constData(), linkPath.toLocal8Bit().constData()) != 0) {
        *error = linkPath + ": " + systemError();
        return false;
    }
    m_linkPath = linkPath;
    return true;
}

void PtyLine::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_master, bytes.constData() + done, bytes.size() - done);
        // An interrupted call has written nothing, so the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

void PtyLine::readAvailable() {
    char buffer[1024];
    for (;;) {
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        if (m_reader)
            m_reader(QByteArray(buffer, count));
    }
}

} // namespace balance_sim
