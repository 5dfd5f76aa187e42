/*
 * Sets a window's shape in device pixels through the X11 SHAPE wrapper. It answers false when the
 * application does not run on the xcb platform or has no X display. systemWindowShapes hands out
 * one shared X11WindowShapes. logicalCover gives the logical region that covers a region in device
 * pixels.
 */
#include <kavrino/toolkit/windowshape.h>

#include "shape_x11.h"

#include <QGuiApplication>
#include <QVector>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cmath>
#include <vector>

namespace kavrino::toolkit {

bool X11WindowShapes::setDeviceShape(QWidget& window, const QRegion& devicePixels) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) {
        return false;
    }
    // Making the native window applies Qt's own (logical) mask; the device shape must come after it.
    const WId id = window.winId();
    std::vector<x11::ShapeRect> rects;
    rects.reserve(static_cast<std::size_t>(devicePixels.rectCount()));
    // QRegion yields rects that do not overlap, and each is passed through unscaled.
    for (const QRect& r : devicePixels) {
        rects.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    return x11::setBoundingShape(x11->display(), static_cast<unsigned long>(id), rects);
}

WindowShapes& systemWindowShapes() {
    // This is a function-local static, built on first use and shared by every caller.
    static X11WindowShapes shapes;
    return shapes;
}

QRegion logicalCover(const QRegion& devicePixels, qreal devicePixelRatio) {
    // At ratio 1 the region is returned unchanged. Otherwise edges round outward, so at ratio 1.5
    // a device span from 0 to 4 covers logical 0 to 3.
    if (devicePixelRatio == 1.0) {
        return devicePixels;
    }
    QVector<QRect> cover;
    cover.reserve(devicePixels.rectCount());
    for (const QRect& r : devicePixels) {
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
