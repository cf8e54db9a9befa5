#include "app/series/report_cleanup.h"

#include "platform/core/ansi_text.h"
#include "platform/core/format_pattern.h"
#include "platform/core/line_end.h"

namespace {

// The single-byte character of a code of the ANSI code page.
QString ansiCharacter(char code) {
    return ansi::toUnicode(QByteArray(1, code));
}

// Whether the text holds the pattern anywhere. Its first character is sought by the fast scan for
// one character, so a whole report is looked through at memory speed; a text without the
// pattern is then left as it is, unchanged and uncopied.
bool holds(QStringView text, QStringView pattern) {
    for (qsizetype at = text.indexOf(pattern.front()); at >= 0;
         at = text.indexOf(pattern.front(), at + 1)) {
        if (text.sliced(at).startsWith(pattern))
            return true;
    }
    return false;
}

QString cleanOnce(QString text, const QDateTime& now) {
    const QString escape(QChar(27));
    // 248 is the degree sign in the DOS code pages, 176 in the Windows ones.
    const QString dosDegree = ansiCharacter(static_cast<char>(248));
    if (holds(text, dosDegree))
        text.replace(dosDegree, ansiCharacter(static_cast<char>(176)));
    const QString dateLine = QStringLiteral("D") + kCrLf;
    if (holds(text, dateLine))
        text.replace(dateLine, FormatPattern(now, QStringLiteral("dd-mm-yyyy")) + kCrLf);
    const QString timeLine = escape + QStringLiteral("C") + kCrLf;
    if (holds(text, timeLine))
        text.replace(timeLine,
                     QStringLiteral(" ") + FormatPattern(now, QStringLiteral("hh:mm:ss")) + kCrLf);
    if (holds(text, escape))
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
