// Window regions with handles, the calls the skin shapes are built with. RegionApi is the seam: QtRegions
// keeps the regions as QRegion and gives a window its region as its shape (QWidget::setMask, X11 SHAPE); a
// test double can record the calls. Regions are in the window's device pixels.
#pragma once

#include <kavrino/toolkit/windowshape.h>

#include <QRegion>

#include <cstdint>
#include <unordered_map>

class QWidget;

namespace kavrino::shell {

// A region handle; 0 is the null handle that a failed creation gives.
using RegionHandle = std::uint32_t;

// How CombineRgn joins its two sources.
enum class CombineMode : int {
    Or = 2,  // union
    Xor = 3, // the points in exactly one of the two
    Copy = 5 // a copy of the first source
};

// Polygon fill mode: even-odd.
inline constexpr int ALTERNATE = 1;

// CombineRgn's result: the kind of region made, or RegionError.
inline constexpr int RegionError = 0;
inline constexpr int NullRegion = 1;
inline constexpr int SimpleRegion = 2;
inline constexpr int ComplexRegion = 3;

struct RegionPoint {
    std::int32_t x;
    std::int32_t y;
};

class RegionApi {
public:
    virtual ~RegionApi() = default;
    // The rectangle from (x1, y1) up to but not including (x2, y2); (0, 0, 0, 0) is an empty region.
    virtual RegionHandle CreateRectRgn(int x1, int y1, int x2, int y2) = 0;
    // The same rectangle with corners rounded by an ellipse of the given width and height.
    virtual RegionHandle CreateRoundRectRgn(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) = 0;
    // The inside of the polygon closed from its last point back to its first; only ALTERNATE is known.
    virtual RegionHandle CreatePolygonRgn(const RegionPoint* points, int count, int fillMode) = 0;
    // Sets dest to src1 combined with src2; RegionError when a handle is unknown.
    virtual int CombineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2, CombineMode mode) = 0;
    virtual bool DeleteObject(RegionHandle region) = 0;
    // Makes the region, in the window's device pixels, the window's shape; the region then belongs to the window
    // and its handle is gone.
    // The null handle gives the window back its full rectangle. 0 when the handle is unknown.
    virtual int SetWindowRgn(QWidget* window, RegionHandle region, bool redraw) = 0;
};

class QtRegions : public RegionApi {
public:
    // shapes cuts a window in device pixels where its device pixel ratio is not 1.
    explicit QtRegions(toolkit::WindowShapes& shapes = toolkit::systemWindowShapes()) : shapes_(shapes) {}

    RegionHandle CreateRectRgn(int x1, int y1, int x2, int y2) override;
    RegionHandle CreateRoundRectRgn(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) override;
    RegionHandle CreatePolygonRgn(const RegionPoint* points, int count, int fillMode) override;
    int CombineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2, CombineMode mode) override;
    bool DeleteObject(RegionHandle region) override;
    int SetWindowRgn(QWidget* window, RegionHandle region, bool redraw) override;

    // The region behind a live handle; nullptr for an unknown one.
    const QRegion* region(RegionHandle handle) const;
    // How many regions are alive (created, neither deleted nor handed to a window).
    std::size_t liveCount() const { return regions_.size(); }

private:
    RegionHandle add(QRegion region);

    toolkit::WindowShapes& shapes_;
    std::unordered_map<RegionHandle, QRegion> regions_;
    RegionHandle next_ = 1;
};

} // namespace kavrino::shell
