#include "app/series/report_cleanup.h"

#include "platform/core/ansi_text.h"
#include "platform/core/format_pattern.h"
#include "platform/core/line_end.h"

namespace {

// The single-byte character of a code of the ANSI code page.
QString ansiCharacter(char code) {
    return ansi::toUnicode(QByteArray(1, code));
}

QString cleanOnce(QString text, const QDateTime& now) {
    const QString escape(QChar(27));
    // 248 is the degree sign in the DOS code pages, 176 in the Windows ones.
    text.replace(ansiCharacter(static_cast<char>(248)), ansiCharacter(static_cast<char>(176)));
    text.replace(QStringLiteral("D") + kCrLf, FormatPattern(now, QStringLiteral("dd-mm-yyyy")) + kCrLf);
    text.replace(escape + QStringLiteral("C") + kCrLf,
                 QStringLiteral(" ") + FormatPattern(now, QStringLiteral("hh:mm:ss")) + kCrLf);
    text.remove(escape);
    return text;
}

} // namespace

QString CleanReport(const QString& text, const QDateTime& now) {
    // Each replacement is a change of the report, which runs the clean-up again; removing an
    // ESC can bring a "D" to a line's end, so the passes go on until nothing changes.
    QString clean = text;
    for (QString next = cleanOnce(clean, now); next != clean; next = cleanOnce(clean, now))
        clean = next;
    return clean;
}
