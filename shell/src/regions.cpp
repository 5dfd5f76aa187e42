#include <kavrino/shell/regions.h>

#include <QPolygon>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kavrino::shell {

namespace {

int kindOf(const QRegion& region) {
    if (region.isEmpty()) {
        return NullRegion;
    }
    return region.rectCount() == 1 ? SimpleRegion : ComplexRegion;
}

// One span per pixel row: a pixel is inside when its centre is inside the rounded rectangle, whose right and
// bottom edges lie at x2 and y2 (excluded). Rows with equal spans share one rectangle.
QRegion roundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    if (x1 == x2 || y1 == y2) {
        return {};
    }
    const double a = std::clamp(std::abs(ellipseWidth), 0, x2 - x1) / 2.0;
    const double b = std::clamp(std::abs(ellipseHeight), 0, y2 - y1) / 2.0;
    QVector<QRect> rows;
    for (int y = y1; y < y2; ++y) {
        const double centre = y + 0.5;
        double dy = 0;
        if (centre < y1 + b) {
            dy = y1 + b - centre;
        } else if (centre > y2 - b) {
            dy = centre - (y2 - b);
        }
        double inset = 0;
        if (dy > 0 && b > 0) {
            const double t = dy / b;
            inset = a - a * std::sqrt(std::max(0.0, 1.0 - t * t));
        }
        const int left = static_cast<int>(std::ceil(x1 + inset - 0.5));
        const int right = static_cast<int>(std::floor(x2 - inset + 0.5)); // excluded
        if (right <= left) {
            continue;
        }
        if (!rows.isEmpty() && rows.back().left() == left && rows.back().right() == right - 1 &&
            rows.back().bottom() == y - 1) {
            rows.back().setBottom(y);
        } else {
            rows.append(QRect(QPoint(left, y), QPoint(right - 1, y)));
        }
    }
    QRegion region;
    region.setRects(rows.constData(), static_cast<int>(rows.size()));
    return region;
}

} // namespace

RegionHandle QtRegions::add(QRegion region) {
    const RegionHandle handle = next_++;
    regions_.emplace(handle, std::move(region));
    return handle;
}

const QRegion* QtRegions::region(RegionHandle handle) const {
    const auto found = regions_.find(handle);
    return found == regions_.end() ? nullptr : &found->second;
}

RegionHandle QtRegions::CreateRectRgn(int x1, int y1, int x2, int y2) {
    const QRect rect = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                           .adjusted(0, 0, -1, -1);
    return add(rect.isValid() ? QRegion(rect) : QRegion());
}

RegionHandle QtRegions::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) {
    return add(roundRect(x1, y1, x2, y2, ellipseWidth, ellipseHeight));
}

RegionHandle QtRegions::CreatePolygonRgn(const RegionPoint* points, int count, int fillMode) {
    if (points == nullptr || count < 2 || fillMode != ALTERNATE) {
        return 0;
    }
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i) {
        polygon.setPoint(i, points[i].x, points[i].y);
    }
    return add(QRegion(polygon, Qt::OddEvenFill));
}

int QtRegions::CombineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2, CombineMode mode) {
    const auto target = regions_.find(dest);
    const QRegion* first = region(src1);
    if (target == regions_.end() || first == nullptr) {
        return RegionError;
    }
    if (mode == CombineMode::Copy) {
        target->second = *first;
        return kindOf(target->second);
    }
    const QRegion* second = region(src2);
    if (second == nullptr) {
        return RegionError;
    }
    switch (mode) {
    case CombineMode::Or:
        target->second = first->united(*second);
        break;
    case CombineMode::Xor:
        target->second = first->xored(*second);
        break;
    default:
        return RegionError;
    }
    return kindOf(target->second);
}

bool QtRegions::DeleteObject(RegionHandle region) {
    return regions_.erase(region) == 1;
}

int QtRegions::SetWindowRgn(QWidget* window, RegionHandle region, bool redraw) {
    if (window == nullptr) {
        return 0;
    }
    if (region == 0) {
        window->clearMask();
    } else {
        const auto found = regions_.find(region);
        if (found == regions_.end()) {
            return 0;
        }
        const qreal ratio = window->devicePixelRatioF();
        if (ratio == 1.0) {
            window->setMask(found->second);
        } else {
            // Qt scales a mask from logical pixels, so it gets the logical pixels that cover the region (for its
            // own painting and hit tests, and where there is no window system to cut finer); the window system
            // gets the region itself. Its result is not needed: where it cannot take the region, the cover stays
            // the outline, less than a logical pixel wider.
            window->setMask(toolkit::logicalCover(found->second, ratio));
            shapes_.setDeviceShape(*window, found->second);
        }
        regions_.erase(found);
    }
    if (redraw) {
        window->update();
    }
    return 1;
}

} // namespace kavrino::shell
