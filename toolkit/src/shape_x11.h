// A window's bounding shape over X11 (the SHAPE extension), behind a plain C++ interface so that no Xlib header
// meets Qt's.
#pragma once

#include <vector>

namespace kavrino::toolkit::x11 {

struct ShapeRect {
    int x, y, width, height;
};

// Sets the window's bounding shape to the rectangles, in the window's device pixels, on the given Xlib display;
// false when the display lacks SHAPE.
bool setBoundingShape(void* display, unsigned long window, const std::vector<ShapeRect>& rects);

} // namespace kavrino::toolkit::x11
