/*
 * Draws one print job and hands it to the default printer. The painter begins with the first text
 * or picture, not in the constructor, and the print position at that moment becomes the top of
 * later pages, so CurrentY must be set before drawing. EndDoc finishes the job; a Printer
 * destroyed while its painter is active aborts it.
 */
#include "platform/ui/print_document.h"

#include "platform/core/runtime_error.h"
#include "platform/ui/form.h"
#include "platform/ui/printer.h"
#include "platform/ui/twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

namespace ui {

namespace {

[[noreturn]] void printerError() {
    rt::raise(rt::kPrinterError);
}

} // namespace

Printer::Printer(const QString& title) : m_printer(DefaultPrinter()) {
    if (m_printer == nullptr)
        printerError();
    m_printer->setDocName(title);
}

Printer::~Printer() {
    // A document left unended is dropped, not sent half-drawn.
    if (m_painter != nullptr && m_painter->isActive()) {
        // Abort comes first, because ending the painter would finish the job and let it print.
        m_printer->abort();
        m_painter->end();
    }
}

QPainter& Printer::painter() {
    if (m_painter == nullptr) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer.get())) {
            m_painter.reset();
            printerError();
        }
        m_firstTop = m_y;
    }
    return *m_painter;
}

double Printer::toDeviceX(int twips) const {
    // 1440 twips make an inch: 720 twips at 600 dpi are 300 device pixels.
    return twips * m_printer->logicalDpiX() / 1440.0;
}

double Printer::toDeviceY(int twips) const {
    return twips * m_printer->logicalDpiY() / 1440.0;
}

void Printer::Print(const QString& text) {
    QPainter& page = painter();
    page.setFont(QFont(m_font, m_printer.get()));
    const QFontMetricsF metrics(page.font(), m_printer.get());
    const int lineTwips = static_cast<int>(metrics.lineSpacing() * 1440.0 / m_printer->logicalDpiY());
    const double pageHeight = m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height();
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    const QStringList lines = text.split(lineEnd);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The second test keeps a line too high for the page from leaving a blank page behind: at
        // the starting top it is drawn regardless.
        if (toDeviceY(m_y + lineTwips) > pageHeight && m_y > m_firstTop) {
            if (!m_printer->newPage())
                printerError();
            m_y = m_firstTop;
        }
        // drawText takes the baseline, so the ascent puts the line's top at the print position.
        page.drawText(QPointF(toDeviceX(m_x), toDeviceY(m_y) + metrics.ascent()), lines[i]);
        // Three lines move the position down by two: it ends at the top of the last line.
        if (i + 1 < lines.size())
            m_y += lineTwips;
    }
}

void Printer::PaintPicture(const QPixmap& picture) {
    QPainter& page = painter();
    const QRectF target(toDeviceX(m_x), toDeviceY(m_y), toDeviceX(pixelsToTwips(picture.width())),
                        toDeviceY(pixelsToTwips(picture.height())));
    page.drawPixmap(target, picture, QRectF(picture.rect()));
}

void Printer::EndDoc() {
    if (m_painter != nullptr && !m_painter->end())
        printerError();
    m_painter.reset();
}

void PrintForm(Form& window) {
    Printer printer(window.Caption());
    printer.PaintPicture(window.client()->grab());
    printer.EndDoc();
}

} // namespace ui
