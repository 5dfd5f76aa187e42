#include <kavrino/shell/skins.h>

#include <kavrino/toolkit/form.h>

#include <QPixmap>

namespace kavrino::shell {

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

std::optional<Skin> skinFromNumber(const QString& number) {
    if (number == QLatin1String("0")) {
        return Skin::Tidewater;
    }
    if (number == QLatin1String("1")) {
        return Skin::Lattice;
    }
    if (number == QLatin1String("2")) {
        return Skin::Obsidian;
    }
    return std::nullopt;
}

void ApplySkin(Skin skin, ToolWindows& windows, SkinRegions& regions) {
    for (int k = 0; k < ToolCount; ++k) {
        toolkit::Form& window = windows.toolWindow(k);
        window.setPicture(QPixmap(skinPicturePath(skin, k)));
        RegionHandle region = 0;
        switch (skin) {
        case Skin::Tidewater:
            region = regions.MakeTidewaterRegion(1, 1, 0, 0);
            break;
        case Skin::Lattice:
            region = regions.MakeLatticeRegion(1, 1, 0, 0);
            break;
        case Skin::Obsidian:
            region = regions.MakeObsidianRegion(1, 1, 0, 0);
            break;
        }
        regions.api().SetWindowRgn(&window, region, true);
    }
}

} // namespace kavrino::shell
