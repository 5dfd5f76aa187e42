/*
 * Turns a chosen skin into what the tool windows show: a picture loaded from the skin's resource
 * folder and a window region built by SkinRegions. skinOf maps a settings number to a skin and
 * leaves Random for the caller to resolve.
 */
#include <kavrino/shell/skins.h>

#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/pictures.h>

#include <QPixmap>

namespace kavrino::shell {

// For example, Lattice with tool 2 gives ":/skins/lattice/2.png". A value outside the three cases
// keeps the tidewater folder.
QString skinPicturePath(Skin skin, int toolIndex) {
    const char* name = "tidewater";
    switch (skin) {
    case Skin::Tidewater:
        name = "tidewater";
        break;
    case Skin::Lattice:
        name = "lattice";
        break;
    case Skin::Obsidian:
        name = "obsidian";
        break;
    }
    return QStringLiteral(":/skins/%1/%2.png").arg(QLatin1String(name)).arg(toolIndex);
}

std::optional<Skin> skinOf(tools::SkinNumber number) {
    switch (number) {
    case tools::SkinNumber::Tidewater:
        return Skin::Tidewater;
    case tools::SkinNumber::Lattice:
        return Skin::Lattice;
    case tools::SkinNumber::Obsidian:
        return Skin::Obsidian;
    // Random names no single skin, so the caller has to draw one.
    case tools::SkinNumber::Random:
        break;
    }
    return std::nullopt;
}

// Unit scale and zero offset give the region at the design's own size. It returns 0 for a value
// outside the three cases.
RegionHandle MakeSkinRegion(Skin skin, SkinRegions& regions) {
    switch (skin) {
    case Skin::Tidewater:
        return regions.MakeTidewaterRegion(1, 1, 0, 0);
    case Skin::Lattice:
        return regions.MakeLatticeRegion(1, 1, 0, 0);
    case Skin::Obsidian:
        return regions.MakeObsidianRegion(1, 1, 0, 0);
    }
    return 0;
}

void ApplySkin(Skin skin, ToolWindows& windows, SkinRegions& regions) {
    for (int k = 0; k < ToolCount; ++k) {
        toolkit::Form& window = windows.toolWindow(k);
        window.setPicture(toolkit::pictureFor(skinPicturePath(skin, k), window));
        // A new region is built for each window, and true asks for a redraw.
        regions.api().SetWindowRgn(&window, MakeSkinRegion(skin, regions), true);
    }
}

} // namespace kavrino::shell
