// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strip above the results list (picProgress): a status line, or during a deletion a red
// bar with a centred line of text. The text is printed twice, on the track and on the red
// slide, at the same place, so it reads as one line across the boundary.
#include <QLabel>
#include <QWidget>

namespace ruzadi {

class ProgressSlide;

class ProgressStrip : public QWidget {
    Q_OBJECT
public:
    explicit ProgressStrip(QWidget *parent = nullptr);

    QLabel *lblStatus() const { return m_status; }
    QWidget *picProgressSlide() const;
    QString statusText() const { return m_status->text(); }
    void setStatusText(const QString &text);

    QString ProgressText;

    // Hides and empties the bar and shows the status line with the list's title: text 198 when
    // the list holds browser-cache entries, text 199 otherwise.
    void ProgressStartAndStop(bool cacheRows = false);
    // Shows the bar instead of the status line (a deletion starts).
    void ShowBar();
    // The bar filled to `fraction` (0..1) with ProgressText centred on it.
    void ProgressUpdate(double fraction);
    // Where the text is printed for a strip of that inner size (may be negative).
    static QPoint TextOrigin(const QSize &inner, const QSize &text);

    double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    friend class ProgressSlide;
    void paintText(QPainter &p, const QColor &color) const;
    QLabel *m_status = nullptr;
    ProgressSlide *m_slide = nullptr;
    double m_fraction = 0;
};

} // namespace ruzadi
