// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ruzadi {
namespace {

// Paints the program's pictures in code, on transparent pixmaps that blank prepares. Sizes and
// coordinates are logical pixels: blank multiplies the bitmap by the pixel ratio and records that
// ratio, so 32 by 32 at 4.0 gives 128 by 128 real pixels while the drawing still counts to 32.
// Shapes are laid from back to front, and pen and brush stay as last set, so the order of the
// calls decides the result. drawBin is shared by the logo, the recycle bin, the delete button and
// the program icon.
QPixmap blank(const QSize &size, qreal dpr)
{
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined until it is filled.
    pm.fill(Qt::transparent);
    return pm;
}

// A bin with a lid; `fill` > 0 draws paper sticking out of it.
void drawBin(QPainter &p, const QRectF &r, const QColor &body, bool full)
{
    const qreal w = r.width(), h = r.height();
    // The outline grows with the bin, 2 for a width of 48, but never gets thinner than 1.
    p.setPen(QPen(body.darker(160), qMax(1.0, w / 24)));
    // The papers come first because the can and the lid must cover their lower ends: they reach
    // down to 0.38 of the height, and the lid starts at 0.26.
    if (full) {
        p.setBrush(QColor(250, 250, 240));
        p.drawRect(QRectF(r.left() + w * 0.28, r.top() + h * 0.08, w * 0.22, h * 0.30));
        p.setBrush(QColor(255, 220, 120));
        p.drawRect(QRectF(r.left() + w * 0.48, r.top() + h * 0.12, w * 0.22, h * 0.26));
    }
    QPainterPath can;
    // The can tapers from 60% of the width at the top to 44% at the bottom.
    can.moveTo(r.left() + w * 0.20, r.top() + h * 0.34);
    can.lineTo(r.left() + w * 0.80, r.top() + h * 0.34);
    can.lineTo(r.left() + w * 0.72, r.bottom() - h * 0.04);
    can.lineTo(r.left() + w * 0.28, r.bottom() - h * 0.04);
    can.closeSubpath();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, body.lighter(130));
    g.setColorAt(1, body.darker(120));
    p.setBrush(g);
    p.drawPath(can);
    // The lid ends at 0.35 of the height, just below the can's upper edge at 0.34, so no gap shows
    // between them.
    p.drawRoundedRect(QRectF(r.left() + w * 0.14, r.top() + h * 0.26, w * 0.72, h * 0.09), 2, 2);
    for (int i = 0; i < 3; ++i) {
        // The ribs stand at 0.38, 0.50 and 0.62 of the width, even about the middle.
        const qreal x = r.left() + w * (0.38 + i * 0.12);
        p.drawLine(QPointF(x, r.top() + h * 0.44), QPointF(x, r.bottom() - h * 0.12));
    }
}

} // namespace

QPixmap LogoPixmap(const QSize &size, qreal dpr)
{
    QPixmap pm = blank(size, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(22, 112, 140));
    g.setColorAt(1, QColor(16, 58, 104));
    p.fillRect(r, g);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    p.drawRect(r.adjusted(3, 3, -4, -4));
    // The bin is square and follows the height alone, and the text gets what is left of the width.
    // At 400 by 100 the bin spans 24 to 79 and the text 79 to 384, which is 96% of the width.
    const qreal binSize = r.height() * 0.55;
    drawBin(p, QRectF(r.width() * 0.06, r.height() * 0.14, binSize, binSize), QColor(90, 200, 120), true);
    QFont f(QStringLiteral("Sans"));
    f.setBold(true);
    f.setPixelSize(int(r.height() * 0.30));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(r.width() * 0.06 + binSize, r.height() * 0.08, r.width() * 0.9 - binSize,
                      r.height() * 0.55),
               Qt::AlignCenter, QStringLiteral("Ruzadi"));
    return pm;
}

QPixmap RecycleBinPixmap(bool full)
{
    // Drawn finely enough to stay sharp where the window is scaled up for a large font or a
    // high-density screen.
    QPixmap pm = blank(QSize(32, 32), 4.0);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // `full` chooses both the colour and whether paper is drawn.
    drawBin(p, QRectF(0, 0, 32, 32), full ? QColor(70, 150, 90) : QColor(150, 160, 170), full);
    return pm;
}

// Knows the pictures 1 to 10; any other number gives a wholly transparent icon, not an error. The
// bitmap is 64 by 64 for a logical 32 by 32.
QIcon ToolbarIcon(int picture)
{
    const QSize s(32, 32);
    QPixmap pm = blank(s, 2.0);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(40, 60, 90), 2.2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The lens is outlined with the pen that is set when this is called. The handle then changes
    // the pen to the accent colour and leaves it so, so this comes last in a picture or the pen
    // must be set again.
    auto magnifier = [&](const QColor &accent) {
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(5, 4, 15, 15));
        p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 17), QPointF(27, 26));
    };
    switch (picture) {
    case 1: { // drive search: a disk and a magnifier
        p.setBrush(QColor(180, 190, 200));
        p.drawRoundedRect(QRectF(3, 18, 26, 10), 2, 2);
        p.setBrush(QColor(60, 200, 90));
        p.drawEllipse(QRectF(23, 21, 3, 3));
        p.setPen(pen);
        magnifier(QColor(90, 60, 30));
        break;
    }
    case 2: { // folder search
        p.setBrush(QColor(245, 200, 80));
        p.drawRoundedRect(QRectF(2, 12, 26, 16), 2, 2);
        p.drawRect(QRectF(2, 9, 10, 4));
        p.setPen(pen);
        magnifier(QColor(90, 60, 30));
        break;
    }
    case 3: // delete
        // drawBin sets its own pen from the body colour, so the shared pen has no effect here.
        drawBin(p, QRectF(2, 1, 28, 30), QColor(200, 80, 70), false);
        break;
    case 4: // stop
        p.setBrush(QColor(210, 40, 40));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::white);
        // Without an outline the white square keeps to its 10 by 10, centred in the disc at (16,
        // 16).
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(11, 11, 10, 10));
        break;
    case 5: // enlarge the list
    case 10: { // back to the normal view
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(QColor(70, 110, 170));
        p.drawRect(QRectF(3, 5, 26, 5));
        p.setPen(QPen(QColor(200, 40, 40), 2.5));
        // Both pictures share the window frame and the same diagonal; only the end that carries
        // the arrowhead differs, upper right for 5 and lower left for 10.
        if (picture == 5) {
            p.drawLine(QPointF(9, 22), QPointF(23, 14));
            p.drawLine(QPointF(23, 14), QPointF(18, 14));
            p.drawLine(QPointF(23, 14), QPointF(22, 19));
        } else {
            p.drawLine(QPointF(23, 14), QPointF(9, 22));
            p.drawLine(QPointF(9, 22), QPointF(14, 22));
            p.drawLine(QPointF(9, 22), QPointF(10, 17));
        }
        break;
    }
    case 6: { // colours
        const QColor cs[] = {QColor(230, 60, 60), QColor(60, 170, 70), QColor(60, 100, 220), QColor(240, 200, 40)};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(cs[i]);
            // The remainder picks the column and the quotient the row: i = 3 lands at (16, 16).
            // The step equals the diameter, so neighbouring discs touch.
            p.drawEllipse(QRectF(4 + (i % 2) * 12, 4 + (i / 2) * 12, 12, 12));
        }
        break;
    }
    case 7: { // help
        p.setBrush(QColor(60, 120, 210));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont f(QStringLiteral("Sans"));
        f.setBold(true);
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(Qt::white);
        // The text is given the disc's own rectangle, so centring it there centres it on the disc.
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case 8: { // About
        p.setBrush(QColor(40, 150, 120));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont f(QStringLiteral("Serif"));
        f.setBold(true);
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("i"));
        break;
    }
    case 9: { // exit: a door
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(6, 3, 16, 26));
        p.setBrush(QColor(250, 220, 80));
        p.drawEllipse(QRectF(17, 15, 3, 3));
        p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 16), QPointF(30, 16));
        p.drawLine(QPointF(30, 16), QPointF(26, 12));
        p.drawLine(QPointF(30, 16), QPointF(26, 20));
        break;
    }
    default:
        break;
    }
    // Painting must be over before the icon takes its copy of the pixmap.
    p.end();
    return QIcon(pm);
}

QIcon CacheIcon(int cls)
{
    QPixmap pm = blank(QSize(16, 16), 2.0);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colors[] = {QColor(90, 90, 90), QColor(40, 110, 200), QColor(200, 120, 30), QColor(30, 150, 90),
                             QColor(150, 60, 170), QColor(210, 170, 20), QColor(120, 90, 60), QColor(140, 140, 140)};
    // The guard keeps the index inside the eight colours: 0, 8 or a negative class takes the first
    // one.
    const QColor c = colors[(cls >= 1 && cls <= 7) ? cls : 0];
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(Qt::white);
    // The half-pixel offsets let the outline, 1 wide, cover whole pixels: around 2.5 it fills 2 to
    // 3.
    p.drawRect(QRectF(2.5, 1.5, 11, 13)); // a sheet
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    switch (cls) {
    case 1: p.drawEllipse(QRectF(4, 4, 8, 8)); break;                                      // a globe: a page
    // These two classes share one drawing and are told apart by colour alone.
    case 2: case 3: p.drawRect(QRectF(4, 6, 8, 6)); p.setBrush(Qt::white); p.drawEllipse(QRectF(5, 7, 3, 3)); break;
    case 4: p.drawEllipse(QRectF(4, 9, 4, 4)); p.drawRect(QRectF(7, 3, 1.5, 8)); break;  // a note
    case 5: p.drawRect(QRectF(4, 4, 3, 8)); p.drawRect(QRectF(9, 4, 3, 8)); break;       // brackets
    // The bars start at 4, 6.5, 9 and 11.5; the last ends at 12.7, still inside the sheet, which
    // ends at 14.5.
    case 6: for (int i = 0; i < 4; ++i) p.drawRect(QRectF(4, 4 + i * 2.5, 8, 1.2)); break; // lines of text
    // Class 7 comes here too, with a grey of its own; classes out of range get the same block in
    // the first colour.
    default: p.drawRect(QRectF(5, 6, 6, 4)); break;
    }
    p.end();
    return QIcon(pm);
}

QPixmap MailPixmap(const QSize &size)
{
    QPixmap pm = blank(size, 1.0);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The side margins of 1.5 leave the outline room inside the pixmap. The envelope takes the
    // middle 60% of the height.
    const QRectF r(1.5, size.height() * 0.2, size.width() - 3.0, size.height() * 0.6);
    p.setPen(QPen(QColor(40, 60, 90), 1.5));
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(r);
    // The two flap lines must end at the same point, a tenth of the envelope's height below its
    // middle. For 32 by 32 that is 16 + 1.92 = 17.92.
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + r.height() * 0.1));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.center().y() + r.height() * 0.1));
    return pm;
}

QIcon AppIcon()
{
    QPixmap pm = blank(QSize(64, 64), 1.0);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(22, 112, 140));
    p.setPen(Qt::NoPen);
    // The tile fills the pixmap except for its rounded corners, which stay transparent.
    p.drawRoundedRect(QRectF(0, 0, 64, 64), 10, 10);
    // The bin is centred on the tile, with 8 free at each side and 6 above and below.
    drawBin(p, QRectF(8, 6, 48, 52), QColor(90, 200, 120), true);
    p.end();
    return QIcon(pm);
}

} // namespace ruzadi
