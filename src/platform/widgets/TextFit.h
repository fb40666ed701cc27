// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much room the style gives a control's text, and the scale a twips design needs so that
// every text of it is shown whole.
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace ruzadi {

// The em of `font` in pixels as `w` shows it (points by the widget's logical dpi).
double FontPixels(const QFont &font, const QWidget *w);

// The font `base` made smaller or larger in proportion: its point size (or its
// pixel size when it has no point size) times `factor`.
QFont ScaledFont(const QFont &base, double factor);

// The width the style leaves for the text of a label, a push button, a radio button or a
// check box at its present size (the label's contents, the button's contents rectangle, the
// part right of the indicator); -1 for any other widget.
int TextRoomWidth(const QWidget *w);
// The height the text of such a control has at its present size; -1 for any other widget.
int TextRoomHeight(const QWidget *w);

// Gathers what a design's controls need: the smallest scale (pixels per design pixel of 15
// twips) at which each text fits its control, never below the scale the font gives.
class ScaleFit {
public:
    explicit ScaleFit(double fontScale) : m_scale(fontScale > 0 ? fontScale : 1.0) {}
    // `w` is placed now at some scale, and is `designWidth` by `designHeight` twips in the
    // design; every one of `texts` must fit it (its frame and indicator do not grow with the
    // scale, its text room does).
    void need(const QWidget *w, double designWidth, double designHeight, const QStringList &texts);
    double scale() const { return m_scale; }

private:
    double m_scale;
};

} // namespace ruzadi
