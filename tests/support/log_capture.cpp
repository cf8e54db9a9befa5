/*
 * Routes Qt's process-wide message handler through a static function that finds the living capture
 * by a file-level pointer, keeps messages with either category prefix and passes the rest to the
 * handler it replaced.
 */
#include "tests/support/log_capture.h"

#include <QLoggingCategory>

namespace test {

namespace {

LogCapture* active = nullptr;

bool captured(const char* category) {
    // A null category becomes an empty name, which matches neither prefix.
    const QLatin1String name(category != nullptr ? category : "");
    return name.startsWith(QLatin1String("portlynx.")) || name.startsWith(QLatin1String("pomiar."));
}

} // namespace

LogCapture::LogCapture(const QString& rules) {
    QLoggingCategory::setFilterRules(rules);
    // Set before the handler is installed, so the first message it gets already finds the capture.
    active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    active = nullptr;
    QLoggingCategory::setFilterRules(QString());
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (active != nullptr && captured(context.category)) {
        active->m_lines << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
        return;
    }
    if (active != nullptr && active->m_previous != nullptr)
        active->m_previous(type, context, message);
}

std::string joined(const QStringList& lines) {
    return lines.join(u'\n').toStdString();
}

} // namespace test
