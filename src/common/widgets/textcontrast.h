#pragma once

// Text kept readable on a background a window colours: the contrast of two colours as the
// accessibility guidelines measure it, and the colour a text is drawn in so that it stands out.

#include <QColor>

namespace kelvora {

// The contrast ratio of two colours: 1 for two alike, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// The contrast a text needs on its background to be read with ease.
inline constexpr double kReadableContrast = 4.5;

// Black or white, whichever stands out more from the background.
QColor strongestTextColor(const QColor& back);

// `wanted` where it reads on `back`; else the strongest text colour.
QColor readableTextColor(const QColor& back, const QColor& wanted);

}  // namespace kelvora
