// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TextFit.h"

#include "platform/Twips.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ruzadi {

// Measures the text room of a placed control through its style and turns it into the scale a
// design must have. ScaleFit::need takes the room from textRect, treats the rest of the control as
// fixed, and raises the stored scale when a text needs more. The font helpers work in whichever
// unit, points or pixels, the font was given.
double FontPixels(const QFont &font, const QWidget *w)
{
    if (font.pointSizeF() > 0) {
        const double dpi = w && w->logicalDpiY() > 0 ? w->logicalDpiY() : 96.0;
        return font.pointSizeF() * dpi / 72.0;
    }
    return font.pixelSize() > 0 ? font.pixelSize() : kDesignFontPixels;
}

QFont ScaledFont(const QFont &base, double factor)
{
    QFont f = base;
    // A QFont holds its size in one unit and reports -1 for the other. Pixel sizes are whole
    // numbers, kept at 1 or more.
    if (base.pointSizeF() > 0) f.setPointSizeF(base.pointSizeF() * factor);
    else if (base.pixelSize() > 0) f.setPixelSize(std::max(1, int(std::lround(base.pixelSize() * factor))));
    return f;
}

namespace {
QRect textRect(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        const int m = l->margin();
        return l->contentsRect().adjusted(m, m, -m, -m);
    }
    QStyle::SubElement element;
    QStyleOptionButton opt;
    opt.initFrom(w);
    if (auto *b = qobject_cast<const QPushButton *>(w)) {
        // The style may reserve room for a default button's frame, so these flags must match the
        // real button.
        element = QStyle::SE_PushButtonContents;
        opt.text = b->text();
        if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
    } else if (auto *r = qobject_cast<const QRadioButton *>(w)) {
        element = QStyle::SE_RadioButtonContents;
        opt.text = r->text();
    } else if (auto *c = qobject_cast<const QCheckBox *>(w)) {
        element = QStyle::SE_CheckBoxContents;
        opt.text = c->text();
    } else {
        // A width and height of -1 mark a widget that is not handled.
        return QRect(0, 0, -1, -1);
    }
    return w->style()->subElementRect(element, &opt, w);
}
} // namespace

int TextRoomWidth(const QWidget *w)
{
    const QRect r = textRect(w);
    return r.width() < 0 ? -1 : r.width();
}

int TextRoomHeight(const QWidget *w)
{
    const QRect r = textRect(w);
    return r.height() < 0 ? -1 : r.height();
}

// With 15 twips to a pixel, a control 1500 twips wide is 100 design pixels. If it now stands 120
// wide with room for 100, its fixed part is 20; a text of 110.3 then needs 111 + 1 + 20 = 132
// pixels, a scale of 1.32.
void ScaleFit::need(const QWidget *w, double designWidth, double designHeight, const QStringList &texts)
{
    const int roomW = TextRoomWidth(w), roomH = TextRoomHeight(w);
    if (roomW < 0 || designWidth <= 0 || designHeight <= 0) return;
    const QFontMetricsF fm(w->font(), w);
    double textW = 0;
    for (const QString &t : texts) textW = std::max(textW, fm.horizontalAdvance(t));
    if (textW <= 0) return;
    // Whole pixels, and one more for the rounding of a control's place and size.
    const double chromeW = std::max(0, w->width() - roomW), chromeH = std::max(0, w->height() - roomH);
    const double widthPx = designWidth / kDesignTwipsPerPixel, heightPx = designHeight / kDesignTwipsPerPixel;
    // The scale only ever rises, so controls may be given in any order.
    m_scale = std::max(m_scale, (std::ceil(textW) + 1 + chromeW) / widthPx);
    m_scale = std::max(m_scale, (std::ceil(fm.height()) + 1 + chromeH) / heightPx);
}

} // namespace ruzadi
