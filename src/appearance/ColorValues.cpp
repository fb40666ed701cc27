// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance/ColorValues.h"

#include <cmath>

namespace ruzadi {

// Turns stored 32-bit colour numbers into Qt colours and puts them on widgets, with tables of the
// keys, their defaults and the swatches on offer. A number is either a plain colour with red in
// its low byte or, with the top bit set, an index that SystemColorRole maps to a palette role.
// ColorOf tells the two apart, and ApplyColor calls it before it changes a widget's palette.
QPalette::ColorRole SystemColorRole(int index)
{
    switch (index) {
    case 0: return QPalette::Mid;              // scroll bar
    case 1: return QPalette::Dark;             // desktop
    case 4: return QPalette::Button;           // menu bar
    case 5: return QPalette::Base;             // window background
    case 8: return QPalette::Text;             // window text
    case 9: return QPalette::HighlightedText;  // caption text
    case 11: return QPalette::Midlight;        // inactive border
    case 15: return QPalette::Button;          // button face
    case 18: return QPalette::ButtonText;      // button text
    case 22: return QPalette::Light;           // 3-D light
    case 23: return QPalette::ToolTipText;     // tool-tip text
    case 24: return QPalette::ToolTipBase;     // tool-tip background
    // An index without a case, such as 2, still gets a usable role.
    default: return QPalette::WindowText;
    }
}

QColor ColorOf(qint32 value, const QPalette &palette)
{
    // Unsigned, so that the top bit can be tested and the shifts bring in no sign bits.
    const quint32 v = quint32(value);
    // Negative numbers land here: -2147483633 is 0x8000000F, whose low byte 15 gives the Button
    // role. The Active group keeps the result the same whether or not a window has the focus.
    if (v & 0x80000000u) return palette.color(QPalette::Active, SystemColorRole(int(v & 0xFF)));
    // 33023 is 0x0080FF: red 255, green 128, blue 0. Bits 24 to 30 are ignored.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Text that is no number gives `fallback`, but a number outside 32 bits gives the button-text
// colour whatever the fallback is.
qint32 ParseColorValue(const QString &text, qint32 fallback)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || text.trimmed().isEmpty()) return fallback;
    // Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2 and 3.5 becomes
    // 4.
    const double r = std::nearbyint(d);
    // Tested before the cast, because converting an out-of-range double to an integer is
    // undefined.
    if (r < -2147483648.0 || r > 2147483647.0) return COLOR_BTNTEXT_VALUE;
    return qint32(r);
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. A trailing digit does not decide the property: "ListView1" is a background but
// "UserFile1" is a text colour, so read the property from the entry.
const std::vector<ColorKey> &MainWindowColorKeys()
{
    using P = ColorProperty;
    static const std::vector<ColorKey> keys = {
        {"Status", P::Text, COLOR_BTNTEXT_VALUE},       {"ListView", P::Text, COLOR_BTNTEXT_VALUE},
        {"ListView1", P::Back, COLOR_WINDOW_VALUE},     {"Driver", P::Text, COLOR_BTNTEXT_VALUE},
        {"DriverList", P::Text, COLOR_BTNTEXT_VALUE},   {"DriverList1", P::Back, COLOR_WINDOW_VALUE},
        {"FileType", P::Text, COLOR_BTNTEXT_VALUE},     {"TypeList", P::Text, COLOR_BTNTEXT_VALUE},
        {"TypeList1", P::Back, COLOR_WINDOW_VALUE},     {"EditType", P::Text, COLOR_BTNTEXT_VALUE},
        {"TypeText", P::Text, COLOR_BTNTEXT_VALUE},     {"TypeText1", P::Back, COLOR_WINDOW_VALUE},
        {"TypeBtn0", P::Back, COLOR_BTNFACE_VALUE},     {"TypeBtn1", P::Back, COLOR_BTNFACE_VALUE},
        {"Folder", P::Text, COLOR_BTNTEXT_VALUE},       {"FolderList", P::Text, COLOR_BTNTEXT_VALUE},
        {"FolderList1", P::Back, COLOR_WINDOW_VALUE},   {"FolderBtn0", P::Back, COLOR_BTNFACE_VALUE},
        {"FolderBtn1", P::Back, COLOR_BTNFACE_VALUE},   {"FolderBtn2", P::Back, COLOR_BTNFACE_VALUE},
        {"UserFile", P::Text, COLOR_BTNTEXT_VALUE},     {"UserFileList", P::Text, COLOR_BTNTEXT_VALUE},
        {"UserFileList1", P::Back, COLOR_WINDOW_VALUE}, {"UserFileText", P::Text, COLOR_BTNTEXT_VALUE},
        {"UserFileText1", P::Back, COLOR_WINDOW_VALUE}, {"UserFile0", P::Text, COLOR_BTNTEXT_VALUE},
        {"UserFile1", P::Text, COLOR_BTNTEXT_VALUE},    {"UserFileBtn0", P::Back, COLOR_BTNFACE_VALUE},
        {"UserFileBtn1", P::Back, COLOR_BTNFACE_VALUE}, {"Recycle", P::Text, COLOR_BTNTEXT_VALUE},
        {"ScanOption0", P::Text, COLOR_BTNTEXT_VALUE},  {"ScanOption1", P::Text, COLOR_BTNTEXT_VALUE},
        {"RecycleBtn0", P::Back, COLOR_BTNFACE_VALUE},  {"RecycleBtn1", P::Back, COLOR_BTNFACE_VALUE}};
    return keys;
}

// Searches the main window's table only, ignoring case. An unknown key gives the button-text
// colour, and so does "Close", which is listed only in PaletteColorKeys.
qint32 MainWindowColorDefault(const QString &key)
{
    for (const ColorKey &k : MainWindowColorKeys())
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0) return k.defaultValue;
    return COLOR_BTNTEXT_VALUE;
}

const std::vector<ColorKey> &PaletteColorKeys()
{
    using P = ColorProperty;
    static const std::vector<ColorKey> keys = {
        {"Title", P::Text, COLOR_BTNTEXT_VALUE},      {"Default", P::Text, COLOR_BTNTEXT_VALUE},
        {"BackFront0", P::Text, COLOR_BTNTEXT_VALUE}, {"BackFront1", P::Text, COLOR_BTNTEXT_VALUE},
        {"RGBValue", P::Text, COLOR_BTNTEXT_VALUE},   {"Red", P::Text, COLOR_BTNTEXT_VALUE},
        {"Green", P::Text, COLOR_BTNTEXT_VALUE},      {"Blue", P::Text, COLOR_BTNTEXT_VALUE},
        {"Close", P::Back, COLOR_BTNFACE_VALUE}};
    return keys;
}

// Returns 52 values in a fixed order: 40 plain colours in rows of eight, eight system colours,
// then window, button face, button text and black.
std::vector<qint32> SwatchValues()
{
    const int grid[40][3] = {
        {255, 255, 255}, {255, 192, 192}, {255, 224, 192}, {255, 255, 192}, {192, 255, 192}, {192, 255, 255}, {192, 192, 255}, {255, 192, 255},
        {224, 224, 224}, {255, 128, 128}, {255, 192, 128}, {255, 255, 128}, {128, 255, 128}, {128, 255, 255}, {128, 128, 255}, {255, 128, 255},
        {192, 192, 192}, {255, 0, 0},     {255, 128, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},   {0, 0, 255},     {255, 0, 255},
        {128, 128, 128}, {192, 0, 0},     {192, 64, 0},    {192, 192, 0},   {0, 192, 0},     {0, 192, 192},   {0, 0, 192},     {192, 0, 192},
        {64, 64, 64},    {128, 0, 0},     {128, 64, 0},    {128, 128, 0},   {0, 128, 0},     {0, 128, 128},   {0, 0, 128},     {128, 0, 128}};
    std::vector<qint32> v;
    for (const auto &c : grid) v.push_back(RgbValue(c[0], c[1], c[2]));
    // Each of these indexes has its own case in SystemColorRole, so none ends at the default role.
    for (int sys : {9, 22, 0, 15, 11, 23, 1, 24}) v.push_back(SystemColor(sys));
    v.push_back(COLOR_WINDOW_VALUE);
    v.push_back(COLOR_BTNFACE_VALUE);
    v.push_back(COLOR_BTNTEXT_VALUE);
    v.push_back(RgbValue(0, 0, 0));
    return v;
}

} // namespace ruzadi

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

namespace ruzadi {

void ApplyColor(QWidget *widget, ColorProperty property, qint32 value)
{
    if (!widget) return;
    // Starts from the widget's present palette, so a text colour set earlier survives a later
    // background call.
    QPalette p = widget->palette();
    // Resolved against the application's palette, not the widget's, which an earlier call may have
    // recoloured. The result is a fixed colour, so a later theme change shows only after another
    // call.
    const QColor c = ColorOf(value, QApplication::palette());
    if (property == ColorProperty::Text) {
        // Labels, item views and buttons draw their text with different roles, so all three are
        // set.
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, c);
    } else {
        for (auto role : {QPalette::Base, QPalette::Button}) p.setColor(role, c);
    }
    widget->setPalette(p);
    // An item view paints its rows on a separate viewport widget, which is given the same palette
    // directly.
    if (auto *view = qobject_cast<QAbstractItemView *>(widget)) view->viewport()->setPalette(p);
}

} // namespace ruzadi
