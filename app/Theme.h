// Colours that must read in any desktop theme: the contrast of two colours as WCAG 2 measures
// it, the ink that reads on a background, and the palette of a dark desktop, so that the
// pictures and tests of the dark theme need no desktop.
#pragma once

#include <QColor>
#include <QPalette>

// The least contrast of a text with its background: WCAG 2's level AA for body text.
constexpr double ReadableContrast = 4.5;
// The least contrast of a line or a mark that is not text.
constexpr double GraphicContrast = 3.0;

double RelativeLuminance(const QColor& colour);
// From 1 (the same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// A palette whose windows are darker than their text: a dark desktop theme.
bool IsDarkPalette(const QPalette& palette);
// Black or white, whichever reads better on background: at least 4.58:1 on any colour.
QColor InkOn(const QColor& background);
// colour itself when it reaches ratio against background; otherwise colour moved towards
// InkOn(background) just far enough that it does, keeping its hue as far as it can.
QColor WithContrast(const QColor& colour, const QColor& background, double ratio);
// from towards to by share (0: from, 1: to).
QColor Blend(const QColor& from, const QColor& to, double share);
// The palette that Qt 6.4's GTK platform theme gives under GTK_THEME=Adwaita:dark.
QPalette DarkDesktopPalette();
