#pragma once
// Stored geometry is in twips; the screen works in pixels. 15 twips make one pixel.
#include <QRect>
#include <cmath>

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline double PixelsToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

struct TwipRect {
    double left = 0, top = 0, width = 0, height = 0;
    QRect ToPixels() const {
        return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    }
    bool operator==(const TwipRect&) const = default;
};
