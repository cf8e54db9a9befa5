#pragma once
// The messages of the library's and the program's logging categories ("portlynx.*", "pomiar.*")
// while a capture exists, under the filter rules it was given; other messages go on as before.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

namespace test {

class LogCapture {
public:
    // Filter rules one a line, as QT_LOGGING_RULES gives them with ";" between them, such as
    // "portlynx.*=true"; empty: the categories' defaults alone.
    explicit LogCapture(const QString& rules = {});
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Each captured message as "category: message", in the order logged.
    QStringList lines() const { return m_lines; }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// The lines one a line, so that a failed comparison shows them as text.
std::string joined(const QStringList& lines);

} // namespace test
