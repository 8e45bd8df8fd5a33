/*
 * Supplies the program's icons, some painted by code and the others taken from the current widget
 * style. A painted icon passes a lambda to Drawn, which has Paint run it on a 16-unit grid at two
 * pixel sizes; the lambdas combine small shape helpers such as Table, Sheet and Disk. The
 * application's picture has a finer 32-unit grid of its own. Nothing is cached, so each call
 * builds its icon anew, and a QApplication must exist by then, since pixmaps and the style depend
 * on it. Helpers leave their pen and brush set in the painter, so the order of calls inside a
 * lambda matters.
 */
#include "app/AppIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <functional>

namespace AppIcons {

namespace {

using TPaint = std::function<void(QPainter&)>;

// These colours are built before main runs. That works because QColor is a plain value and needs
// no application object, unlike a QPixmap.
const QColor Ink(40, 40, 40);
const QColor Paper(255, 255, 255);
const QColor SeriesBlue(30, 80, 200);
const QColor PointGreen(0, 120, 0);
const QColor AlarmRed(200, 30, 30);
const QColor HeaderGrey(200, 200, 200);
const QColor RowYellow(250, 220, 60);

// Draws on a 16 x 16 unit square at the pixel size given.
QPixmap Paint(int size, const TPaint& paint) {
    QPixmap picture(size, size);
    // A new pixmap has undefined contents, so it is cleared first; whatever the lambda leaves
    // unpainted stays transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Dividing by 16.0 keeps the fraction: a size of 24 gives a scale of 1.5, where integer
    // division would give 1. Pen widths are scaled as well.
    painter.scale(size / 16.0, size / 16.0);
    paint(painter);
    return picture;
}

// Paints the shape afresh for 32 pixels instead of enlarging the 16-pixel one, so its edges stay
// sharp. A pen of 1 unit becomes 2 pixels wide there.
QIcon Drawn(const TPaint& paint) {
    QIcon icon;
    icon.addPixmap(Paint(16, paint));
    icon.addPixmap(Paint(32, paint));
    return icon;
}

// The picture depends on the style in use, so these icons can look different from one desktop to
// another.
QIcon Standard(QStyle::StandardPixmap kind) {
    return QApplication::style()->standardIcon(kind);
}

// The width is in grid units. Round caps add half of it beyond both ends: a line of width 1 from
// 1.5 to 14.5 covers 1 to 15.
QPen Line(const QColor& color, double width = 1.0) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A small table: a header row and three rows of two cells.
void Table(QPainter& p) {
    p.setPen(Line(Ink));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    // fillRect uses no pen. The area starts at 2 and 3 because the outline, 1 unit wide and
    // centred on 1.5 and 2.5, ends there. The grid lines come afterwards so that the grey does not
    // cover them.
    p.fillRect(QRectF(2, 3, 12, 2.5), HeaderGrey);
    p.drawLine(QPointF(1.5, 5.5), QPointF(14.5, 5.5));
    p.drawLine(QPointF(1.5, 8.5), QPointF(14.5, 8.5));
    p.drawLine(QPointF(1.5, 11), QPointF(14.5, 11));
    // The lines at 5.5 and 10 bound the middle column, where the icons for points put their yellow
    // cells (x from 6 to 9.8). Moving a grid line means moving those fills too.
    p.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 13.5));
    p.drawLine(QPointF(10, 2.5), QPointF(10, 13.5));
}

// A plus sign centred at (x, y).
void Plus(QPainter& p, double x, double y, const QColor& color) {
    // With the round caps the sign reaches 3.5 units from its centre. At (12.5, 12.5) it therefore
    // ends exactly at 16, the edge of the picture.
    p.setPen(Line(color, 2.0));
    p.drawLine(QPointF(x - 2.5, y), QPointF(x + 2.5, y));
    p.drawLine(QPointF(x, y - 2.5), QPointF(x, y + 2.5));
}

// A rising curve through three points.
void Curve(QPainter& p, const QColor& color) {
    QPainterPath path(QPointF(1.5, 13));
    // The first two points are control points that bend the curve without lying on it; only the
    // last one is reached. Since y grows downwards, going from 13 to 3 is a rise.
    path.cubicTo(QPointF(5, 3), QPointF(9, 14), QPointF(14.5, 3));
    p.setPen(Line(color, 1.4));
    // drawPath also fills with the current brush. After Points that brush is green, and without
    // this line the area enclosed by the curve would be painted.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Points(QPainter& p) {
    p.setPen(Line(Ink, 0.8));
    p.setBrush(PointGreen);
    for (const QPointF& at : {QPointF(3, 10), QPointF(7.5, 8.5), QPointF(12, 7)}) {
        p.drawEllipse(at, 1.6, 1.6);
    }
}

// Stems of a spectrum.
void Stems(QPainter& p, const QColor& color) {
    p.setPen(Line(Ink, 1.0));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.setPen(Line(color, 2.0));
    const double heights[] = {11, 7, 9, 4, 2.5};
    for (int i = 0; i < 5; ++i) {
        // The stems stand at 3, 5.6, 8.2, 10.8 and 13.4. The last one, 2 units wide, ends at 14.4,
        // still above the baseline drawn to 14.5.
        const double x = 3 + i * 2.6;
        p.drawLine(QPointF(x, 14), QPointF(x, 14 - heights[i]));
    }
}

// A sheet of paper with text lines.
void Sheet(QPainter& p) {
    p.setPen(Line(Ink));
    p.setBrush(Paper);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(Line(QColor(90, 90, 90), 1.0));
    // Gives four text lines, at 4.5, 7, 9.5 and 12; the next value, 14.5, would fall on the
    // sheet's lower border.
    for (double y = 4.5; y < 13; y += 2.5) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

// A floppy disk.
void Disk(QPainter& p, const QColor& body) {
    p.setPen(Line(Ink));
    p.setBrush(body);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(220, 220, 220));
    // The lower panel spans y from 9.5 to 14.5. Callers draw their distinguishing marks inside it
    // after this helper returns.
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void Cross(QPainter& p, double x, double y, double r, const QColor& color) {
    p.setPen(Line(color, 2.0));
    p.drawLine(QPointF(x - r, y - r), QPointF(x + r, y + r));
    p.drawLine(QPointF(x - r, y + r), QPointF(x + r, y - r));
}

// A broom-like eraser: a slanted block.
void Eraser(QPainter& p) {
    p.setPen(Line(Ink));
    p.setBrush(QColor(240, 120, 120));
    QPolygonF block;
    block << QPointF(2, 11) << QPointF(8, 4) << QPointF(14, 9) << QPointF(9, 15);
    p.drawPolygon(block);
    p.setBrush(Paper);
    QPolygonF tip;
    // The tip is painted over the block and shares its corners (2, 11) and (9, 15). Its corner (5,
    // 7.5) is the middle of the block's upper left edge, so the two shapes read as one body.
    tip << QPointF(2, 11) << QPointF(5, 7.5) << QPointF(11, 12.5) << QPointF(9, 15);
    p.drawPolygon(tip);
}

void ArrowRight(QPainter& p, double y, const QColor& color) {
    p.setPen(Line(color, 1.6));
    // The horizontal position is fixed, with the head at x = 8; a caller chooses just the height
    // and arranges its picture around that point.
    p.drawLine(QPointF(1.5, y), QPointF(8, y));
    p.drawLine(QPointF(5.5, y - 2.5), QPointF(8, y));
    p.drawLine(QPointF(5.5, y + 2.5), QPointF(8, y));
}

}  // namespace

QPixmap ApplicationPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The coordinates below run from 0 to 32 whatever the size: at 64 pixels one unit is 2 pixels,
    // at 16 it is half a pixel.
    p.scale(size / 32.0, size / 32.0);
    // The plot area with its grid.
    p.setPen(QPen(Ink, 1.0));
    p.setBrush(QColor(235, 240, 250));
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 3, 3);
    p.setPen(QPen(QColor(170, 180, 200), 0.6));
    // Lines fall at 7.5, 13.5, 19.5 and 25.5 in both directions; 31.5 ends the loop before it
    // leaves the frame.
    for (double v = 7.5; v < 30; v += 6) {
        p.drawLine(QPointF(v, 3), QPointF(v, 29));
        p.drawLine(QPointF(3, v), QPointF(29, v));
    }
    p.setPen(QPen(Ink, 1.2));
    p.drawLine(QPointF(5, 27), QPointF(28, 27));
    p.drawLine(QPointF(5, 27), QPointF(5, 4));
    // The series and the table points around it.
    QPainterPath series(QPointF(5, 23));
    series.cubicTo(QPointF(11, 4), QPointF(19, 26), QPointF(28, 6));
    p.setPen(QPen(SeriesBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Drops the pale background brush, which would otherwise fill the area between the curve and
    // its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(series);
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(PointGreen);
    for (const QPointF& at :
         {QPointF(7, 18), QPointF(11, 13.5), QPointF(16, 15.5), QPointF(21, 17), QPointF(26, 10)}) {
        p.drawEllipse(at, 1.9, 1.9);
    }
    return picture;
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(ApplicationPicture(size));
    return icon;
}

QIcon EditorPage() {
    return Drawn([](QPainter& p) {
        Table(p);
        // Lies between the row lines at 8.5 and 11, so it marks the middle row under the header.
        p.fillRect(QRectF(6, 9, 3.8, 1.8), RowYellow);
    });
}

QIcon SeriesPage() {
    return Drawn([](QPainter& p) {
        p.setPen(Line(Ink));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(1.5, 14.5), QPointF(1.5, 1.5));
        Curve(p, SeriesBlue);
        Points(p);
    });
}

QIcon SpectrumPage() {
    return Drawn([](QPainter& p) { Stems(p, SeriesBlue); });
}

QIcon BasisPage() {
    return Drawn([](QPainter& p) {
        QPainterPath slow(QPointF(1, 8));
        slow.cubicTo(QPointF(4, 1), QPointF(12, 15), QPointF(15, 8));
        QPainterPath fast(QPointF(1, 8));
        fast.cubicTo(QPointF(2.5, 4), QPointF(5.5, 4), QPointF(7, 8));
        // Continues from (7, 8), where the previous segment ended: the first half wave goes up,
        // this one goes down. A short straight stroke then suggests the next rise.
        fast.cubicTo(QPointF(8.5, 12), QPointF(11.5, 12), QPointF(13, 8));
        fast.lineTo(QPointF(15, 5));
        p.setBrush(Qt::NoBrush);
        p.setPen(Line(PointGreen, 1.4));
        p.drawPath(slow);
        p.setPen(Line(SeriesBlue, 1.2));
        p.drawPath(fast);
    });
}

QIcon JournalPage() {
    return Drawn([](QPainter& p) { Sheet(p); });
}

QIcon NewTable() {
    return Standard(QStyle::SP_FileIcon);
}

QIcon OpenTable() {
    return Standard(QStyle::SP_DialogOpenButton);
}

QIcon ImportTable() {
    return Drawn([](QPainter& p) {
        p.setPen(Line(Ink));
        p.setBrush(Paper);
        p.drawRect(QRectF(6.5, 1.5, 8, 13));
        p.setPen(Line(QColor(90, 90, 90)));
        for (double y = 4.5; y < 13; y += 2.5) p.drawLine(QPointF(8.5, y), QPointF(12.5, y));
        // Drawn last, so that its head at x = 8 lies over the sheet, whose left edge is at 6.5.
        ArrowRight(p, 8, PointGreen);
    });
}

QIcon SaveTable() {
    return Standard(QStyle::SP_DialogSaveButton);
}

QIcon SaveTableAs() {
    return Drawn([](QPainter& p) {
        Disk(p, QColor(90, 120, 200));
        p.setPen(Line(Ink, 1.0));
        p.drawLine(QPointF(5, 12), QPointF(11, 12));
    });
}

QIcon Exit() {
    return Standard(QStyle::SP_DialogCloseButton);
}

QIcon AddPointFirst() {
    return Drawn([](QPainter& p) {
        Table(p);
        // Fills the first row below the header, between the lines at 5.5 and 8.5.
        p.fillRect(QRectF(6, 6, 3.8, 2.3), RowYellow);
        Plus(p, 12.5, 3.5, PointGreen);
    });
}

QIcon AddPointLast() {
    return Drawn([](QPainter& p) {
        Table(p);
        // The last row starts at the line at 11, hence the lower position here and a plus sign at
        // the bottom.
        p.fillRect(QRectF(6, 11.3, 3.8, 2), RowYellow);
        Plus(p, 12.5, 12.5, PointGreen);
    });
}

QIcon DuplicatePoint() {
    return Drawn([](QPainter& p) {
        Table(p);
        p.fillRect(QRectF(6, 6, 3.8, 2.3), RowYellow);
        p.fillRect(QRectF(6, 9, 3.8, 1.8), RowYellow);
    });
}

QIcon DeletePoint() {
    return Drawn([](QPainter& p) {
        Table(p);
        Cross(p, 12, 11.5, 2.5, AlarmRed);
    });
}

QIcon SortPoints() {
    return Drawn([](QPainter& p) {
        p.setPen(Line(SeriesBlue, 1.8));
        const double lengths[] = {3, 5.5, 8, 10.5};
        for (int i = 0; i < 4; ++i) {
            // The bars lie at y = 2.5, 6, 9.5 and 13 and grow longer downwards, in the direction
            // of the arrow.
            const double y = 2.5 + i * 3.5;
            p.drawLine(QPointF(1.5, y), QPointF(1.5 + lengths[i], y));
        }
        p.setPen(Line(Ink, 1.4));
        p.drawLine(QPointF(13.5, 2), QPointF(13.5, 14));
        p.drawLine(QPointF(11.3, 11.5), QPointF(13.5, 14));
        p.drawLine(QPointF(15.7, 11.5), QPointF(13.5, 14));
    });
}

// Two sheets with lines, the front one offset from the back one.
QIcon CopyPoints() {
    return Drawn([](QPainter& p) {
        // The back sheet comes first; the front one, filled with Paper, then hides the part it
        // overlaps. The pen is set again in each round because the text lines leave it blue.
        for (const QPointF corner : {QPointF(1.5, 1.5), QPointF(6.5, 5.5)}) {
            p.setPen(Line(Ink));
            p.setBrush(Paper);
            p.drawRect(QRectF(corner, QSizeF(8, 9)));
            p.setPen(Line(SeriesBlue));
            for (int i = 0; i < 3; ++i) {
                const double y = corner.y() + 2.5 + i * 2.2;
                p.drawLine(QPointF(corner.x() + 2, y), QPointF(corner.x() + 6, y));
            }
        }
    });
}

// A clipboard board with its clip, a sheet of lines on it.
QIcon PastePoints() {
    return Drawn([](QPainter& p) {
        p.setPen(Line(Ink));
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1.2, 1.2);
        p.setBrush(Paper);
        p.drawRect(QRectF(4.5, 5, 7, 8.5));
        p.setBrush(HeaderGrey);
        // The clip is painted after the board and the sheet so that it covers the board's top
        // edge.
        p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 0.8, 0.8);
        p.setPen(Line(SeriesBlue));
        for (int i = 0; i < 3; ++i) {
            const double y = 7.5 + i * 2.2;
            p.drawLine(QPointF(6, y), QPointF(10, y));
        }
    });
}

QIcon UndoChange() {
    return Standard(QStyle::SP_ArrowBack);
}

QIcon RedoChange() {
    return Standard(QStyle::SP_ArrowForward);
}

QIcon Approximate() {
    return Drawn([](QPainter& p) {
        // Points come first here, so the curve runs over them; SeriesPage uses the opposite order.
        Points(p);
        Curve(p, SeriesBlue);
    });
}

QIcon ClearPicture() {
    return Drawn([](QPainter& p) { Eraser(p); });
}

QIcon RefreshPicture() {
    return Standard(QStyle::SP_BrowserReload);
}

QIcon SavePicture() {
    return Drawn([](QPainter& p) {
        Disk(p, QColor(90, 120, 200));
        p.setPen(Line(SeriesBlue, 1.2));
        p.drawLine(QPointF(4.5, 13.5), QPointF(7, 10.5));
        p.drawLine(QPointF(7, 10.5), QPointF(9, 12.5));
        p.drawLine(QPointF(9, 12.5), QPointF(11.5, 10));
    });
}

QIcon ClearJournal() {
    return Drawn([](QPainter& p) {
        Sheet(p);
        Cross(p, 11.5, 11.5, 2.5, AlarmRed);
    });
}

QIcon SaveJournal() {
    return Drawn([](QPainter& p) {
        Disk(p, QColor(90, 120, 200));
        p.setPen(Line(Ink, 0.8));
        p.drawLine(QPointF(5, 11.5), QPointF(11, 11.5));
        p.drawLine(QPointF(5, 13), QPointF(11, 13));
    });
}

QIcon ExportSpectrum() {
    return Drawn([](QPainter& p) {
        p.setPen(Line(Ink));
        p.setBrush(Paper);
        p.drawRect(QRectF(8.5, 1.5, 6, 13));
        p.setPen(Line(SeriesBlue, 1.6));
        const double heights[] = {8, 5, 3};
        for (int i = 0; i < 3; ++i) {
            const double x = 2 + i * 2.2;
            // The tallest bar ends at y = 14 - 8 = 6, which leaves the space above it free for the
            // arrow at y = 4 that leads into the sheet.
            p.drawLine(QPointF(x, 14), QPointF(x, 14 - heights[i]));
        }
        p.setPen(Line(PointGreen, 1.4));
        p.drawLine(QPointF(6.5, 4), QPointF(12.5, 4));
        p.drawLine(QPointF(10.5, 2), QPointF(12.5, 4));
        p.drawLine(QPointF(10.5, 6), QPointF(12.5, 4));
    });
}

QIcon About() {
    return Standard(QStyle::SP_MessageBoxInformation);
}

}  // namespace AppIcons
