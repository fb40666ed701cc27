// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour palette: 52 swatches that the user drags onto the main window's controls (or
// onto the palette's own captions), a mixed colour from three scroll bars, and the choice
// whether lists and text boxes take a drop as background or as text colour. Modeless; its
// own nine colours are kept in [Color] of KVConfig.ini when it closes.
#include "appearance/ColorValues.h"

#include <QDialog>
#include <QKeySequence>
#include <functional>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ruzadi {

// What a drag carries from the palette to its drop target.
struct ColorDragState {
    int DragSwatchIndex = 0;
    bool DropAsBackColor = false; // False until the palette has opened once
};

class frmColors : public QDialog {
    Q_OBJECT
public:
    static constexpr const char *kSwatchMime = "application/x-ruzadi-swatch";

    frmColors(ColorDragState &state, const QString &configFile, QWidget *parent = nullptr);

    // The colour of swatch i (0-51) now.
    qint32 SwatchValue(int i) const;
    // Mixes the scroll bars into swatch 51 and its caption "R:r    G:g    B:b".
    void SetRGBColor();
    // Writes the nine keys to the configuration file.
    void SaveColors();
    // A drop of the dragged swatch on one of the palette's own controls.
    void DropOn(QWidget *target);
    // The keyboard's pick: swatch i becomes the one a drop puts down, and is marked so.
    void ChooseSwatch(int i);
    // The key that puts the chosen swatch on the palette's focused control.
    static QKeySequence DropShortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V); }
    // How a drag starts (a real QDrag; tests record the request instead).
    std::function<void(int swatch)> startDrag;

    QLabel *lblTitle = nullptr, *lblDefault = nullptr, *lblRGBValue = nullptr, *lblRed = nullptr, *lblGreen = nullptr,
           *lblBlue = nullptr;
    QLabel *lblColor[52] = {};
    QScrollBar *hscRed = nullptr, *hscGreen = nullptr, *hscBlue = nullptr;
    QRadioButton *optBackFore[2] = {};
    QPushButton *cmdClose = nullptr;
    QFrame *Frame1 = nullptr, *Frame2 = nullptr;

    // Placement: centred horizontally at the top edge of the screen.
    static QPoint Placement(const QRect &screen, const QSize &dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int px(double twips) const;
    void nameSwatches();
    bool swatchKey(int i, QKeyEvent *k);
    double m_twipsPerPixel = 15; // from the dialog's font and its captions
    struct Rect {
        double left, top, width, height;
    };
    std::vector<std::pair<QWidget *, Rect>> m_placed; // by their design rectangles
    void setColorOf(QWidget *w, const char *key, ColorProperty p, qint32 value);
    ColorDragState &m_state;
    QString m_configFile;
    std::vector<qint32> m_swatches;
    std::vector<std::pair<QWidget *, qint32>> m_own; // the nine keyed controls and their colours
    bool m_saved = false;
};

} // namespace ruzadi
