#include "xlib_shape.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <limits>

namespace kavrino::toolkit::x11 {

namespace {

short clampShort(int v) {
    return static_cast<short>(std::clamp(v, static_cast<int>(std::numeric_limits<short>::min()),
                                         static_cast<int>(std::numeric_limits<short>::max())));
}

unsigned short clampUnsigned(int v) {
    return static_cast<unsigned short>(std::clamp(v, 0, static_cast<int>(std::numeric_limits<unsigned short>::max())));
}

} // namespace

bool setBoundingShape(void* display, unsigned long window, const std::vector<ShapeRect>& rects) {
    auto* dpy = static_cast<Display*>(display);
    int eventBase = 0;
    int errorBase = 0;
    if (dpy == nullptr || window == 0 || !XShapeQueryExtension(dpy, &eventBase, &errorBase)) {
        return false;
    }
    std::vector<XRectangle> xrects;
    xrects.reserve(rects.size());
    for (const ShapeRect& r : rects) {
        xrects.push_back({clampShort(r.x), clampShort(r.y), clampUnsigned(r.width), clampUnsigned(r.height)});
    }
    XShapeCombineRectangles(dpy, window, ShapeBounding, 0, 0, xrects.data(), static_cast<int>(xrects.size()), ShapeSet,
                            Unsorted);
    XFlush(dpy);
    return true;
}

} // namespace kavrino::toolkit::x11
