/*
 * Paints the toolbar pictures in code, so no image files are read. AddGlownaImages runs through a
 * table of drawing routines; picture gives each one a fresh transparent pixmap and its own
 * painter, and the result goes into the image list as an icon. Routines can be combined in one
 * table entry, the later one painting over the earlier. A picture's place in the table, counted
 * from 1, is the number the toolbar uses, so the order of the table is part of its contract.
 */
#include "app/windows/glowna_images.h"

#include "platform/ui/image_list.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 40);

// A sheet with its top right corner cut off; the two lines close the cut into a folded corner.
// Other pictures are painted on top of it, so it has to come first in an entry.
void page(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

// Four text lines, at y = 6, 8, 10 and 12. They run from x = 5 to 11 to stay inside the outline of
// page, which spans 3 to 13.
void lines(QPainter& p) {
    p.setPen(QColor(0, 0, 160));
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(5, y, 11, y);
}

void folder(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(230, 190, 60));
    p.drawPolygon(QPolygon({{1, 4}, {6, 4}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
    // The lighter front flap is painted after the back, which it partly covers.
    p.setBrush(QColor(250, 220, 110));
    p.drawPolygon(QPolygon({{3, 8}, {15, 8}, {13, 13}, {1, 13}}));
}

void disk(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(40, 70, 160));
    // With a pen one pixel wide, drawRect covers one pixel more than the width and height given: 1
    // + 13 reaches pixel 14, which still fits the 16 pixel picture. The same holds for the other
    // rectangles here.
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(3, 9, 9, 5);
}

void printer(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(180, 180, 180));
    p.drawRect(1, 6, 13, 6);
    // The lower sheet is painted after the body, so it seems to come out of it: the body spans y =
    // 6 to 12 and the sheet 10 to 15.
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 5);
    p.setPen(Qt::green);
    p.drawPoint(12, 8);
}

void triangle(QPainter& p, const QColor& colour) {
    p.setPen(kInk);
    p.setBrush(colour);
    p.drawPolygon(QPolygon({{4, 2}, {13, 8}, {4, 14}}));
}

void square(QPainter& p, const QColor& colour) {
    p.setPen(kInk);
    p.setBrush(colour);
    p.drawRect(3, 3, 10, 10);
}

void bars(QPainter& p, const QColor& colour) {
    p.setPen(kInk);
    p.setBrush(colour);
    p.drawRect(3, 2, 3, 12);
    p.drawRect(10, 2, 3, 12);
}

// A balance pan on a column, with a letter or sign above it.
void balance(QPainter& p, const QString& sign, const QColor& colour) {
    p.setPen(kInk);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(1, 11, 14, 3);
    p.drawLine(8, 8, 8, 11);
    p.drawLine(3, 8, 13, 8);
    // Text is drawn in the pen's colour, so the pen changes from ink to the given colour only
    // after the balance itself is done. The 8 pixel font fits the top 8 rows, above the pan at y =
    // 8.
    p.setPen(colour);
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 16, 8), Qt::AlignCenter, sign);
}

void chart(QPainter& p) {
    p.setPen(kInk);
    p.drawLine(1, 1, 1, 14);
    p.drawLine(1, 14, 15, 14);
    // The three bars stand on the axis at y = 14, so top plus height must give 14: 8 + 6, 4 + 10
    // and 10 + 4.
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(3, 8, 3, 6);
    p.setBrush(QColor(40, 140, 40));
    p.drawRect(7, 4, 3, 10);
    p.setBrush(QColor(40, 70, 200));
    p.drawRect(11, 10, 3, 4);
}

void gear(QPainter& p, const QColor& colour) {
    p.setPen(kInk);
    p.setBrush(colour);
    // The teeth are drawn around the origin, moved to the centre of the picture. Eight turns of 45
    // degrees make the full circle. The first tooth spans y = -7 to -4, which is 1 to 4 in the
    // picture.
    p.save();
    p.translate(8, 8);
    for (int i = 0; i < 8; ++i) {
        p.drawRect(-1, -7, 2, 3);
        p.rotate(45);
    }
    // Back to picture coordinates, which the two circles at (8, 8) need. The body is drawn after
    // the teeth and covers their inner ends.
    p.restore();
    p.drawEllipse(QPoint(8, 8), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(8, 8), 2, 2);
}

void cycle(QPainter& p, const QColor& colour) {
    QPen pen(colour, 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 30 degrees and runs for 300, which leaves a gap of 60 degrees on the right.
    p.drawArc(QRect(2, 2, 12, 12), 30 * 16, 300 * 16);
    // Without a pen the arrow head is filled but gets no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygon({{10, 1}, {15, 4}, {10, 7}}));
}

void door(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(150, 100, 50));
    p.drawRect(3, 1, 8, 14);
    // The way-out arrow: a shaft and two strokes that meet it at (15, 8).
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(9, 8, 15, 8);
    p.drawLine(12, 5, 15, 8);
    p.drawLine(12, 11, 15, 8);
}

void question(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(255, 255, 180));
    p.drawEllipse(1, 1, 13, 13);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 160));
    p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

void book(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(60, 120, 200));
    p.drawRect(2, 2, 11, 12);
    p.setBrush(Qt::white);
    p.drawRect(4, 4, 7, 3);
}

// A wave of readings: continuous transmission.
void wave(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 2));
    // Two curves that meet on the middle line at (8, 8). The control points at y = 1 and 15 are
    // not reached: the wave peaks at 2.75 and dips to 13.25. No brush is set here, so the path
    // stays unfilled only on a painter that has none; after another routine in one entry it would
    // be filled.
    QPainterPath path(QPointF(1, 8));
    path.cubicTo(4, 1, 5, 1, 8, 8);
    path.cubicTo(11, 15, 12, 15, 15, 8);
    p.drawPath(path);
}

void plug(QPainter& p, bool connected) {
    const QColor colour = connected ? QColor(0, 150, 0) : QColor(200, 0, 0);
    p.setPen(kInk);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(1, 5, 5, 6);
    // Connected, the second half starts at x = 6, where the first one ends. Otherwise it starts at
    // 9, and the gap is crossed by a red stroke.
    p.drawRect(connected ? 6 : 9, 5, 5, 6);
    p.setPen(QPen(colour, 2));
    if (connected) {
        p.drawLine(11, 8, 15, 8);
    } else {
        p.drawLine(6, 2, 9, 14);
        p.drawLine(14, 8, 15, 8);
    }
}

QPixmap picture(const Draw& draw) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it must be cleared before a routine paints on part
    // of it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw(painter);
    return pixmap;
}

} // namespace

void AddGlownaImages(ui::ImageList& images) {
    // Form_Load picks numbers 13 and 12 for cycle on and off, so an entry put in the middle would
    // shift the pictures after it. In entries with two routines the order counts too: the gear of
    // number 14 lies over the chart.
    const std::vector<Draw> draws = {
        page,                                                           // 1 new series
        folder,                                                         // 2 open
        disk,                                                           // 3 save
        printer,                                                        // 4 print
        [](QPainter& p) { triangle(p, QColor(0, 160, 0)); },            // 5 start
        [](QPainter& p) { square(p, QColor(200, 0, 0)); },              // 6 stop
        [](QPainter& p) { bars(p, QColor(40, 70, 200)); },              // 7 pause
        [](QPainter& p) { balance(p, QStringLiteral("S"), Qt::blue); }, // 8 read
        [](QPainter& p) { balance(p, QStringLiteral("T"), Qt::red); },  // 9 tare
        chart,                                                          // 10 chart
        [](QPainter& p) { gear(p, QColor(150, 150, 150)); },            // 11 options
        [](QPainter& p) { cycle(p, QColor(40, 70, 200)); },             // 12 cycle off
        [](QPainter& p) { cycle(p, QColor(0, 160, 0)); },               // 13 cycle on
        [](QPainter& p) { chart(p), gear(p, QColor(230, 190, 60)); },   // 14 chart settings
        [](QPainter& p) { page(p), chart(p); },                         // 15 chart page
        door,                                                           // 16 exit
        question,                                                       // 17 help
        book,                                                           // 18 help book
        [](QPainter& p) { page(p), lines(p); },                         // 19 report
        [](QPainter& p) { balance(p, QStringLiteral("~"), Qt::red); },  // 20 unstable on
        [](QPainter& p) { wave(p, QColor(40, 70, 200)); },              // 21 continuous off
        [](QPainter& p) { balance(p, QStringLiteral("~"), Qt::gray); }, // 22 unstable off
        [](QPainter& p) { wave(p, QColor(0, 160, 0)); },                // 23 continuous on
        [](QPainter& p) { plug(p, false); },                            // 24 disconnected
        [](QPainter& p) { plug(p, true); },                             // 25 connected
    };
    images.setImageSize({16, 16});
    // The index counts from 0 and the table's numbers from 1, so index 23 is picture 24. The other
    // pictures get an empty key.
    for (std::size_t i = 0; i < draws.size(); ++i) {
        QString key;
        if (i == 23)
            key = QStringLiteral("disconnected");
        else if (i == 24)
            key = QStringLiteral("connected");
        images.Add(QIcon(picture(draws[i])), key);
    }
}
