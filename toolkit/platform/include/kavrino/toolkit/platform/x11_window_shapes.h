// The real WindowShapes over X11.
#pragma once

#include <kavrino/toolkit/window_shapes.h>

namespace kavrino::toolkit {

// Through the SHAPE extension on the window's X11 window (created here when it does not exist yet); false on any
// other platform (offscreen) or without SHAPE.
class X11WindowShapes : public WindowShapes {
public:
    bool setDeviceShape(QWidget& window, const QRegion& devicePixels) override;
};

} // namespace kavrino::toolkit
