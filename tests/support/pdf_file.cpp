/*
 * Reads PDF files by running pdftotext, pdfinfo and pdftoppm and taking their standard output or
 * the picture they leave. Exit codes are not looked at, so a tool that fails shows up as no pages,
 * an empty title or a null image.
 */
#include "tests/support/pdf_file.h"

#include "tests/support/child_process.h"

#include <QFile>

namespace test {

namespace {

QByteArray run(const QString& program, const QStringList& arguments) {
    ChildProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

} // namespace

QStringList pdfPages(const QString& file) {
    const QString text = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
    // "one\ftwo\f" splits into "one", "two" and an empty piece, which is dropped. Only one piece
    // goes, so a blank last page still counts.
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfTitle(const QString& file) {
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {file}));
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    return {};
}

QImage pdfPageImage(const QString& file, int page, int dotsPerInch) {
    // With -singlefile the tool adds only the extension: page 2 of a.pdf becomes a.pdf-2.png.
    const QString stem = file + QLatin1Char('-') + QString::number(page);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
         QString::number(dotsPerInch), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), file, stem});
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace test
