/*
 * Turns a region in device pixels into the smallest region in logical pixels that covers it, for
 * screens whose pixel ratio is not 1.
 */
#include <kavrino/toolkit/window_shapes.h>

#include <QVector>

#include <cmath>

namespace kavrino::toolkit {

QRegion logicalCover(const QRegion& devicePixels, qreal devicePixelRatio) {
    if (devicePixelRatio == 1.0) {
        return devicePixels;
    }
    QVector<QRect> cover;
    cover.reserve(devicePixels.rectCount());
    for (const QRect& r : devicePixels) {
        // Edges round outward. At ratio 2, a device rect at x 3 with width 2 (3 to 5) covers
        // logical 1 to 3, so width 2.
        const int left = static_cast<int>(std::floor(r.x() / devicePixelRatio));
        const int top = static_cast<int>(std::floor(r.y() / devicePixelRatio));
        const int right = static_cast<int>(std::ceil((r.x() + r.width()) / devicePixelRatio));
        const int bottom = static_cast<int>(std::ceil((r.y() + r.height()) / devicePixelRatio));
        cover.append(QRect(left, top, right - left, bottom - top));
    }
    QRegion region;
    for (const QRect& r : cover) {
        region += r;
    }
    return region;
}

} // namespace kavrino::toolkit
