/*
 * Writes error lines into two files that take turns. WriteErrorLog builds the line, creates
 * missing files and picks the target from their sizes; AppendLogLine appends and, once the target
 * is full, empties the other. The turn is kept nowhere but in the sizes, so both are measured
 * before each line.
 */
#include "app/core/error_log.h"

#include "platform/core/ansi_text.h"
#include "platform/core/clock.h"
#include "platform/core/program_folder.h"
#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>

namespace INI {

namespace {

// Tested after the write, so a file can pass it by the length of its last line.
constexpr std::int32_t kBound = 100000;

qint64 sizeOf(const QString& file) {
    return QFileInfo(file).size();
}

void openOrFail(QFile& file, QIODevice::OpenMode mode) {
    if (!file.open(mode))
        rt::raise(rt::kPathFileAccessError, file.errorString());
}

// The log's own failures end here: the line is dropped and a warning says why.
void dropLineOnFailure(const QString& line, const std::function<void()>& write) {
    try {
        write();
    } catch (const rt::RuntimeError& error) {
        std::fprintf(stderr, "error log not written (%s): %s\n",
                     error.description().toLocal8Bit().constData(), line.toLocal8Bit().constData());
    }
}

} // namespace

void AppendLogLine(const QString& target, const QString& other, const QString& line,
                   std::int32_t bound) {
    {
        // The inner block closes the file, which flushes it, so the size read below includes the
        // new line.
        QFile file(target);
        openOrFail(file, QIODevice::Append);
        const QByteArray bytes = ansi::fromUnicode(line) + "\r\n";
        if (file.write(bytes) != bytes.size())
            rt::raise(rt::kDeviceIoError, file.errorString());
    }
    if (sizeOf(target) >= bound) {
        QFile emptied(other);
        openOrFail(emptied, QIODevice::WriteOnly | QIODevice::Truncate);
    }
}

void WriteErrorLog(const QString& window, const QString& procedure, const QString& description,
                   const QString& folder) {
    // One clock reading serves both fields, so they cannot fall on either side of midnight.
    const QDateTime now = rt::Now();
    const QString line = rt::ShortDateText(now.date()) + QLatin1Char(';') +
                         rt::TimeText(now.time()) + QLatin1Char(';') + window + QLatin1Char(';') +
                         procedure + QLatin1Char(';') + description;
    dropLineOnFailure(line, [&] {
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + '/';
        const QString first = prefix + QStringLiteral("Error1.log");
        const QString second = prefix + QStringLiteral("Error2.log");
        for (const QString& file : {first, second}) {
            // WriteOnly truncates, so an existing log must not be opened here.
            if (!QFileInfo::exists(file)) {
                QFile created(file);
                openOrFail(created, QIODevice::WriteOnly);
            }
        }
        const qint64 l1 = sizeOf(first);
        const qint64 l2 = sizeOf(second);
        // With sizes 100020 and 300 the second file takes the line. When it reaches 100000 the
        // first is emptied, and sizes 0 and 100010 send the next line to the first. Two empty
        // files start with the first.
        const bool firstTakesIt = l1 < kBound && (l1 >= l2 || l2 >= kBound);
        AppendLogLine(firstTakesIt ? first : second, firstTakesIt ? second : first, line, kBound);
    });
}

void WriteErrorLog(const QString& window, const QString& procedure, const QString& description) {
    WriteErrorLog(window, procedure, description, ProgramFolder());
}

} // namespace INI
