#include <kavrino/toolkit/platform/x11_window_shapes.h>

#include "xlib_shape.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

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
    for (const QRect& r : devicePixels) {
        rects.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    return x11::setBoundingShape(x11->display(), static_cast<unsigned long>(id), rects);
}

} // namespace kavrino::toolkit
