// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance/frmColors.h"

#include "platform/ProfileFile.h"
#include "platform/widgets/TextFit.h"
#include "platform/Twips.h"
#include "resources/Strings.h"
#include "settings/Config.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

namespace ruzadi {

// Builds a modeless dialog of 52 colour swatches and the controls that mix, pick and drop them.
// The constructor lays everything out in twips, scales it until the captions fit, then loads the
// saved colours into m_own. A mouse press or a key puts the picked index into m_state; DropOn
// reads it back, recolours the target and records the value in m_own. Closing writes m_own to the
// configuration file once. m_state is a reference to the caller's object, so that object must
// outlive the dialog, and it still holds the last pick afterwards.
frmColors::frmColors(ColorDragState &state, const QString &configFile, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_state(state), m_configFile(configFile), m_swatches(SwatchValues())
{
    setObjectName(QStringLiteral("frmColors"));
    // Closing deletes the object, so a raw pointer to the dialog is stale from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The desktop's font; the design is scaled to it (and further when a caption needs it).
    m_twipsPerPixel = TwipsPerPixelForFont(FontPixels(font(), this));
    // Records the design rectangle as well as applying it, because the layout is placed a second
    // time once the final scale is known. Coordinates are relative to the widget's parent, so
    // those inside Frame1 and Frame2 start at the frame's corner.
    auto at = [this](QWidget *w, double l, double t, double wd, double h) {
        m_placed.push_back({w, {l, t, wd, h}});
        w->setGeometry(px(l), px(t), px(wd), px(h));
    };
    auto label = [this](QWidget *parent, const char *name) {
        auto *l = new QLabel(parent ? parent : this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // 1. Caption; 3. texts and tool-tips.
    setWindowTitle(Str(300));
    lblTitle = label(nullptr, "lblTitle");
    at(lblTitle, 168, 72, 4932, 228);
    lblTitle->setText(Str(301));
    for (int i = 0; i < 48; ++i) {
        lblColor[i] = label(nullptr, "lblColor");
        lblColor[i]->setObjectName(QStringLiteral("lblColor(%1)").arg(i));
        // The rows are 264 and 252 twips apart by turns, so their tops come from a table while the
        // columns follow a formula. Swatch 13 is column 5 of row 1: left 168 + 264 * 5 = 1488, top
        // 672.
        static const int tops[] = {408, 672, 924, 1188, 1440, 1704};
        at(lblColor[i], 168 + 264 * (i % 8), tops[i / 8], 252, 252);
    }
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    at(Frame1, 168, 2016, 2124, 492);
    lblDefault = label(Frame1, "lblDefault");
    at(lblDefault, 120, 216, 1044, 204);
    lblDefault->setText(Str(302));
    lblDefault->setToolTip(Str(303));
    for (int i = 48; i < 51; ++i) {
        lblColor[i] = label(Frame1, "lblColor");
        lblColor[i]->setObjectName(QStringLiteral("lblColor(%1)").arg(i));
        at(lblColor[i], 1224 + 276 * (i - 48), 168, 252, 252);
        lblColor[i]->setToolTip(Str(310 + (i - 48)));
    }
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    at(Frame2, 2376, 312, 2676, 516);
    lblColor[51] = label(Frame2, "lblColor(51)");
    at(lblColor[51], 96, 192, 252, 252);
    lblColor[51]->setToolTip(Str(313));
    lblRGBValue = label(Frame2, "lblRGBValue");
    // Not entered in m_placed, since its size follows its text; it has to be moved again by hand
    // after the rescaling.
    lblRGBValue->move(px(528), px(228));
    auto scroll = [&](const char *name, double top, QLabel *&lbl, const char *lname, int text) {
        lbl = label(nullptr, lname);
        at(lbl, 2376, top, 684, 204);
        lbl->setText(Str(text));
        auto *s = new QScrollBar(Qt::Horizontal, this);
        s->setObjectName(QLatin1String(name));
        at(s, 3048, top, 2004, 204);
        // RgbValue joins the channels without masking them, so this range is what keeps one
        // channel from spilling into the next.
        s->setRange(0, 255);
        s->setSingleStep(1);
        s->setPageStep(16);
        connect(s, &QScrollBar::valueChanged, this, &frmColors::SetRGBColor);
        connect(s, &QScrollBar::sliderMoved, this, &frmColors::SetRGBColor);
        return s;
    };
    hscRed = scroll("hscRed", 1008, lblRed, "lblRed", 314);
    hscGreen = scroll("hscGreen", 1368, lblGreen, "lblGreen", 315);
    hscBlue = scroll("hscBlue", 1728, lblBlue, "lblBlue", 316);
    // Screen readers: each scroll bar by the label beside it, the frames by what they hold.
    hscRed->setAccessibleName(lblRed->text());
    hscGreen->setAccessibleName(lblGreen->text());
    hscBlue->setAccessibleName(lblBlue->text());
    Frame1->setAccessibleName(lblDefault->text());
    Frame2->setAccessibleName(Str(313));
    for (int i = 0; i < 2; ++i) {
        optBackFore[i] = new QRadioButton(this);
        optBackFore[i]->setObjectName(QStringLiteral("optBackFore(%1)").arg(i));
        at(optBackFore[i], 2376, 2064 + 240 * i, 1812, 228);
        optBackFore[i]->setText(Str(i == 0 ? 304 : 306));
        optBackFore[i]->setToolTip(Str(i == 0 ? 305 : 307));
        connect(optBackFore[i], &QRadioButton::clicked, this, [this, i] { m_state.DropAsBackColor = i == 0; });
    }
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter elsewhere in the
    // dialog could then press Close.
    cmdClose->setAutoDefault(false);
    at(cmdClose, 4224, 2088, 828, 444);
    cmdClose->setText(Str(308));
    cmdClose->setToolTip(Str(309) + Str(300));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // The keyboard's drop on the palette's own focused control.
    auto *drop = new QAction(this);
    drop->setObjectName(QStringLiteral("actDropOnFocus"));
    drop->setShortcut(DropShortcut());
    connect(drop, &QAction::triggered, this, [this] {
        if (QWidget *f = focusWidget()) DropOn(f);
    });
    addAction(drop);

    // Every caption whole: the scale rises until each fits, and everything is placed again.
    ScaleFit fit(kDesignTwipsPerPixel / m_twipsPerPixel);
    for (const auto &[w, r] : m_placed) {
        if (auto *l = qobject_cast<QLabel *>(w)) fit.need(w, r.width, r.height, {l->text()});
        else if (auto *b = qobject_cast<QAbstractButton *>(w)) fit.need(w, r.width, r.height, {b->text()});
    }
    // Scale and twips per pixel are inverse: twice the scale halves m_twipsPerPixel, and px() then
    // gives twice the pixels.
    m_twipsPerPixel = kDesignTwipsPerPixel / fit.scale();
    for (const auto &[w, r] : m_placed) w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
    lblRGBValue->move(px(528), px(228));
    // Fixed before the placement below, which centres the dialog by its size().
    setFixedSize(px(5160), px(2595));

    // 2. Placement.
    if (QScreen *s = QGuiApplication::primaryScreen()) move(Placement(s->availableGeometry(), size()));
    // 4. The background option.
    optBackFore[0]->setChecked(true);
    // setChecked does not emit clicked, so the handler that normally sets this flag has not run.
    m_state.DropAsBackColor = true;
    // 5. The saved colours of the palette's own captions and close button.
    ProfileFile profile(m_configFile);
    Config config(profile);
    // The order must match PaletteColorKeys(): control k is paired with key k here, and SaveColors
    // relies on the same pairing. A key added there needs its control added here, or the loop
    // reads past this array.
    QWidget *owners[] = {lblTitle, lblDefault, optBackFore[0], optBackFore[1], lblRGBValue, lblRed, lblGreen, lblBlue, cmdClose};
    const auto &keys = PaletteColorKeys();
    for (size_t k = 0; k < keys.size(); ++k) {
        const qint32 v = ParseColorValue(config.ReadSavedData(Sections::Color, QLatin1String(keys[k].key)),
                                         keys[k].defaultValue);
        m_own.emplace_back(owners[k], v);
        ApplyColor(owners[k], keys[k].property, v);
    }
    // The swatches: their colours, a border, left-button drags.
    for (int i = 0; i < 52; ++i) {
        lblColor[i]->setFrameShape(QFrame::Box);
        lblColor[i]->setAutoFillBackground(true);
        QPalette p = lblColor[i]->palette();
        p.setColor(QPalette::Window, ColorOf(m_swatches[size_t(i)], QApplication::palette()));
        lblColor[i]->setPalette(p);
        lblColor[i]->installEventFilter(this);
        // One stop of the Tab chain for all swatches; the arrows move within them.
        lblColor[i]->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    }
    nameSwatches();
    for (QWidget *w : owners) {
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
    // The payload only marks the drag as a swatch. The palette's drop handler checks the format
    // and takes the index from m_state, so whoever replaces this function must leave m_state set.
    startDrag = [this](int i) {
        auto *drag = new QDrag(lblColor[i]);
        auto *mime = new QMimeData;
        mime->setData(QLatin1String(kSwatchMime), QByteArray::number(i));
        drag->setMimeData(mime);
        QPixmap pm(16, 16);
        pm.fill(ColorOf(SwatchValue(i), QApplication::palette()));
        drag->setPixmap(pm);
        drag->exec(Qt::CopyAction);
    };
    // 6. The mix starts black.
    hscRed->setValue(0);
    hscGreen->setValue(0);
    hscBlue->setValue(0);
    // The bars already stand at 0, so setValue(0) emits no valueChanged; without this call the mix
    // caption would stay empty.
    SetRGBColor();
}

// Rounds to the nearest pixel: at 15 twips per pixel a swatch's 252 twips are 16.8, so 17 pixels.
int frmColors::px(double twips) const { return int(std::lround(twips / m_twipsPerPixel)); }

QPoint frmColors::Placement(const QRect &screen, const QSize &dialog)
{
    // On a 1920-pixel-wide screen starting at 0, a dialog 344 wide goes to x = (1920 - 344) / 2 =
    // 788. Adding left() and top() keeps this right when the available area does not start at 0.
    return {screen.left() + (screen.width() - dialog.width()) / 2, screen.top()};
}

qint32 frmColors::SwatchValue(int i) const
{
    // An index outside the swatches gives the button text colour instead of reading outside the
    // vector, so DropOn needs no check of its own.
    return i >= 0 && i < 52 ? m_swatches[size_t(i)] : COLOR_BTNTEXT_VALUE;
}

void frmColors::SetRGBColor()
{
    const int r = hscRed->value(), g = hscGreen->value(), b = hscBlue->value();
    // Stored as well as shown, so that a later drop of swatch 51 takes the new mix. Red 255, green
    // 128, blue 0 become 0x000080FF, with red in the low byte.
    m_swatches[51] = RgbValue(r, g, b);
    QPalette p = lblColor[51]->palette();
    p.setColor(QPalette::Window, QColor(r, g, b));
    lblColor[51]->setPalette(p);
    lblRGBValue->setText(QStringLiteral("R:%1    G:%2    B:%3").arg(r).arg(g).arg(b));
    lblRGBValue->adjustSize();
    nameSwatches();
}

// A target that is not in m_own, such as a focused scroll bar or swatch reached through the
// shortcut, is left as it is. The new colour stays in memory until SaveColors writes it.
void frmColors::DropOn(QWidget *target)
{
    const qint32 c = SwatchValue(m_state.DragSwatchIndex);
    for (auto &own : m_own) {
        if (own.first != target) continue;
        own.second = c;
        ApplyColor(target, target == cmdClose ? ColorProperty::Back : ColorProperty::Text, c);
    }
}

void frmColors::SaveColors()
{
    ProfileFile profile(m_configFile);
    const auto &keys = PaletteColorKeys();
    // Bounded by both sizes, so keys without a paired control are not written.
    for (size_t k = 0; k < keys.size() && k < m_own.size(); ++k)
        profile.writeString(Sections::Color, QLatin1String(keys[k].key), ColorValueText(m_own[k].second));
    profile.save();
}

void frmColors::nameSwatches()
{
    // A screen reader reads a swatch by its colour; a swatch's tool-tip, when it has one, says
    // what it stands for.
    for (int i = 0; i < 52; ++i) {
        if (!lblColor[i]) continue;
        const QColor c = ColorOf(SwatchValue(i), QApplication::palette());
        lblColor[i]->setAccessibleName(c.name(QColor::HexRgb).toUpper());
        // Grid swatches have no tool-tip and get the dialog's title text; 48 to 51 are described
        // by their own.
        lblColor[i]->setAccessibleDescription(lblColor[i]->toolTip().isEmpty() ? Str(301) : lblColor[i]->toolTip());
    }
}

// Marks the pick with a 3-pixel border and resets the others to 1, so one swatch at most is
// marked. An index out of range leaves the earlier pick standing.
void frmColors::ChooseSwatch(int i)
{
    if (i < 0 || i > 51) return;
    m_state.DragSwatchIndex = i;
    for (int k = 0; k < 52; ++k) lblColor[k]->setLineWidth(k == i ? 3 : 1);
}

// Returns true when the key is used up; false lets it go on, which keeps Tab and shortcuts
// working. A step of 8 is one grid row, and swatches 48 to 51 simply follow in index order.
bool frmColors::swatchKey(int i, QKeyEvent *k)
{
    int to = i;
    switch (k->key()) {
    case Qt::Key_Left: to = i - 1; break;
    case Qt::Key_Right: to = i + 1; break;
    case Qt::Key_Up: to = i - 8; break;
    case Qt::Key_Down: to = i + 8; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = 51; break;
    case Qt::Key_Space: ChooseSwatch(i); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Chosen, and back to the window whose control is to take it.
        ChooseSwatch(i);
        if (parentWidget()) parentWidget()->activateWindow();
        return true;
    default: return false;
    }
    // Moves stop at the ends instead of wrapping: Up from 3 gives -5 and lands on 0, Down from 45
    // gives 53 and lands on 51.
    to = qBound(0, to, 51);
    // Hands the single Tab stop to the new swatch. The old one must be demoted first: when both
    // are the same, as with Home on swatch 0, the second call restores the stop.
    lblColor[i]->setFocusPolicy(Qt::ClickFocus);
    lblColor[to]->setFocusPolicy(Qt::StrongFocus);
    lblColor[to]->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmColors::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 52; ++i) {
        if (watched != lblColor[i]) continue;
        if (event->type() == QEvent::KeyPress) return swatchKey(i, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The focused swatch shows a dotted focus line over its colour.
            lblColor[i]->setFrameShadow(event->type() == QEvent::FocusIn ? QFrame::Sunken : QFrame::Plain);
            lblColor[i]->update();
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            // Only the left button picks a swatch up.
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton) return true;
            // Set before the drag starts, because QDrag::exec returns only when the drag is over
            // and the drop reads this index in between.
            m_state.DragSwatchIndex = i;
            lblColor[i]->setFocus(Qt::MouseFocusReason);
            if (startDrag) startDrag(i);
            return true;
        }
        // Other swatch events go on to the label, so the drag and drop code below is reached only
        // for the nine keyed controls.
        return false;
    }
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Qt delivers a drop
        // only where the drag has been accepted.
        auto *e = static_cast<QDragMoveEvent *>(event);
        if (e->mimeData()->hasFormat(QLatin1String(kSwatchMime))) {
            e->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *e = static_cast<QDropEvent *>(event);
        if (e->mimeData()->hasFormat(QLatin1String(kSwatchMime))) {
            DropOn(static_cast<QWidget *>(watched));
            e->acceptProposedAction();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmColors::closeEvent(QCloseEvent *event)
{
    // A further close event must not write the file again.
    if (!m_saved) {
        SaveColors();
        m_saved = true;
    }
    QDialog::closeEvent(event);
}

} // namespace ruzadi
