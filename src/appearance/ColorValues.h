// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour values as KVConfig.ini keeps them: a signed 32-bit value, 0x00BBGGRR for an RGB
// colour (red in the low byte) or 0x800000nn for the desktop's system colour nn, stored as
// signed decimal text.
#include <QColor>
#include <QPalette>
#include <QString>
#include <vector>

namespace ruzadi {

constexpr qint32 SystemColor(int index) { return qint32(0x80000000u | unsigned(index)); }
constexpr qint32 COLOR_WINDOW_VALUE = SystemColor(5);   // -2147483643
constexpr qint32 COLOR_BTNFACE_VALUE = SystemColor(15); // -2147483633
constexpr qint32 COLOR_BTNTEXT_VALUE = SystemColor(18); // -2147483630
constexpr qint32 RgbValue(int r, int g, int b) { return qint32(r | (g << 8) | (b << 16)); }

// The palette role that stands for a system colour index (one table for the program).
QPalette::ColorRole SystemColorRole(int index);
// The colour a value shows, system colours taken from `palette`.
QColor ColorOf(qint32 value, const QPalette &palette);

// A stored text as a colour value: a number gives its value (a number beyond 32 bits gives
// COLOR_BTNTEXT); anything else, or empty text, gives `fallback`.
qint32 ParseColorValue(const QString &text, qint32 fallback);
inline QString ColorValueText(qint32 value) { return QString::number(value); }

enum class ColorProperty { Text, Back };

struct ColorKey {
    const char *key;
    ColorProperty property;
    qint32 defaultValue;
};

// The 34 keys of the main window, in the order they are applied and written.
const std::vector<ColorKey> &MainWindowColorKeys();
// The default of a main-window key by its name (any case): the window background for list
// and text-box backgrounds, the button face for buttons, the button text for the rest.
qint32 MainWindowColorDefault(const QString &key);

// The nine keys of the palette dialog, in order.
const std::vector<ColorKey> &PaletteColorKeys();

// The 52 swatch values of the palette, 0-47 the grid, 48-50 the defaults, 51 the mix (black).
std::vector<qint32> SwatchValues();

} // namespace ruzadi

class QWidget;
namespace ruzadi {
// Gives `widget` the colour `value` as its text colour or its background.
void ApplyColor(QWidget *widget, ColorProperty property, qint32 value);
} // namespace ruzadi
