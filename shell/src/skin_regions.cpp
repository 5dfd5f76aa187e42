/*
 * Builds window-shape regions for three skins from shapes given in design units. Each coordinate
 * is scaled, turned from design twips into screen pixels with the twips-per-pixel pair the source
 * supplies, offset and rounded half to even. build starts from the shape's rounded rectangle and
 * then folds in each polygon with that polygon's own combine mode, making every region call
 * through the RegionApi. Temporary regions are deleted before it returns, and the result is kept
 * in skinRegion_ and handed back.
 */
#include <kavrino/shell/skin_regions.h>

#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/screen.h>

#include <limits>
#include <vector>

namespace kavrino::shell {

TwipsPerPixel screenTwipsPerPixel() {
    // The device reports a value for each axis, and both are read.
    return {static_cast<float>(toolkit::deviceTwipsPerPixelX()), static_cast<float>(toolkit::deviceTwipsPerPixelY())};
}

// The design value is scaled, turned from design twips into device pixels, then offset. For
// example, value 100, scale 2 and offset 5, on a device with the design's own twips per pixel,
// gives 100 * 2 + 5 = 205. The result is rounded half to even within the int32 limits passed to
// roundHalfEven.
std::int32_t designToPixels(std::int16_t value, float scale, float twipsPerPixel, float offset) {
    const double pixels = static_cast<double>(value) * scale * toolkit::kDesignTwipsPerPixel / twipsPerPixel + offset;
    return static_cast<std::int32_t>(toolkit::roundHalfEven(pixels, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The twips source is called on each build, so a changed screen setting is picked up by the next
// region made.
SkinRegions::SkinRegions(RegionApi& api, TwipsSource twips) : api_(api), twips_(std::move(twips)) {}

RegionHandle SkinRegions::MakeTidewaterRegion(float horizontalScale, float verticalScale, std::int16_t horizontalOffset,
                                              std::int16_t verticalOffset) {
    return build(kTidewaterShape, horizontalScale, verticalScale, horizontalOffset, verticalOffset);
}

RegionHandle SkinRegions::MakeLatticeRegion(float horizontalScale, float verticalScale, std::int16_t horizontalOffset,
                                            std::int16_t verticalOffset) {
    return build(kLatticeShape, horizontalScale, verticalScale, horizontalOffset, verticalOffset);
}

RegionHandle SkinRegions::MakeObsidianRegion(float horizontalScale, float verticalScale, std::int16_t horizontalOffset,
                                             std::int16_t verticalOffset) {
    return build(kObsidianShape, horizontalScale, verticalScale, horizontalOffset, verticalOffset);
}

RegionHandle SkinRegions::build(const SkinShape& shape, float horizontalScale, float verticalScale,
                                std::int16_t horizontalOffset, std::int16_t verticalOffset) {
    // It is read once, so that every point of this region uses the same conversion.
    const TwipsPerPixel twips = twips_();
    const auto x = [&](std::int16_t v) { return designToPixels(v, horizontalScale, twips.x, horizontalOffset); };
    const auto y = [&](std::int16_t v) { return designToPixels(v, verticalScale, twips.y, verticalOffset); };

    skinRegion_ = api_.CreateRectRgn(0, 0, 0, 0);
    const RegionHandle scratch = api_.CreateRectRgn(0, 0, 0, 0);

    const ShapeRoundRect& body = shape.body;
    // Ellipse width and height are sizes, not positions, so they get the scale but no offset.
    const RegionHandle rounded = api_.CreateRoundRectRgn(x(body.x1), y(body.y1), x(body.x2), y(body.y2),
                                                         designToPixels(body.ellipseWidth, horizontalScale, twips.x, 0),
                                                         designToPixels(body.ellipseHeight, verticalScale, twips.y, 0));
    // Copy mode makes the body the whole starting outline, after which rounded is no longer
    // needed.
    api_.CombineRgn(skinRegion_, rounded, rounded, CombineMode::Copy);
    api_.DeleteObject(rounded);

    std::vector<RegionPoint> points;
    for (const ShapePolygon& polygon : shape.polygons) {
        // assign resizes and zeroes the buffer for this polygon's point count, and the storage is
        // kept from one polygon to the next.
        points.assign(static_cast<std::size_t>(polygon.points), RegionPoint{0, 0});
        for (std::int16_t i = 0; i < polygon.points; ++i) {
            RegionPoint& point = points[static_cast<std::size_t>(i)];
            point.x = x(polygon.x(i));
            point.y = y(polygon.y(i));
        }
        // ALTERNATE is the even-odd fill rule, so parts of a self-crossing polygon that are
        // covered twice are left out.
        const RegionHandle part = api_.CreatePolygonRgn(points.data(), polygon.points, ALTERNATE);
        // The current outline is first copied into scratch, so that the combine reads it from a
        // separate region rather than from its own destination.
        api_.CombineRgn(scratch, skinRegion_, skinRegion_, CombineMode::Copy);
        api_.CombineRgn(skinRegion_, scratch, part, polygon.mode);
        api_.DeleteObject(part);
    }

    api_.DeleteObject(scratch);
    // Each call replaces skinRegion_ with a new handle, and the caller gets that same handle.
    return skinRegion_;
}

} // namespace kavrino::shell
