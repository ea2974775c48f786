#include <cmath>

#include "engine/render/Geometry.hpp"

namespace dulcora {

namespace {

// Luminance weights for linear RGB; the usual ones for saturation work on screen colours.
constexpr double kLumR = 0.3086, kLumG = 0.6094, kLumB = 0.0820;

ColorMatrix fromRows(const std::array<double, 9>& rgb, double offR, double offG, double offB) {
    ColorMatrix c;
    c.m = {rgb[0], rgb[1], rgb[2], 0, offR, rgb[3], rgb[4], rgb[5], 0, offG,
           rgb[6], rgb[7], rgb[8], 0, offB, 0,      0,      0,      1, 0};
    return c;
}

ColorMatrix brightnessMatrix(double v) {
    double off = std::clamp(v, -100.0, 100.0) * 2.55; // full range: -100 is black, 100 white
    return fromRows({1, 0, 0, 0, 1, 0, 0, 0, 1}, off, off, off);
}

// Scales every channel about mid grey. Lowering runs linearly to flat grey at -100; raising
// grows exponentially to ten times the spread at 100, which reads evenly to the eye.
ColorMatrix contrastMatrix(double v) {
    double c = std::clamp(v, -100.0, 100.0) / 100.0;
    double k = c < 0 ? 1.0 + c : std::pow(10.0, c);
    double off = 127.5 * (1.0 - k);
    return fromRows({k, 0, 0, 0, k, 0, 0, 0, k}, off, off, off);
}

// Blends each colour with its luminance grey; -100 is pure grey, 100 is four times as vivid.
ColorMatrix saturationMatrix(double v) {
    double s = std::clamp(v, -100.0, 100.0) / 100.0;
    double x = 1.0 + (s > 0 ? 3.0 * s : s);
    double r = kLumR * (1 - x), g = kLumG * (1 - x), b = kLumB * (1 - x);
    return fromRows({r + x, g, b, r, g + x, b, r, g, b + x}, 0, 0, 0);
}

// Rotation of the colour wheel about the grey axis, keeping luminance.
ColorMatrix hueMatrix(double degrees) {
    double a = std::clamp(degrees, -180.0, 180.0) * M_PI / 180.0;
    double cs = std::cos(a), sn = std::sin(a);
    return fromRows({0.213 + cs * 0.787 - sn * 0.213, 0.715 - cs * 0.715 - sn * 0.715, 0.072 - cs * 0.072 + sn * 0.928,
                     0.213 - cs * 0.213 + sn * 0.143, 0.715 + cs * 0.285 + sn * 0.140, 0.072 - cs * 0.072 - sn * 0.283,
                     0.213 - cs * 0.213 - sn * 0.787, 0.715 - cs * 0.715 + sn * 0.715, 0.072 + cs * 0.928 + sn * 0.072},
                    0, 0, 0);
}

} // namespace

ColorMatrix ColorMatrix::operator*(const ColorMatrix& o) const {
    // Both are 5x5 matrices with an implicit last row [0 0 0 0 1].
    ColorMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            double s = j == 4 ? m[i * 5 + 4] : 0.0;
            for (int k = 0; k < 4; ++k) s += m[i * 5 + k] * o.m[k * 5 + j];
            r.m[i * 5 + j] = s;
        }
    }
    return r;
}

ColorMatrix ColorMatrix::adjust(double brightness, double contrast, double saturation, double hue) {
    // Applied to a pixel in this order: brightness, contrast, saturation, hue.
    return hueMatrix(hue) * saturationMatrix(saturation) * contrastMatrix(contrast) * brightnessMatrix(brightness);
}

} // namespace dulcora
