// Draws the program's pictures: the twelve skin backgrounds (one per tool window in each skin), the eight tab
// images and the six title-bar button images, each once at its own size (NAME.png) and once drawn anew at twice
// the size for screens of a device pixel ratio above 1 (NAME@2x.png). Run it with the assets folder as its
// argument to remake them:
//   kavrino_asset_generator assets
// With --preview FILE it also writes a picture of every skin as a shaped window, for a quick look.
#include <kavrino/shell/regions.h>
#include <kavrino/shell/skin_regions.h>
#include <kavrino/shell/skins.h>
#include <kavrino/toolkit/screen.h>

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using kavrino::shell::QtRegions;
using kavrino::shell::SkinRegions;
using kavrino::shell::TwipsPerPixel;

// Width and height in design pixels of every skin background; the skin regions, the body
// rectangles and the preview layout are all laid out in this space.
constexpr int Width = 650;
constexpr int Height = 453;

// Indexed by tool number 0 to 3; index 0 is also used by tab() as the longest name that every tab
// font size must fit.
const char* const kToolNames[4] = {"Password Generator", "Crypto Message", "Crypto File", "Encryption"};
// Indexed by skin number 0 to 2 and used as the folder name under skins/; the order must match the
// skin array in skinRegion() and the tidewater/lattice/obsidian choice in main().
const char* const kSkinNames[3] = {"tidewater", "lattice", "obsidian"};

// The pictures' scales: 1 and 2 device pixels per design pixel.
constexpr int kScales[] = {1, 2};

// A picture of width x height design pixels at the given scale; it is painted in design pixels.
QImage canvas(int width, int height, int scale) {
    // The pixel buffer holds scale times as many device pixels in each direction, so a 650 x 453
    // picture at scale 2 is 1300 x 906.
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    // With the device pixel ratio set, a QPainter on this image takes design-pixel coordinates, so
    // every drawing routine below uses the same numbers at both scales.
    image.setDevicePixelRatio(scale);
    return image;
}

// The generator cuts no window: it only reads the regions.
struct NoWindowShapes : kavrino::toolkit::WindowShapes {
    // Returning false reports that no window shape was set; only the region computation is wanted
    // here.
    bool setDeviceShape(QWidget&, const QRegion&) override { return false; }
};

// The skin's region in device pixels at the given scale, as the program cuts the window at that scale.
QRegion skinRegion(int skin, int scale = 1) {
    NoWindowShapes shapes;
    QtRegions api(shapes);
    // Dividing the design twips per pixel by the scale gives each device pixel 1/scale of a design
    // pixel's twips, so at scale 2 the same skin comes out twice as wide and high in pixels.
    const auto twips = static_cast<float>(kavrino::toolkit::kDesignTwipsPerPixel / scale);
    SkinRegions regions(api, [twips] { return TwipsPerPixel{twips, twips}; });
    // Same order as kSkinNames, so skin index 1 yields the Lattice region.
    const kavrino::shell::Skin skins[] = {kavrino::shell::Skin::Tidewater, kavrino::shell::Skin::Lattice,
                                          kavrino::shell::Skin::Obsidian};
    return *api.region(kavrino::shell::MakeSkinRegion(skins[skin], regions));
}

// The skin's outline at the given scale, in design pixels.
QPainterPath outlinePath(int skin, int scale) {
    QPainterPath path;
    // A QRegion is a set of rectangles; adding it to a path gives one subpath per rectangle.
    path.addRegion(skinRegion(skin, scale));
    // simplified() merges the touching rectangles into one outline, so that a stroke along it
    // follows the window edge and not every rectangle seam.
    path = path.simplified();
    if (scale != 1) {
        // The region is in device pixels while the painter works in design pixels; scaling by
        // 1/scale brings, for example, a 1300-wide scale-2 region back to 650.
        path = QTransform::fromScale(1.0 / scale, 1.0 / scale).map(path);
    }
    return path;
}

QFont font(const QString& family, double pixels, int weight = QFont::Normal, double spacing = 0) {
    QFont f(family);
    // Pixel sizes are whole numbers, so a requested 12.5 is rounded to 13; the same call at both
    // scales gives the same design-pixel size because the painter scales it.
    f.setPixelSize(static_cast<int>(std::lround(pixels)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    // Letter spacing is absolute, in design pixels added after each character; 0 leaves the font's
    // own spacing.
    f.setHintingPreference(QFont::PreferFullHinting);
    if (spacing != 0) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    return f;
}

// ---- tool icons, drawn in a 100 x 100 box

QPainterPath toolIcon(int tool) {
    QPainterPath p;
    // Odd-even filling makes the inner circle added next a hole in the key's ring.
    p.setFillRule(Qt::OddEvenFill);
    switch (tool) {
    case 0: { // a key
        p.addEllipse(QPointF(28, 50), 22, 22);
        p.addEllipse(QPointF(28, 50), 9, 9);
        QPainterPath shaft;
        shaft.addRect(48, 45, 48, 10);
        shaft.addRect(74, 55, 8, 14);
        shaft.addRect(86, 55, 8, 10);
        p = p.united(shaft);
        QPainterPath hole;
        hole.addEllipse(QPointF(28, 50), 9, 9);
        // The hole is cut again after the union so that it stays open whatever fill rule the union
        // result carries.
        p = p.subtracted(hole);
        break;
    }
    case 1: { // an envelope
        QPainterPath body;
        body.addRoundedRect(6, 22, 88, 58, 6, 6);
        QPainterPath inner;
        inner.addRoundedRect(12, 28, 76, 46, 3, 3);
        // The outer and inner rounded rectangles leave a frame 6 units wide on each side.
        p = body.subtracted(inner);
        QPainterPath flap;
        flap.moveTo(10, 28);
        flap.lineTo(50, 58);
        flap.lineTo(90, 28);
        flap.lineTo(90, 36);
        flap.lineTo(50, 66);
        flap.lineTo(10, 36);
        // A V-shaped band 8 units thick from the top corners down to the middle, drawn as the
        // envelope's flap.
        flap.closeSubpath();
        p = p.united(flap);
        break;
    }
    case 2: { // a document with a folded corner and lines
        QPainterPath page;
        page.moveTo(20, 6);
        page.lineTo(64, 6);
        page.lineTo(82, 24);
        page.lineTo(82, 94);
        page.lineTo(20, 94);
        page.closeSubpath();
        QPainterPath inner;
        inner.moveTo(26, 12);
        inner.lineTo(60, 12);
        inner.lineTo(76, 28);
        inner.lineTo(76, 88);
        inner.lineTo(26, 88);
        inner.closeSubpath();
        // The page minus a smaller page inset by 6 leaves the outline; both share the cut
        // top-right corner.
        p = page.subtracted(inner);
        QPainterPath fold;
        fold.moveTo(60, 8);
        fold.lineTo(66, 8);
        fold.lineTo(66, 22);
        fold.lineTo(80, 22);
        fold.lineTo(80, 28);
        fold.lineTo(60, 28);
        fold.closeSubpath();
        p = p.united(fold);
        for (int i = 0; i < 4; ++i) {
            QPainterPath line;
            line.addRoundedRect(34, 40 + 11 * i, i == 3 ? 22 : 34, 5, 2, 2);
            p = p.united(line);
        }
        break;
    }
    default: { // a hash sign
        QPainterPath hash;
        const auto bar = [&hash](QPointF a, QPointF b, double w) {
            QPainterPath stroke;
            stroke.moveTo(a);
            stroke.lineTo(b);
            QPainterPathStroker stroker;
            stroker.setWidth(w);
            stroker.setCapStyle(Qt::RoundCap);
            // Each bar is turned into a filled outline of width w with round ends and merged, so
            // the four crossing bars become one shape with no overlaps drawn twice.
            hash = hash.united(stroker.createStroke(stroke));
        };
        bar({40, 8}, {30, 92}, 11);
        bar({70, 8}, {60, 92}, 11);
        bar({12, 35}, {90, 35}, 11);
        bar({10, 65}, {88, 65}, 11);
        p = hash;
        break;
    }
    }
    return p;
}

void drawIcon(QPainter& painter, int tool, const QRectF& box, const QBrush& brush) {
    painter.save();
    painter.translate(box.topLeft());
    // The icon paths are built in a 100 x 100 box; a 92 x 92 box scales them by 0.92 in both
    // directions.
    painter.scale(box.width() / 100.0, box.height() / 100.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(toolIcon(tool));
    // save() and restore() keep the translation, scale, pen and brush from leaking into the
    // caller's painter.
    painter.restore();
}

// ---- the common layout of a tool window's body

struct Palette {
    QColor headerTop, headerBottom; // header band behind the title and buttons
    QColor panel;                   // content panel under the tool's controls
    QColor panelEdge;
    QColor rail;        // the line under the tabs
    QColor accent;      // outline glow and small details
    QColor banner;      // the banner strip
    QColor titleAccent; // the tool name in the header
};

// Spans x 165 to 650 and y 68 to 411, so its right edge meets the picture's right edge; only the
// Tidewater body uses it.
const QRectF kBody(165, 68, 485, 343);

void drawBodyLayout(QPainter& p, const Palette& pal, int tool) {
    // Header band.
    QPainterPath header;
    // The band starts at y 60 while its gradient starts at 68; the strip above 68 takes headerTop,
    // as a linear gradient pads its end colours.
    header.addRect(QRectF(150, 60, 500, 35));
    QLinearGradient headerFill(0, 68, 0, 95);
    headerFill.setColorAt(0, pal.headerTop);
    headerFill.setColorAt(1, pal.headerBottom);
    p.fillPath(header, headerFill);
    // A one-pixel faint white line along the band's bottom row at y 94.
    p.fillRect(QRectF(150, 94, 500, 1), QColor(255, 255, 255, 40));

    // Product name and the tool's name.
    p.setPen(QColor(255, 255, 255, 235));
    p.setFont(font(QStringLiteral("DejaVu Sans"), 15, QFont::Bold, 2.5));
    const QString product = QStringLiteral("KAVRINO");
    p.drawText(QPointF(238, 87), product);
    // The product name's measured width places the tool name 10 pixels after it, whatever width
    // the installed font gives the name.
    const double productWidth = QFontMetricsF(p.font()).horizontalAdvance(product);
    p.setPen(pal.titleAccent);
    p.setFont(font(QStringLiteral("DejaVu Sans"), 11, QFont::Normal, 0.6));
    p.drawText(QPointF(238 + productWidth + 10, 86.5), QString::fromUtf8(kToolNames[tool]).toUpper());

    // Rail under the tabs.
    p.fillRect(QRectF(226, 123, 420, 2), pal.rail);

    // Content panel with a soft edge.
    QPainterPath panel;
    // The half-pixel offsets put the 1-pixel edge pen on whole pixel rows and columns, so it is
    // drawn sharp.
    panel.addRoundedRect(QRectF(226.5, 127.5, 419, 255), 7, 7);
    p.fillPath(panel, pal.panel);
    p.setPen(QPen(pal.panelEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);

    // Tool icon, faint, in the panel's lower right.
    drawIcon(p, tool, QRectF(540, 282, 92, 92), QColor(255, 255, 255, 16));

    // Banner strip.
    QPainterPath banner;
    banner.addRoundedRect(QRectF(192, 386, 454, 22), 5, 5);
    p.fillPath(banner, pal.banner);
}

void strokeOutline(QPainter& p, const QPainterPath& outline, const QColor& color, double width) {
    p.save();
    // Clipping to the outline keeps only the inner half of the pen, so a width of 3 shows as a
    // band 1.5 pixels wide just inside the window edge.
    p.setClipPath(outline);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();
}

// ---- Tidewater: the deep sea, waves, bubbles

void drawWaves(QPainter& p, double top, double bottom, int count, QColor color, double amplitude, double phase) {
    for (int i = 0; i < count; ++i) {
        // Wave crests are evenly spaced from top towards bottom; with 150, 440 and 9 the spacing
        // is 290/9, about 32.2 pixels.
        const double y0 = top + (bottom - top) * i / count;
        QPainterPath wave;
        wave.moveTo(0, y0);
        // The crest is sampled every 4 pixels; two sines of different period and phase per wave
        // keep neighbouring waves from lining up.
        for (int x = 0; x <= Width; x += 4) {
            const double y =
                y0 + amplitude * std::sin(x / 38.0 + phase + i * 0.9) + amplitude * 0.5 * std::sin(x / 17.0 + i * 1.7);
            wave.lineTo(x, y);
        }
        wave.lineTo(Width, y0 + 60);
        // The wave shape closes 60 pixels below its base line, so each wave is a band whose fill
        // fades out before the next crests.
        wave.lineTo(0, y0 + 60);
        wave.closeSubpath();
        QColor c = color;
        // Lower waves are more opaque: alpha runs from 0.6 of the given alpha for the first wave
        // up towards the full alpha for the last.
        c.setAlphaF(color.alphaF() * (0.6 + 0.4 * i / count));
        QLinearGradient fill(0, y0 - amplitude, 0, y0 + 60);
        fill.setColorAt(0, c);
        fill.setColorAt(1, Qt::transparent);
        p.fillPath(wave, fill);
    }
}

constexpr QRect kArea(0, 0, Width, Height);

QImage tidewater(int tool, int scale) {
    const QPainterPath outline = outlinePath(0, scale);
    QImage image = canvas(Width, Height, scale);
    // The fill colour is what remains outside the outline, since everything after is clipped to
    // it; the saved RGB32 file keeps that colour there.
    image.fill(QColor(6, 28, 48));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(outline);

    QLinearGradient sea(0, 0, 0, Height);
    sea.setColorAt(0, QColor(18, 112, 128));
    sea.setColorAt(0.35, QColor(10, 62, 96));
    sea.setColorAt(1, QColor(4, 22, 46));
    p.fillRect(kArea, sea);

    // Light falling from above onto the figure.
    QRadialGradient light(QPointF(130, 20), 260);
    light.setColorAt(0, QColor(120, 230, 220, 110));
    light.setColorAt(1, QColor(120, 230, 220, 0));
    p.fillRect(kArea, light);

    // The phase depends on the tool, so the four Tidewater windows show different waves.
    drawWaves(p, 150, 440, 9, QColor(70, 190, 200, 46), 6, 0.4 * tool);

    // Bubbles rising along the figure.
    QRandomGenerator bubbles(7 + static_cast<quint32>(tool));
    for (int i = 0; i < 38; ++i) {
        // Bubbles lie at x 10 to 209 and y 10 to 449, on the figure left of the body, with radii
        // 1.5 to 6.5.
        const double x = 10 + bubbles.bounded(200);
        const double y = 10 + bubbles.bounded(440);
        const double r = 1.5 + bubbles.bounded(5.0);
        p.setPen(QPen(QColor(190, 250, 245, 90), 1));
        p.setBrush(QColor(190, 250, 245, 24));
        p.drawEllipse(QPointF(x, y), r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        // A small highlight is set up and left of each bubble's centre at a quarter of its radius.
        p.drawEllipse(QPointF(x - r * 0.35, y - r * 0.35), r * 0.25, r * 0.25);
    }

    // The body: deeper water behind the tool's controls.
    QPainterPath body;
    body.addRoundedRect(kBody, 14, 12);
    QLinearGradient deep(0, 68, 0, 411);
    deep.setColorAt(0, QColor(8, 58, 88, 235));
    deep.setColorAt(1, QColor(3, 24, 48, 245));
    // Fade in from the figure so that the water runs on into the body.
    QImage bodyLayer = canvas(Width, Height, scale);
    // The body is painted on its own transparent layer so that the fade below thins the body alone
    // and not the sea already drawn.
    bodyLayer.fill(Qt::transparent);
    {
        QPainter layer(&bodyLayer);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.fillPath(body, deep);
        // Destination-in keeps the layer's pixels scaled by the fade's alpha: about 24 percent
        // opaque at x 165, rising to fully opaque from x 232 on.
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(165, 0, 232, 0);
        fade.setColorAt(0, QColor(0, 0, 0, 60));
        fade.setColorAt(1, QColor(0, 0, 0, 255));
        layer.fillRect(kArea, fade);
    }
    p.drawImage(0, 0, bodyLayer);
    p.save();
    // Intersecting with the outline keeps these waves inside both the body and the window shape.
    p.setClipPath(body.intersected(outline));
    drawWaves(p, 300, 420, 5, QColor(60, 170, 190, 30), 5, 1.3 + tool);
    p.restore();

    drawBodyLayout(p,
                   {QColor(20, 120, 134), QColor(9, 70, 98), QColor(2, 20, 40, 170), QColor(110, 220, 215, 70),
                    QColor(95, 224, 216, 200), QColor(95, 224, 216), QColor(2, 18, 36, 150), QColor(170, 245, 238)},
                   tool);

    // The tool's icon on the figure, like a watermark in the water.
    drawIcon(p, tool, QRectF(36, 190, 62, 62), QColor(200, 255, 250, 40));

    // The outline is stroked last so that nothing drawn afterwards covers the window edge.
    strokeOutline(p, outline, QColor(140, 240, 232, 210), 3);
    return image;
}

// ---- Lattice: graphite with a lattice and amber accents

QImage lattice(int tool, int scale) {
    const QPainterPath outline = outlinePath(1, scale);
    QImage image = canvas(Width, Height, scale);
    image.fill(QColor(28, 30, 34));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(outline);

    QLinearGradient graphite(0, 0, Width, Height);
    graphite.setColorAt(0, QColor(58, 62, 70));
    graphite.setColorAt(0.5, QColor(36, 39, 45));
    graphite.setColorAt(1, QColor(22, 24, 28));
    p.fillRect(kArea, graphite);

    // The lattice: two sets of diagonal bars with amber rivets where they cross.
    const double step = 22;
    p.setPen(QPen(QColor(150, 156, 170, 130), 2.5));
    // Starting at -Height and running to Width + Height makes the diagonals, each Height wide,
    // cover the whole picture from edge to edge.
    for (double c = -Height; c < Width + Height; c += step) {
        p.drawLine(QPointF(c, 0), QPointF(c + Height, Height));
        p.drawLine(QPointF(c, Height), QPointF(c + Height, 0));
    }
    p.setPen(QPen(QColor(10, 10, 12, 120), 1));
    for (double c = -Height; c < Width + Height; c += step) {
        p.drawLine(QPointF(c + 1.5, 0), QPointF(c + Height + 1.5, Height));
    }
    // Rivets where two bars cross: x = c1 + y on one set, x = c2 + Height - y on the other.
    p.setPen(Qt::NoPen);
    for (double c1 = -Height; c1 < Width + Height; c1 += step) {
        for (double c2 = -Height; c2 < Width + Height; c2 += step) {
            // Solving c1 + y = c2 + Height - y gives the crossing; for example c1 = -13 and c2 =
            // -233 give y = 116.5 and x = 103.5.
            const double y = (c2 + Height - c1) / 2;
            const double x = c1 + y;
            // Crossings outside the picture or right of x 250 are skipped, so rivets sit only on
            // the figure and not under the body.
            if (y < 0 || y > Height || x < 0 || x > 250) {
                continue;
            }
            // The gradient centre is set 0.7 up and left of the rivet's centre so each rivet looks
            // lit from the top left.
            QRadialGradient rivet(QPointF(x - 0.7, y - 0.7), 3.4);
            rivet.setColorAt(0, QColor(255, 222, 150));
            rivet.setColorAt(0.6, QColor(232, 150, 40));
            rivet.setColorAt(1, QColor(120, 70, 10));
            p.setBrush(rivet);
            p.drawEllipse(QPointF(x, y), 2.6, 2.6);
        }
    }
    // A warm glow at the figure's heart.
    QRadialGradient glow(QPointF(70, 240), 170);
    glow.setColorAt(0, QColor(255, 170, 60, 60));
    glow.setColorAt(1, QColor(255, 170, 60, 0));
    p.fillRect(kArea, glow);

    // The body: brushed graphite.
    QPainterPath body;
    body.addRoundedRect(QRectF(145, 68, 504, 345), 13, 14);
    QLinearGradient plate(0, 68, 0, 413);
    plate.setColorAt(0, QColor(54, 58, 66));
    plate.setColorAt(1, QColor(26, 28, 32));
    p.fillPath(body, plate);
    p.save();
    p.setClipPath(body);
    // Seeded per tool so each Lattice picture is the same on every run and at both scales.
    QRandomGenerator brush(11 + static_cast<quint32>(tool));
    // One faint white line per design-pixel row across the body, with a random alpha of 0 to 6,
    // drawn on the half-pixel to fill exactly one row.
    for (int y = 68; y < 413; ++y) {
        p.setPen(QColor(255, 255, 255, static_cast<int>(brush.bounded(7))));
        p.drawLine(QPointF(145, y + 0.5), QPointF(650, y + 0.5));
    }
    p.restore();

    drawBodyLayout(p,
                   {QColor(72, 76, 86), QColor(40, 43, 50), QColor(12, 13, 16, 175), QColor(255, 176, 64, 70),
                    QColor(240, 160, 48), QColor(240, 160, 48), QColor(10, 10, 12, 150), QColor(255, 196, 110)},
                   tool);

    // Amber corner marks on the panel.
    p.setPen(QPen(QColor(240, 160, 48, 210), 2));
    // Same rectangle as the content panel in drawBodyLayout, so the marks sit on its corners.
    const QRectF panel(226.5, 127.5, 419, 255);
    // Each corner mark has two 10-pixel arms that meet at the corner.
    const double m = 10;
    p.drawPolyline(QPolygonF({panel.topLeft() + QPointF(0, m), panel.topLeft(), panel.topLeft() + QPointF(m, 0)}));
    p.drawPolyline(QPolygonF({panel.topRight() + QPointF(-m, 0), panel.topRight(), panel.topRight() + QPointF(0, m)}));
    p.drawPolyline(
        QPolygonF({panel.bottomLeft() + QPointF(0, -m), panel.bottomLeft(), panel.bottomLeft() + QPointF(m, 0)}));
    p.drawPolyline(
        QPolygonF({panel.bottomRight() + QPointF(-m, 0), panel.bottomRight(), panel.bottomRight() + QPointF(0, -m)}));

    drawIcon(p, tool, QRectF(34, 214, 58, 58), QColor(255, 190, 90, 60));

    // The amber rim is drawn first and a 1-pixel dark line over it, which leaves a dark edge right
    // at the window border.
    strokeOutline(p, outline, QColor(240, 160, 48, 230), 3);
    strokeOutline(p, outline.translated(0, 0), QColor(20, 20, 22, 255), 1);
    return image;
}

// ---- Obsidian: black glass with violet and crimson glints

QImage obsidian(int tool, int scale) {
    const QPainterPath outline = outlinePath(2, scale);
    QImage image = canvas(Width, Height, scale);
    image.fill(QColor(8, 6, 12));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(outline);

    QLinearGradient glass(0, 0, Width * 0.4, Height);
    glass.setColorAt(0, QColor(30, 22, 42));
    glass.setColorAt(0.5, QColor(12, 9, 18));
    glass.setColorAt(1, QColor(4, 3, 7));
    p.fillRect(kArea, glass);

    // Shards: facets of glass, each with its own sheen.
    QRandomGenerator shards(23 + static_cast<quint32>(tool) * 0);
    for (int i = 0; i < 46; ++i) {
        // Facet centres fall at x 0 to 300 and y -10 to 460, so they cluster on the figure left of
        // the body and may poke past the top.
        const QPointF c(shards.bounded(300.0), shards.bounded(470.0) - 10);
        QPolygonF facet;
        // Each facet has 3 or 4 corners.
        const int corners = 3 + static_cast<int>(shards.bounded(2));
        const double base = shards.bounded(2 * std::numbers::pi);
        for (int k = 0; k < corners; ++k) {
            // Corners are evenly spaced around a random starting angle, each jittered by up to 0.8
            // radians, with radii of 18 to 60, so facets are irregular but never self-crossing in
            // angle order.
            const double a = base + k * 2 * std::numbers::pi / corners + shards.bounded(0.8);
            const double r = 18 + shards.bounded(42.0);
            facet << c + QPointF(r * std::cos(a), r * std::sin(a));
        }
        QLinearGradient sheen(facet.boundingRect().topLeft(), facet.boundingRect().bottomRight());
        // bounded(3) returns 0, 1 or 2, so about two facets in three are violet and the rest
        // crimson.
        const bool violet = shards.bounded(3) != 0;
        const QColor tint = violet ? QColor(140, 80, 255) : QColor(220, 40, 70);
        QColor a = tint;
        a.setAlpha(18 + static_cast<int>(shards.bounded(26)));
        sheen.setColorAt(0, a);
        sheen.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(sheen);
        p.setPen(QPen(QColor(tint.red(), tint.green(), tint.blue(), 40), 1));
        p.drawPolygon(facet);
    }
    // Glints.
    const auto glint = [&p](QPointF at, double radius, QColor color) {
        QRadialGradient g(at, radius);
        g.setColorAt(0, color);
        QColor edge = color;
        edge.setAlpha(0);
        g.setColorAt(1, edge);
        // Only the glint's bounding square is filled; the gradient is transparent at its rim, so
        // the square's corners add nothing.
        p.fillRect(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius), g);
    };
    glint(QPointF(200, 30), 110, QColor(150, 90, 255, 110));
    glint(QPointF(60, 330), 120, QColor(220, 30, 70, 90));
    glint(QPointF(250, 430), 70, QColor(200, 40, 90, 120));

    // The body: polished black glass.
    QPainterPath body;
    body.addRoundedRect(QRectF(146, 66, 504, 346), 13, 14);
    QLinearGradient black(0, 66, 0, 412);
    black.setColorAt(0, QColor(26, 20, 36));
    black.setColorAt(0.12, QColor(14, 11, 20));
    black.setColorAt(1, QColor(6, 5, 9));
    p.fillPath(body, black);
    // A reflection across the body.
    QPainterPath reflection;
    reflection.moveTo(300, 66);
    reflection.lineTo(420, 66);
    reflection.lineTo(250, 412);
    reflection.lineTo(160, 412);
    reflection.closeSubpath();
    // The sheen runs down the reflection's long direction and fades to clear at the bottom of the
    // body.
    QLinearGradient shine(300, 66, 250, 412);
    shine.setColorAt(0, QColor(255, 255, 255, 18));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    // Intersecting with the body keeps the reflection inside the body's rounded corners.
    p.fillPath(reflection.intersected(body), shine);

    drawBodyLayout(p,
                   {QColor(44, 30, 64), QColor(18, 12, 26), QColor(0, 0, 0, 140), QColor(160, 100, 255, 70),
                    QColor(170, 110, 255), QColor(200, 40, 80), QColor(0, 0, 0, 120), QColor(205, 170, 255)},
                   tool);

    drawIcon(p, tool, QRectF(40, 180, 60, 60), QColor(190, 150, 255, 50));

    QLinearGradient rim(0, 0, 0, Height);
    rim.setColorAt(0, QColor(170, 110, 255, 230));
    rim.setColorAt(1, QColor(230, 40, 80, 230));
    p.save();
    p.setClipPath(outline);
    // The pen's brush is the vertical rim gradient, so the edge turns from violet at the top to
    // crimson at the bottom.
    p.setPen(QPen(QBrush(rim), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();
    return image;
}

// ---- tabs and buttons

QImage tab(int tool, bool highlighted, int scale) {
    // Tabs are 100 x 25 design pixels, so they are 200 x 50 at scale 2.
    QImage image = canvas(100, 25, scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.moveTo(0.5, 25);
    shape.lineTo(0.5, 6);
    // Only the top corners are rounded; the bottom edge stays straight and open to the rail below.
    shape.quadTo(0.5, 0.5, 6, 0.5);
    shape.lineTo(94, 0.5);
    shape.quadTo(99.5, 0.5, 99.5, 6);
    shape.lineTo(99.5, 25);
    shape.closeSubpath();
    QLinearGradient fill(0, 0, 0, 25);
    if (highlighted) {
        fill.setColorAt(0, QColor(250, 252, 255));
        fill.setColorAt(0.55, QColor(214, 224, 236));
        fill.setColorAt(1, QColor(176, 190, 208));
    } else {
        fill.setColorAt(0, QColor(70, 78, 92, 235));
        fill.setColorAt(1, QColor(34, 38, 46, 235));
    }
    p.fillPath(shape, fill);
    p.setPen(QPen(highlighted ? QColor(255, 255, 255) : QColor(130, 140, 156), 1));
    p.drawPath(shape);
    if (highlighted) {
        // A blue underline at y 22 marks the highlighted tab.
        p.fillRect(QRectF(10, 22, 80, 2), QColor(40, 110, 200));
    }

    // One face for all four tabs: the largest condensed size in which the longest name fits.
    const QString name = QString::fromUtf8(kToolNames[tool]);
    const QString longest = QString::fromUtf8(kToolNames[0]);
    const int weight = highlighted ? QFont::Bold : QFont::DemiBold;
    QFont f;
    // The loop tries sizes from 13 down to 8 and stops at the first whose width for the longest
    // name is at most 93; if none fits, f keeps size 8. The size is picked for each weight, so
    // highlighted and normal tabs may differ in size.
    for (int size = 13; size >= 8; --size) {
        f = font(QStringLiteral("DejaVu Sans Condensed"), size, weight);
        if (QFontMetricsF(f).horizontalAdvance(longest) <= 93) {
            break;
        }
    }
    p.setFont(f);
    p.setPen(highlighted ? QColor(18, 30, 48) : QColor(222, 228, 236));
    // The highlighted text box ends at y 20 so the text stays above the underline; normal tabs
    // centre over 23 pixels.
    p.drawText(QRectF(0, 1, 100, highlighted ? 20 : 23), Qt::AlignCenter, name);
    return image;
}

enum class Glyph { Options, Minimise, Close };

QImage button(Glyph glyph, bool hover, int width, int height, int scale) {
    QImage image = canvas(width, height, scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, width - 1, height - 1);
    QColor face = QColor(44, 50, 62);
    if (hover) {
        // Hover faces take the button's own colour; the normal face is the same dark grey for all
        // three.
        face = glyph == Glyph::Close      ? QColor(226, 64, 72)
               : glyph == Glyph::Minimise ? QColor(224, 160, 40)
                                          : QColor(52, 132, 232);
    }
    QLinearGradient fill(0, 0, 0, height);
    // The top of the gradient is a lighter shade of the face: 35 percent lighter on hover, 60
    // percent otherwise.
    fill.setColorAt(0, face.lighter(hover ? 135 : 160));
    fill.setColorAt(1, face);
    p.setBrush(fill);
    p.setPen(QPen(hover ? face.darker(140) : QColor(150, 160, 176), 1));
    p.drawRoundedRect(box, 5, 5);

    // The centre in design pixels, so each glyph sits in the middle of any button size given.
    const QPointF c(width / 2.0, height / 2.0);
    const QColor ink(255, 255, 255);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Close:
        p.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
        p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
        break;
    case Glyph::Minimise:
        p.drawLine(c + QPointF(-4, 3), c + QPointF(4, 3));
        break;
    case Glyph::Options: {
        // A small gear.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            QPainterPath tooth;
            // Each tooth spans radius 2.6 to 5.6 above the centre, overlapping the 3.9-radius
            // disc, and is turned in 45-degree steps to give eight teeth.
            tooth.addRect(QRectF(-1.1, -5.6, 2.2, 3));
            gear.addPath(QTransform().translate(c.x(), c.y()).rotate(i * 45).map(tooth));
        }
        gear.addEllipse(c, 3.9, 3.9);
        // simplified() fuses the teeth and the disc into one outline before the hole is cut.
        gear = gear.simplified();
        QPainterPath hole;
        hole.addEllipse(c, 1.6, 1.6);
        p.drawPath(gear.subtracted(hole));
        break;
    }
    }
    return image;
}

// NAME.png at scale 1, NAME@2x.png at scale 2.
QString scaledName(const QString& name, int scale) {
    return scale == 1 ? name + QStringLiteral(".png") : name + QStringLiteral("@%1x.png").arg(scale);
}

bool save(const QImage& image, const QString& path) {
    // The skins/NAME and chrome folders are created as needed, so an empty output folder works.
    QDir().mkpath(QFileInfo(path).path());
    // A failed write is reported and returns false, but the caller keeps going so every other
    // picture is still written.
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A preview of every skin as a shaped window with its chrome, over a checkered ground.
QImage preview(const std::vector<QImage>& backgrounds, const std::vector<QImage>& tabs,
               const std::vector<QImage>& buttons) {
    // Three windows side by side with 10-pixel margins: 3 x 650 + 40 wide and 453 + 20 high.
    QImage sheet(Width * 3 + 40, Height + 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&sheet);
    for (int y = 0; y < sheet.height(); y += 8) {
        for (int x = 0; x < sheet.width(); x += 8) {
            // An 8-pixel checkerboard of two greys, so areas outside the window shapes show as the
            // ground.
            p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(200, 200, 200) : QColor(150, 150, 150));
        }
    }
    for (int skin = 0; skin < 3; ++skin) {
        const QPoint at(10 + skin * (Width + 10), 10);
        // Backgrounds are stored skin by skin with four tools each, so index skin x 4 is that
        // skin's Password Generator picture.
        QImage window = backgrounds[static_cast<std::size_t>(skin * 4)];
        QPainter w(&window);
        for (int t = 0; t < 4; ++t) {
            const bool own = t == 0;
            // Tab 0 uses its highlighted image and is drawn 3 pixels higher; the other tabs take
            // their normal images, stored at index t + 4.
            w.drawImage(234 + 102 * t, own ? 96 : 99, tabs[static_cast<std::size_t>(own ? t : t + 4)]);
        }
        // Indexes follow the button list in main(): 1 is options_normal, 2 is minimise_hover and 5
        // is close_normal.
        w.drawImage(578, 72, buttons[1]);
        w.drawImage(600, 69, buttons[2]);
        w.drawImage(621, 72, buttons[5]);
        w.setPen(Qt::white);
        w.setFont(font(QStringLiteral("DejaVu Sans"), 12));
        w.drawText(250, 160, QStringLiteral("Number of passwords :"));
        w.drawText(250, 190, QStringLiteral("Length :"));
        w.drawText(250, 220, QStringLiteral("Characters :"));
        w.fillRect(420, 146, 200, 20, Qt::white);
        w.setPen(QPen(Qt::white, 1));
        w.drawLine(200, 392, 648, 392);
        w.drawText(QPointF(240, 405), QStringLiteral("K a v r i n o   1 . 0"));
        // The window painter must end before the image is drawn onto the sheet.
        w.end();
        // Clipping to the scale-1 skin region, moved to the window's place, shows the picture only
        // where the program would cut the window.
        p.setClipRegion(skinRegion(skin).translated(at));
        p.drawImage(at, window);
        p.setClipping(false);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    // Without a platform set, the offscreen one is used, so the generator also runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The assets folder is required; without it the usage is printed and the exit status is 2.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kavrino_asset_generator ASSETS_DIR [--preview FILE]\n");
        return 2;
    }
    const QDir out(args[1]);
    bool ok = true;

    // The preview shows the pictures at scale 1.
    std::vector<QImage> backgrounds;
    // Eight slots: highlighted tabs at 0 to 3, normal tabs at 4 to 7.
    std::vector<QImage> tabs(8);
    std::vector<QImage> buttons;
    // Every picture is drawn anew at each scale rather than resized, and only the scale-1 set is
    // kept for the preview.
    for (const int scale : kScales) {
        for (int skin = 0; skin < 3; ++skin) {
            for (int tool = 0; tool < 4; ++tool) {
                const QImage image = skin == 0   ? tidewater(tool, scale)
                                     : skin == 1 ? lattice(tool, scale)
                                                 : obsidian(tool, scale);
                if (scale == 1) {
                    // Pushed in skin-major order, so background skin x 4 + tool matches
                    // preview()'s indexing.
                    backgrounds.push_back(image);
                }
                const QString name = QStringLiteral("skins/%1/%2").arg(QLatin1String(kSkinNames[skin])).arg(tool);
                // The backgrounds are saved without alpha; the area outside the outline keeps each
                // skin's fill colour.
                ok &= save(image.convertToFormat(QImage::Format_RGB32), out.filePath(scaledName(name, scale)));
            }
        }
        for (int tool = 0; tool < 4; ++tool) {
            const QImage high = tab(tool, true, scale);
            const QImage normal = tab(tool, false, scale);
            if (scale == 1) {
                tabs[static_cast<std::size_t>(tool)] = high;
                tabs[static_cast<std::size_t>(tool + 4)] = normal;
            }
            ok &= save(high, out.filePath(scaledName(QStringLiteral("chrome/tab%1_high").arg(tool), scale)));
            ok &= save(normal, out.filePath(scaledName(QStringLiteral("chrome/tab%1_normal").arg(tool), scale)));
        }
        // Hover buttons are 19 x 19; normal ones are 17 x 17 except options_normal, which is 19 x
        // 17.
        const std::vector<QImage> scaled = {
            button(Glyph::Options, true, 19, 19, scale),  button(Glyph::Options, false, 19, 17, scale),
            button(Glyph::Minimise, true, 19, 19, scale), button(Glyph::Minimise, false, 17, 17, scale),
            button(Glyph::Close, true, 19, 19, scale),    button(Glyph::Close, false, 17, 17, scale),
        };
        const char* const buttonNames[6] = {"options_hover",   "options_normal", "minimise_hover",
                                            "minimise_normal", "close_hover",    "close_normal"};
        for (std::size_t i = 0; i < scaled.size(); ++i) {
            const QString name = QStringLiteral("chrome/%1").arg(QLatin1String(buttonNames[i]));
            ok &= save(scaled[i], out.filePath(scaledName(name, scale)));
        }
        if (scale == 1) {
            buttons = scaled;
        }
    }
    // Position 0 is the program itself, so only a --preview after it and followed by a file name
    // counts; otherwise no preview is written.
    const int previewAt = static_cast<int>(args.indexOf(QStringLiteral("--preview")));
    if (previewAt > 0 && previewAt + 1 < args.size()) {
        ok &= save(preview(backgrounds, tabs, buttons), args[previewAt + 1]);
    }
    // Any failed write gives exit status 1.
    return ok ? 0 : 1;
}
