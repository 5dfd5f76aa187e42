// Window shapes cut in device pixels. Qt takes a window's mask in its logical pixels and scales it to the screen,
// so on a screen of a device pixel ratio above 1 a slanted edge would step by several device pixels; a shape
// given to the window system in device pixels steps by one.
#pragma once

#include <QRegion>

class QWidget;

namespace kavrino::toolkit {

class WindowShapes {
public:
    virtual ~WindowShapes() = default;
    // Gives the top-level window the region, in its device pixels, as its shape; false where the window system
    // cannot take it.
    virtual bool setDeviceShape(QWidget& window, const QRegion& devicePixels) = 0;
};

// Through the SHAPE extension on the window's X11 window (created here when it does not exist yet); false on any
// other platform (offscreen) or without SHAPE.
class X11WindowShapes : public WindowShapes {
public:
    bool setDeviceShape(QWidget& window, const QRegion& devicePixels) override;
};

// The one the program uses.
WindowShapes& systemWindowShapes();

// The logical pixels that together cover every device pixel of the region at the given ratio.
QRegion logicalCover(const QRegion& devicePixels, qreal devicePixelRatio);

} // namespace kavrino::toolkit
