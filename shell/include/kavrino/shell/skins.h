// The skins: each tool window's background picture and window region, and the Skin number that names them.
#pragma once

#include <kavrino/shell/skin_regions.h>
#include <kavrino/tools/Settings.h>

#include <QString>

#include <optional>

namespace kavrino::toolkit {
class Form;
}

namespace kavrino::shell {

enum class Skin { Tidewater, Lattice, Obsidian };

inline constexpr int ToolCount = 4;

// The resource path of tool window toolIndex's background in a skin, ":/skins/tidewater/0.png"...
QString skinPicturePath(Skin skin, int toolIndex);

// The skin a Skin number names; nothing for Random, which the start-up draws.
std::optional<Skin> skinOf(tools::SkinNumber number);

// The four tool windows by tool index (0 FormUtama, 1 FormMessage, 2 FormFiles, 3 FormEncryption). Asking for
// one that is not loaded yet loads it, hidden.
class ToolWindows {
public:
    virtual ~ToolWindows() = default;
    virtual toolkit::Form& toolWindow(int toolIndex) = 0;
};

// A new region of the skin's shape, built at scale 1 and offset 0 as every caller builds it.
RegionHandle MakeSkinRegion(Skin skin, SkinRegions& regions);

// Gives each tool window, in tool index order, the skin's background picture and a new region of the skin's
// shape as its window shape.
void ApplySkin(Skin skin, ToolWindows& windows, SkinRegions& regions);

} // namespace kavrino::shell
