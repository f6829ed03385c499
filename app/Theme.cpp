// Colour contrast, readable ink and the dark desktop's palette.
#include "Theme.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB transfer curve for a channel from 0 to 1, because luminance weights hold only
// for linear light: 0.5 becomes about 0.21.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Taking the larger over the smaller makes the argument order irrelevant, and 0.05 keeps the
    // divisor above zero: white and black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) {
    return RelativeLuminance(palette.color(QPalette::Window)) <
           RelativeLuminance(palette.color(QPalette::WindowText));
}

QColor InkOn(const QColor& background) {
    const QColor black(Qt::black), white(Qt::white);
    // A tie goes to black; the two inks break even at a background luminance of about 0.18.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor Blend(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) {
        // Rounds the signed difference, so mixing works downwards too: from 200 to 0 by 0.25 gives
        // 200 - 50 = 150.
        return a + static_cast<int>(std::lround((b - a) * share));
    };
    const QColor a = from.toRgb(), b = to.toRgb();
    // Alpha is not carried over: the result is opaque.
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QColor WithContrast(const QColor& colour, const QColor& background, double ratio) {
    if (ContrastRatio(colour, background) >= ratio) return colour;
    const QColor ink = InkOn(background);
    // The contrast grows with the share of ink: the least share that reaches the ratio.
    double low = 0, high = 1;
    // Twenty halvings narrow the share to about a millionth, far finer than one step of an 8-bit
    // channel.
    for (int step = 0; step < 20; ++step) {
        const double share = (low + high) / 2;
        (ContrastRatio(Blend(colour, ink, share), background) >= ratio ? high : low) = share;
    }
    // high is either a share that passed the test or still 1, which yields the pure ink when the
    // ratio is out of reach.
    return Blend(colour, ink, high);
}

QPalette DarkDesktopPalette() {
    const struct {
        QPalette::ColorRole role;
        QRgb colour;
    } roles[] = {{QPalette::WindowText, 0xf0f0f0},    {QPalette::Button, 0x323232},
                 {QPalette::Light, 0x4b4b4b},         {QPalette::Midlight, 0x2a2a2a},
                 {QPalette::Dark, 0x212121},          {QPalette::Mid, 0x262626},
                 {QPalette::Text, 0xf0f0f0},          {QPalette::BrightText, 0x4b4b4b},
                 {QPalette::ButtonText, 0xf0f0f0},    {QPalette::Base, 0x242424},
                 {QPalette::Window, 0x323232},        {QPalette::Shadow, 0x191919},
                 {QPalette::Highlight, 0x308cc6},     {QPalette::HighlightedText, 0xf0f0f0},
                 {QPalette::Link, 0x308cc6},          {QPalette::LinkVisited, 0xff00ff},
                 {QPalette::AlternateBase, 0x2b2b2b}, {QPalette::ToolTipBase, 0xffffdc},
                 {QPalette::ToolTipText, 0x000000},   {QPalette::PlaceholderText, 0xf0f0f0}};
    QPalette palette;
    // With no colour group given, setColor covers active, inactive and disabled alike.
    for (const auto& [role, colour] : roles) palette.setColor(role, QColor(colour));
    return palette;
}
