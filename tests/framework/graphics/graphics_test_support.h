// Helpers shared by the graphics tests: pixel comparison and small pictures.
#pragma once

#include "framework/graphics/geometry.h"

#include <QColor>
#include <QImage>

namespace lum::test {

// Pixels whose colour differs from the other image's by more than tolerance
// in any channel.
inline int DifferentPixels(const QImage& a, const QImage& b, int tolerance = 0)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            if (d > tolerance)
                ++count;
        }
    }
    return count;
}

// Pixels in r that are not white.
inline int InkInside(const QImage& image, const TRect& r)
{
    int count = 0;
    for (int y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++count;
    return count;
}

// A picture of four coloured quadrants, with colours any depth can hold.
inline QImage Quadrants(int w = 8, int h = 6)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? (y < h / 2 ? qRgb(0, 0, 0) : qRgb(255, 0, 0))
                                           : (y < h / 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    return image;
}

}  // namespace lum::test
