// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ProgressStrip.h"

#include "appearance/ColorValues.h"
#include "resources/Strings.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ruzadi {

// Draws a strip that shows either a status label or a red bar whose text changes colour at the
// bar's edge. Strip and slide both print through paintText, which measures against the strip; the
// slide sits at the strip's origin and clips its own copy. ProgressUpdate moves the edge but does
// not show the bar, so ShowBar has to be called for it to appear.
class ProgressSlide : public QWidget {
public:
    explicit ProgressSlide(ProgressStrip *strip) : QWidget(strip), m_strip(strip)
    {
        setObjectName(QStringLiteral("picProgressSlide"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), ColorOf(RgbValue(255, 0, 0), palette()));
        m_strip->paintText(p, ColorOf(COLOR_WINDOW_VALUE, palette())); // the window background colour
    }

private:
    ProgressStrip *m_strip;
};

ProgressStrip::ProgressStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picProgress"));
    m_status = new QLabel(QStringLiteral("#####"), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    // The status line takes the strip's height, its text centred up and down in it.
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_status->move(2, 0);
    m_slide = new ProgressSlide(this);
    m_slide->hide();
    setAccessibleName(m_status->text());
    m_slide->setAccessibleName(m_status->text());
}

QWidget *ProgressStrip::picProgressSlide() const { return m_slide; }

void ProgressStrip::setStatusText(const QString &text)
{
    m_status->setText(text);
    m_status->resize(m_status->sizeHint().width(), height());
    // While the bar shows, the accessible name belongs to ProgressText and a status change leaves
    // it alone.
    if (!m_slide->isVisible()) setAccessibleName(text); // a screen reader reads the strip's line
}

void ProgressStrip::ProgressStartAndStop(bool cacheRows)
{
    m_fraction = 0;
    m_slide->setGeometry(0, 0, 1, height());
    // Hidden before setStatusText, which sets the accessible name only when the slide is not
    // visible.
    m_slide->hide();
    m_status->show();
    setStatusText(Str(cacheRows ? 198 : 199));
    update();
}

void ProgressStrip::ShowBar()
{
    m_status->hide();
    m_slide->show();
}

void ProgressStrip::ProgressUpdate(double fraction)
{
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    // Rounded to the nearest pixel: width 301 at 0.5 gives 150.5, so 151.
    m_slide->setGeometry(0, 0, int(std::lround(width() * m_fraction)), height());
    if (accessibleName() != ProgressText) {
        setAccessibleName(ProgressText);
        m_slide->setAccessibleName(ProgressText);
    }
    // Both are repainted because ProgressText is a plain field: assigning it redraws nothing.
    update();
    m_slide->update();
}

QPoint ProgressStrip::TextOrigin(const QSize &inner, const QSize &text)
{
    // Halves go to the even neighbour, as the drawing position is rounded.
    const double y = std::nearbyint((inner.height() - text.height()) / 2.0);
    // With 101 and 50 the half is 25.5, giving 26; with 99 and 50 it is 24.5, giving 24.
    const double x = std::nearbyint((inner.width() - text.width()) / 2.0);
    return {int(x), int(y)};
}

void ProgressStrip::paintText(QPainter &p, const QColor &color) const
{
    if (ProgressText.isEmpty()) return;
    const QFontMetrics fm(font());
    const QPoint o = TextOrigin(size(), QSize(fm.horizontalAdvance(ProgressText), fm.height()));
    p.setFont(font());
    p.setPen(color);
    // drawText expects the baseline, so the ascent is added to the top edge.
    p.drawText(o.x(), o.y() + fm.ascent(), ProgressText);
}

void ProgressStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ColorOf(SystemColor(4), palette()));                        // the menu bar colour
    if (m_slide->isVisible()) paintText(p, ColorOf(SystemColor(8), palette())); // the window text colour
}

void ProgressStrip::resizeEvent(QResizeEvent *)
{
    m_status->resize(m_status->sizeHint().width(), height());
    // Recomputed from the kept fraction, so a visible bar stays in proportion without another
    // ProgressUpdate.
    m_slide->setGeometry(0, 0, m_slide->isVisible() ? int(std::lround(width() * m_fraction)) : 1, height());
}

} // namespace ruzadi
