// The skin region builders: a skin shape in design pixels becomes a region in the screen's device pixels.
#pragma once

#include <kavrino/shell/regions.h>
#include <kavrino/shell/skin_shapes.h>
#include <kavrino/toolkit/screen.h>

#include <cstdint>
#include <functional>

namespace kavrino::shell {

struct TwipsPerPixel {
    float x = static_cast<float>(toolkit::kDesignTwipsPerPixel);
    float y = static_cast<float>(toolkit::kDesignTwipsPerPixel);
};

// The primary screen's twips per device pixel across and down (7.5 on a 96 dpi screen scaled to 200 %), so that a
// region is cut at the screen's real density.
TwipsPerPixel screenTwipsPerPixel();

// A design coordinate in pixels of a screen with the given twips per pixel: v * scale * 15 / twips + offset,
// rounded half to even. Throws toolkit::OverflowError when the result leaves the 32-bit range.
std::int32_t designToPixels(std::int16_t value, float scale, float twipsPerPixel, float offset);

class SkinRegions {
public:
    using TwipsSource = std::function<TwipsPerPixel()>;

    // The twips per pixel are asked for at every build, so that each region fits the screen as it is then.
    explicit SkinRegions(RegionApi& api, TwipsSource twips = screenTwipsPerPixel);

    // Each builds a new region and returns its handle, which the caller hands on (SetWindowRgn).
    RegionHandle MakeTidewaterRegion(float horizontalScale, float verticalScale, std::int16_t horizontalOffset,
                                     std::int16_t verticalOffset);
    RegionHandle MakeLatticeRegion(float horizontalScale, float verticalScale, std::int16_t horizontalOffset,
                                   std::int16_t verticalOffset);
    RegionHandle MakeObsidianRegion(float horizontalScale, float verticalScale, std::int16_t horizontalOffset,
                                    std::int16_t verticalOffset);

    // The region last built (it belongs to whoever it was handed to).
    RegionHandle SkinRegion() const { return skinRegion_; }
    RegionApi& api() { return api_; }

private:
    RegionHandle build(const SkinShape& shape, float horizontalScale, float verticalScale,
                       std::int16_t horizontalOffset, std::int16_t verticalOffset);

    RegionApi& api_;
    TwipsSource twips_;
    RegionHandle skinRegion_ = 0;
};

} // namespace kavrino::shell
