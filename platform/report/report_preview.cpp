/*
 * Shows one page at a time as an image in a scroll area under a tool bar. The paging buttons call
 * showPage, which limits the index and calls render; the zoom box calls render directly and so
 * stays on the page. The window keeps just the current index and asks the report for page count,
 * paper size and drawing each time. It can outlive the report until the event loop deletes it, so
 * showPage, render and print first check m_report.
 */
#include "platform/report/report_preview.h"

#include "platform/core/runtime_error.h"
#include "platform/report/data_report.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mouse_pointer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace report {

namespace {

// Zoom factors offered, as a share of the page's real size on a 96 dots-per-inch screen.
constexpr int kZoomPercent[] = {50, 75, 100, 150};
// An index into kZoomPercent, here 100 percent.
constexpr int kDefaultZoom = 2;
// One fifteenth of a pixel: A4's width of 11900 twips takes about 793 pixels.
constexpr double kPixelsPerTwip = 96.0 / 1440.0;

// The toolkit's own print preview has the same buttons: its translation gives their texts in the
// interface language, as it does for the standard buttons of the boxes.
QString toolText(const char* english) {
    return QCoreApplication::translate("QPrintPreviewDialog", english);
}

} // namespace

// Created without a parent widget; the report's destructor arranges its deletion.
ReportPreview::ReportPreview(DataReport& report) : QWidget(nullptr, Qt::Window), m_report(&report) {
    setObjectName(report.objectName() + QStringLiteral("Preview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tools = new QToolBar(this);
    layout->addWidget(tools);

    QAction* printAction =
        tools->addAction(QIcon::fromTheme(QStringLiteral("document-print"),
                                          style()->standardIcon(QStyle::SP_FileIcon)),
                         toolText("Print"), this, &ReportPreview::print);
    printAction->setObjectName(QStringLiteral("print"));
    // Set on this one button, so the text appears beside the Print icon while the other buttons
    // keep the tool bar's style.
    if (auto* printButton = qobject_cast<QToolButton*>(tools->widgetForAction(printAction)))
        printButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addSeparator();
    m_first = tools->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward),
                               toolText("First page"), this, [this] { showPage(0); });
    // The neighbouring page is asked for without a check, because showPage limits the index.
    m_previous =
        tools->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward),
                         toolText("Previous page"), this, [this] { showPage(m_current - 1); });
    m_pageNumber = new QLabel(tools);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_pageNumber->setContentsMargins(8, 0, 8, 0);
    tools->addWidget(m_pageNumber);
    m_next = tools->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward),
                              toolText("Next page"), this, [this] { showPage(m_current + 1); });
    // The count is read at the click, since showing the report again can change it.
    m_last = tools->addAction(
        style()->standardIcon(QStyle::SP_MediaSkipForward), toolText("Last page"), this,
        [this] { showPage(m_report != nullptr ? m_report->pageCount() - 1 : 0); });
    tools->addSeparator();
    m_zoom = new QComboBox(tools);
    for (const int percent : kZoomPercent)
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    m_zoom->setCurrentIndex(kDefaultZoom);
    // Connected after the box is filled and preset: both change the current index, and render
    // would then run before m_page exists.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportPreview::render);
    tools->addWidget(m_zoom);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_page = new QLabel(m_scroll);
    m_scroll->setWidget(m_page);
    layout->addWidget(m_scroll, 1);
}

// Also serves a window that is already open: it takes the current caption and place, returns to
// the first page and comes to the front.
void ReportPreview::showFirstPage() {
    setWindowTitle(m_report->Caption());
    const ui::TwipsRect& place = m_report->previewPlace();
    resize(ui::twipsToPixels(place.width), ui::twipsToPixels(place.height));
    move(ui::twipsToPixels(place.left), ui::twipsToPixels(place.top));
    showPage(0);
    show();
    raise();
    activateWindow();
}

void ReportPreview::showPage(int index) {
    if (m_report == nullptr)
        return;
    // Of 5 pages, index 5 becomes 4 and -1 becomes 0. The inner max keeps the upper bound at 0
    // when there are no pages, as std::clamp needs bounds in order.
    m_current = std::clamp(index, 0, std::max(0, m_report->pageCount() - 1));
    render();
}

void ReportPreview::render() {
    if (m_report == nullptr)
        return;
    const int count = m_report->pageCount();
    m_pageNumber->setText(QStringLiteral("%1 / %2").arg(m_current + 1).arg(count));
    m_first->setEnabled(m_current > 0);
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < count);
    m_last->setEnabled(m_current + 1 < count);

    // Pixels per twip at the chosen zoom: 150 percent gives 0.1, so A4 of 11900 by 16840 twips
    // becomes 1190 by 1684 pixels.
    const double scale = kPixelsPerTwip * m_zoom->currentData().toInt() / 100.0;
    const QSizeF paper = m_report->paperSize() * scale;
    QImage image(paper.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The block ends the painter before the image is turned into a pixmap.
    if (count > 0) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Lets the report draw in twips, whatever the zoom.
        painter.scale(scale, scale);
        m_report->paintPreviewPage(painter, m_current);
    }
    m_page->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by default, so the label takes the image's size
    // here and the scroll bars follow.
    m_page->resize(image.size());
}

void ReportPreview::print() {
    if (m_report == nullptr)
        return;
    // Remembered so that both outcomes restore the pointer that was set before, whatever it was.
    // On failure this happens before the message, so that no hourglass stands over an open box.
    const int pointer = ui::MousePointer();
    ui::setMousePointer(ui::vbHourglass);
    try {
        m_report->PrintReport();
        ui::setMousePointer(pointer);
    } catch (const rt::RuntimeError& error) {
        ui::setMousePointer(pointer);
        // A copy: the report, and its way of telling the failure, may go while a box is open.
        const DataReport::PrintFailure show = m_report->printFailure();
        if (show)
            show(error);
        else
            ui::MsgBox(error.description(), ui::vbCritical);
    }
}

} // namespace report
