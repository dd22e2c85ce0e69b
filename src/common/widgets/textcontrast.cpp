/*
 * Measures the contrast of two colours from their relative luminance, and replaces a wanted text
 * colour with black or white when it falls below kReadableContrast.
 */
#include "common/widgets/textcontrast.h"

#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor strongestTextColor(const QColor& back) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Grey 128 has a luminance of about 0.216, giving 5.3 against black and 3.9 against white, so
    // black is chosen; so it is on a tie.
    return contrastRatio(back, black) >= contrastRatio(back, white) ? black : white;
}

QColor readableTextColor(const QColor& back, const QColor& wanted) {
    // With an invalid colour nothing is measured.
    if (!back.isValid() || !wanted.isValid() || contrastRatio(back, wanted) >= kReadableContrast)
        return wanted;
    return strongestTextColor(back);
}

}  // namespace kelvora
