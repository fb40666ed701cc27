// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the texts of a window fit the room its style gives them: each fault one line,
// "where: "text" needs N px, has M".
#include "mainwindow/ProgressStrip.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <cmath>

namespace ruzadi::test {

inline void expectFits(QStringList &faults, const QString &where, const QString &text, double advance, int room)
{
    if (std::ceil(advance) > room)
        faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(where, text).arg(std::ceil(advance)).arg(room);
}

inline QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The rectangle the style draws a control's text in, worked out here from the style itself.
inline QRect styleTextRect(const QWidget *w, const QString &text)
{
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.text = text;
    if (auto *b = qobject_cast<const QPushButton *>(w)) {
        if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        return w->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, w);
    }
    if (qobject_cast<const QRadioButton *>(w)) return w->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, w);
    if (qobject_cast<const QCheckBox *>(w)) return w->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, w);
    return static_cast<const QLabel *>(w)->contentsRect();
}

// The text a label, push button, radio button or check box shows; empty text for any other
// widget. A label that wraps its words is measured by its lines, so it is left out here.
inline QString controlText(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) return l->wordWrap() ? QString() : l->text();
    if (qobject_cast<const QPushButton *>(w) || qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w))
        return static_cast<const QAbstractButton *>(w)->text();
    return QString();
}

// Every visible label and button of `top` with text: the text's advance and its line height
// fit the room the style gives it, and the control lies inside its parent.
inline void checkControls(QWidget *top, QStringList &faults)
{
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top)) continue;
        const QString text = controlText(w);
        if (text.isEmpty()) continue;
        const QFontMetricsF fm(w->font(), w);
        const QRect room = styleTextRect(w, text);
        expectFits(faults, nameOf(w), text, fm.horizontalAdvance(text), room.width());
        // The glyphs' whole height, from the highest ascent to the lowest descent.
        const QRectF ink = fm.boundingRect(text);
        expectFits(faults, nameOf(w) + QStringLiteral(" (height)"), text, qMax(fm.height(), ink.height()), room.height());
        if (w->parentWidget() && !qobject_cast<QLabel *>(w) && !w->parentWidget()->rect().contains(w->geometry()))
            faults << nameOf(w) + QStringLiteral(": outside its frame");
    }
    // The status line's text inside the strip, with nothing cut at the bottom or the end.
    if (auto *strip = top->findChild<ProgressStrip *>()) {
        QLabel *status = strip->lblStatus();
        const QRect inStrip = QRect(status->mapTo(strip, QPoint(0, 0)), status->size());
        if (!strip->rect().contains(inStrip))
            faults << QStringLiteral("lblStatus: \"%1\" (%2 by %3 px) beyond the strip's edge (%4 by %5)")
                          .arg(status->text())
                          .arg(inStrip.right() + 1)
                          .arg(inStrip.bottom() + 1)
                          .arg(strip->width())
                          .arg(strip->height());
    }
}

} // namespace ruzadi::test
