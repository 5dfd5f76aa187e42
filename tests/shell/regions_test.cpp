/*
 * Tests the Qt-backed region layer, the design-to-pixel conversion and the skin region builders.
 * QtRegions is checked on its own for rectangle edges, rounded corners, even-odd polygons, combine
 * results, failing handles and the hand-over of a region to a window mask. Each skin builder runs
 * through RecordingRegions to check the exact order of calls and the converted coordinates. It
 * also runs through a plain QtRegions to check pixels inside and outside each outline. The shape
 * tables are checked by point count, mode, span, sample points and the zero returned outside each
 * index range.
 */
#include "recording_regions.h"

#include <kavrino/shell/skin_regions.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/testing/doubles.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kavrino::shell {
namespace {

using testing::RecordingRegions;
using testing::RegionCall;

// ---- the region layer

TEST(QtRegions, RectanglesLeaveOutTheirRightAndBottomEdges) {
    toolkit::testing::FakeWindowShapes shapes;
    QtRegions api(shapes);
    // An all-zero rectangle still gets a non-zero handle, to an empty region.
    const RegionHandle empty = api.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(empty, 0u);
    EXPECT_TRUE(api.region(empty)->isEmpty());

    // (10,20)-(30,25) covers x 10 to 29 and y 20 to 24, which is QRect(10,20,20,5), so (30,24) and
    // (29,25) fall outside.
    const RegionHandle rect = api.CreateRectRgn(10, 20, 30, 25);
    EXPECT_EQ(api.region(rect)->boundingRect(), QRect(10, 20, 20, 5));
    EXPECT_TRUE(api.region(rect)->contains(QPoint(29, 24)));
    EXPECT_FALSE(api.region(rect)->contains(QPoint(30, 24)));
    EXPECT_FALSE(api.region(rect)->contains(QPoint(29, 25)));
}

TEST(QtRegions, RoundRectangleRoundsOnlyItsCorners) {
    toolkit::testing::FakeWindowShapes shapes;
    QtRegions api(shapes);
    // Corners (165,68) and (650,411) give the bounding box (165,68)-(649,410), with 28 by 24
    // ellipses cutting only the corners. (179,68) is 14 pixels in, half the ellipse width, and is
    // already on the straight top edge.
    const RegionHandle handle = api.CreateRoundRectRgn(165, 68, 650, 411, 28, 24);
    const QRegion& region = *api.region(handle);
    EXPECT_EQ(region.boundingRect(), QRect(QPoint(165, 68), QPoint(649, 410)));
    EXPECT_FALSE(region.contains(QPoint(165, 68))); // cut-off corners
    EXPECT_FALSE(region.contains(QPoint(649, 410)));
    EXPECT_TRUE(region.contains(QPoint(179, 68)));  // straight top edge
    EXPECT_TRUE(region.contains(QPoint(165, 240))); // straight left edge
    EXPECT_TRUE(region.contains(QPoint(649, 240)));
    EXPECT_TRUE(region.contains(QPoint(400, 410)));
}

TEST(QtRegions, PolygonUsesEvenOddFillAndCombineCopiesUnitesAndToggles) {
    toolkit::testing::FakeWindowShapes shapes;
    QtRegions api(shapes);
    // A pentagram: its centre lies inside twice and so outside by the even-odd rule.
    const RegionPoint star[] = {{50, 0}, {80, 95}, {0, 35}, {100, 35}, {20, 95}};
    const RegionHandle p = api.CreatePolygonRgn(star, 5, ALTERNATE);
    EXPECT_FALSE(api.region(p)->contains(QPoint(50, 50)));
    // (50,10) lies in the top point of the star, covered once, so it is inside.
    EXPECT_TRUE(api.region(p)->contains(QPoint(50, 10)));

    const RegionHandle a = api.CreateRectRgn(0, 0, 100, 100);
    const RegionHandle b = api.CreateRectRgn(50, 50, 150, 150);
    const RegionHandle dest = api.CreateRectRgn(0, 0, 0, 0);
    // Combine results are reported as region kinds: copying one rectangle gives SimpleRegion, the
    // union of two overlapping squares gives ComplexRegion, and a region toggled against itself
    // gives NullRegion.
    EXPECT_EQ(api.CombineRgn(dest, a, a, CombineMode::Copy), SimpleRegion);
    EXPECT_EQ(*api.region(dest), *api.region(a));
    EXPECT_EQ(api.CombineRgn(dest, a, b, CombineMode::Or), ComplexRegion);
    EXPECT_TRUE(api.region(dest)->contains(QPoint(140, 140)));
    // Xor drops the overlap from 50 to 99, so (75,75) is out and (25,25) is in.
    EXPECT_EQ(api.CombineRgn(dest, a, b, CombineMode::Xor), ComplexRegion);
    EXPECT_FALSE(api.region(dest)->contains(QPoint(75, 75)));
    EXPECT_TRUE(api.region(dest)->contains(QPoint(25, 25)));
    EXPECT_EQ(api.CombineRgn(dest, a, a, CombineMode::Xor), NullRegion);
}

TEST(QtRegions, UnknownHandlesFailAndDeletedOnesAreGone) {
    toolkit::testing::FakeWindowShapes shapes;
    QtRegions api(shapes);
    const RegionHandle a = api.CreateRectRgn(0, 0, 10, 10);
    // An unknown handle, whether source or destination, and a zero second source each give
    // RegionError.
    EXPECT_EQ(api.CombineRgn(a, 999, 999, CombineMode::Copy), RegionError);
    EXPECT_EQ(api.CombineRgn(999, a, a, CombineMode::Copy), RegionError);
    EXPECT_EQ(api.CombineRgn(a, a, 0, CombineMode::Or), RegionError);
    const RegionPoint two[] = {{0, 0}, {5, 5}};
    // A count of 1 or a null point array gives handle 0.
    EXPECT_EQ(api.CreatePolygonRgn(two, 1, ALTERNATE), 0u);
    EXPECT_EQ(api.CreatePolygonRgn(nullptr, 2, ALTERNATE), 0u);
    // Deleting removes the handle: a second delete fails, region() gives nullptr and no region
    // stays live.
    EXPECT_TRUE(api.DeleteObject(a));
    EXPECT_FALSE(api.DeleteObject(a));
    EXPECT_EQ(api.region(a), nullptr);
    EXPECT_EQ(api.liveCount(), 0u);
}

TEST(QtRegions, WindowRegionBecomesTheMaskAndLeavesTheTable) {
    toolkit::testing::FakeWindowShapes shapes;
    QtRegions api(shapes);
    QWidget window;
    window.resize(100, 100);
    const RegionHandle region = api.CreateRectRgn(10, 10, 40, 40);
    // SetWindowRgn returns 1 on success and takes the region out of the table, so the same handle
    // fails a second time with 0. Handle 0 clears the mask, and a null window gives 0.
    EXPECT_EQ(api.SetWindowRgn(&window, region, true), 1);
    EXPECT_EQ(window.mask(), QRegion(10, 10, 30, 30));
    EXPECT_EQ(api.region(region), nullptr);
    EXPECT_EQ(api.SetWindowRgn(&window, region, true), 0); // handed over already
    EXPECT_EQ(api.SetWindowRgn(&window, 0, false), 1);     // the null region: the whole window again
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_EQ(api.SetWindowRgn(nullptr, api.CreateRectRgn(0, 0, 1, 1), true), 0);
}

// ---- the conversion

TEST(DesignToPixels, ScalesByTwipsPerPixelAndRoundsHalfToEven) {
    struct Case {
        std::int16_t value;
        float scale, twips, offset;
        std::int32_t expected;
    };
    // The cases follow value × scale × 15 ÷ twips plus offset, rounded half to even. For example,
    // 650 at 12 twips is 812.5 and gives 812, 174 at 12 is 217.5 and gives 218, and 5 × 0.5 is 2.5
    // and gives 2.
    const Case cases[] = {
        {165, 1, 15, 0, 165},  {0, 1, 15, 0, 0},     {650, 1, 12, 0, 812}, {411, 1, 12, 0, 514},  {174, 1, 12, 0, 218},
        {165, 1, 10, 0, 248},  {411, 1, 10, 0, 616}, {26, 1, 12, 0, 32},   {165, 1, 15, 10, 175}, {68, 1, 15, 20, 88},
        {100, 2, 15, -5, 195}, {-7, 1, 15, 0, -7},   {3, 0.5f, 15, 0, 2},  {5, 0.5f, 15, 0, 2},   {7, 0.5f, 15, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(designToPixels(c.value, c.scale, c.twips, c.offset), c.expected)
            << c.value << " scale " << c.scale << " twips " << c.twips << " offset " << c.offset;
    }
}

TEST(DesignToPixels, OverflowReachesTheCaller) {
    // A result beyond the int range and a zero twips value both throw OverflowError up to the
    // caller.
    EXPECT_THROW(designToPixels(32767, 1e6f, 15, 0), toolkit::OverflowError);
    EXPECT_THROW(designToPixels(1, 1, 0, 0), toolkit::OverflowError);
}

// ---- the builders

using Builder = std::function<RegionHandle(SkinRegions&, float, float, std::int16_t, std::int16_t)>;

// One skin: its builder, its shape table and the number of region calls its build must make.
struct SkinCase {
    const char* name;
    Builder build;
    const SkinShape* shape;
    int calls;
};

// Calls number 6 plus 4 per polygon: Tidewater has 7 polygons and makes 34, Lattice has 2 and
// makes 14, Obsidian has 5 and makes 26.
const SkinCase kSkins[] = {
    {"Tidewater", &SkinRegions::MakeTidewaterRegion, &kTidewaterShape, 34},
    {"Lattice", &SkinRegions::MakeLatticeRegion, &kLatticeShape, 14},
    {"Obsidian", &SkinRegions::MakeObsidianRegion, &kObsidianShape, 26},
};

// 15 twips per pixel on both axes, at which design units come through unchanged.
TwipsPerPixel fifteen() {
    return {15, 15};
}

TEST(SkinRegions, EachBuilderMakesExactlyTheCallSequence) {
    for (const SkinCase& skin : kSkins) {
        SCOPED_TRACE(skin.name);
        RecordingRegions api;
        SkinRegions regions(api, fifteen);
        // Scale 1 and no offset, so every argument equals its value in the shape table.
        const RegionHandle result = skin.build(regions, 1, 1, 0, 0);
        const std::vector<RegionCall>& c = api.calls;
        ASSERT_EQ(static_cast<int>(c.size()), skin.calls);
        const int polygons = static_cast<int>(skin.shape->polygons.size());
        EXPECT_EQ(api.count("CreateRectRgn"), 2);
        EXPECT_EQ(api.count("CreateRoundRectRgn"), 1);
        EXPECT_EQ(api.count("CreatePolygonRgn"), polygons);
        EXPECT_EQ(api.count("CombineRgn"), 1 + 2 * polygons);
        EXPECT_EQ(api.count("DeleteObject"), 2 + polygons);

        // s and t are the two empty rectangles: s collects the result, and t is refilled from s
        // before each polygon is combined in.
        const int s = static_cast<int>(c[0].result);
        const int t = static_cast<int>(c[1].result);
        EXPECT_EQ(c[0].name, "CreateRectRgn");
        EXPECT_EQ(c[0].args, (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(c[1].name, "CreateRectRgn");
        EXPECT_EQ(c[1].args, (std::vector<int>{0, 0, 0, 0}));
        const ShapeRoundRect& b = skin.shape->body;
        EXPECT_EQ(c[2].name, "CreateRoundRectRgn");
        EXPECT_EQ(c[2].args, (std::vector<int>{b.x1, b.y1, b.x2, b.y2, b.ellipseWidth, b.ellipseHeight}));
        const int q = static_cast<int>(c[2].result);
        // The body round rectangle q goes into s with mode 5 and is deleted at once.
        EXPECT_EQ(c[3].name, "CombineRgn");
        EXPECT_EQ(c[3].args, (std::vector<int>{s, q, q, 5}));
        EXPECT_EQ(c[4].name, "DeleteObject");
        EXPECT_EQ(c[4].args, (std::vector<int>{q}));
        for (int p = 0; p < polygons; ++p) {
            const ShapePolygon& polygon = skin.shape->polygons[static_cast<std::size_t>(p)];
            // Each polygon takes four calls from call 5 on: create it with fill mode 1, fill t
            // from s with mode 5, set s to t combined with the polygon by the polygon's own mode,
            // then delete the polygon.
            const std::size_t at = 5 + 4 * static_cast<std::size_t>(p);
            EXPECT_EQ(c[at].name, "CreatePolygonRgn");
            EXPECT_EQ(c[at].args, (std::vector<int>{polygon.points, 1}));
            // The ASSERT stops this skin before points are read past what was recorded.
            ASSERT_EQ(static_cast<int>(c[at].points.size()), polygon.points);
            for (std::int16_t i = 0; i < polygon.points; ++i) {
                EXPECT_EQ(c[at].points[static_cast<std::size_t>(i)].x, polygon.x(i));
                EXPECT_EQ(c[at].points[static_cast<std::size_t>(i)].y, polygon.y(i));
            }
            const int part = static_cast<int>(c[at].result);
            EXPECT_EQ(c[at + 1].name, "CombineRgn");
            EXPECT_EQ(c[at + 1].args, (std::vector<int>{t, s, s, 5}));
            EXPECT_EQ(c[at + 2].name, "CombineRgn");
            EXPECT_EQ(c[at + 2].args, (std::vector<int>{s, t, part, static_cast<int>(polygon.mode)}));
            EXPECT_EQ(c[at + 3].name, "DeleteObject");
            EXPECT_EQ(c[at + 3].args, (std::vector<int>{part}));
        }
        // t is deleted last, and only the result s stays live, which SkinRegion() also reports.
        EXPECT_EQ(c.back().name, "DeleteObject");
        EXPECT_EQ(c.back().args, (std::vector<int>{t}));
        EXPECT_EQ(static_cast<int>(result), s);
        EXPECT_EQ(regions.SkinRegion(), result);
        EXPECT_EQ(api.real.liveCount(), 1u); // only the result is left
    }
}

// The published outline of every polygon: point count, combine mode, x and y span, and whether the last point
// repeats the first. A slip in the coordinate tables shows here.
TEST(SkinShapes, PolygonsHaveTheirPublishedSpans) {
    struct Expected {
        const SkinShape* shape;
        int polygon;
        int points;
        CombineMode mode;
        int xMin, xMax, yMin, yMax;
        bool closed;
    };
    const Expected table[] = {
        {&kTidewaterShape, 1, 8, CombineMode::Or, 139, 176, 52, 409, false},
        {&kTidewaterShape, 2, 6, CombineMode::Or, 182, 214, 62, 69, false},
        {&kTidewaterShape, 3, 48, CombineMode::Or, 97, 160, 4, 132, false},
        {&kTidewaterShape, 4, 56, CombineMode::Or, 0, 140, 131, 386, false},
        {&kTidewaterShape, 5, 4, CombineMode::Or, 127, 156, 321, 376, false},
        {&kTidewaterShape, 6, 7, CombineMode::Or, 102, 158, 123, 353, true},
        {&kTidewaterShape, 7, 29, CombineMode::Or, 119, 188, 389, 453, false},
        {&kLatticeShape, 1, 114, CombineMode::Or, 0, 160, 0, 453, false},
        {&kLatticeShape, 2, 37, CombineMode::Xor, 85, 147, 293, 403, false},
        {&kObsidianShape, 1, 188, CombineMode::Or, 4, 257, 3, 397, false},
        {&kObsidianShape, 2, 10, CombineMode::Or, 262, 289, 406, 428, false},
        {&kObsidianShape, 3, 19, CombineMode::Or, 227, 271, 409, 446, false},
        {&kObsidianShape, 4, 17, CombineMode::Or, 197, 242, 409, 450, false},
        {&kObsidianShape, 5, 13, CombineMode::Xor, 131, 147, 229, 280, false},
    };
    for (const Expected& e : table) {
        // The table's polygon numbers start at 1, hence the -1.
        const ShapePolygon& p = e.shape->polygons[static_cast<std::size_t>(e.polygon - 1)];
        SCOPED_TRACE(::testing::Message() << "polygon " << e.polygon << " of " << e.points);
        ASSERT_EQ(p.points, e.points);
        EXPECT_EQ(p.mode, e.mode);
        // The spans start from values beyond every coordinate in the tables, so the first point
        // sets them.
        int xMin = 99999, xMax = -1, yMin = 99999, yMax = -1;
        for (std::int16_t i = 0; i < p.points; ++i) {
            xMin = std::min<int>(xMin, p.x(i));
            xMax = std::max<int>(xMax, p.x(i));
            yMin = std::min<int>(yMin, p.y(i));
            yMax = std::max<int>(yMax, p.y(i));
        }
        EXPECT_EQ(xMin, e.xMin);
        EXPECT_EQ(xMax, e.xMax);
        EXPECT_EQ(yMin, e.yMin);
        EXPECT_EQ(yMax, e.yMax);
        const std::int16_t last = static_cast<std::int16_t>(p.points - 1);
        EXPECT_EQ(p.x(0) == p.x(last) && p.y(0) == p.y(last), e.closed);
    }
}

TEST(SkinShapes, SamplePointsAsPublished) {
    // Tidewater polygon 1 whole, polygon 6 whole; Lattice's doubled point; a few others.
    const int tidewater1[][2] = {{176, 68}, {165, 67},  {160, 65},  {154, 56},
                                 {152, 52}, {139, 392}, {175, 409}, {174, 68}};
    for (std::int16_t i = 0; i < 8; ++i) {
        EXPECT_EQ(TidewaterX1(i), tidewater1[i][0]);
        EXPECT_EQ(TidewaterY1(i), tidewater1[i][1]);
    }
    const int tidewater6[][2] = {{102, 129}, {158, 123}, {145, 353}, {133, 345}, {116, 258}, {102, 148}, {102, 129}};
    for (std::int16_t i = 0; i < 7; ++i) {
        EXPECT_EQ(TidewaterX6(i), tidewater6[i][0]);
        EXPECT_EQ(TidewaterY6(i), tidewater6[i][1]);
    }
    EXPECT_EQ(TidewaterX4(55), 140);
    EXPECT_EQ(TidewaterY4(55), 379);
    EXPECT_EQ(TidewaterX7(28), 188);
    EXPECT_EQ(TidewaterY7(28), 409);
    EXPECT_EQ(LatticeX1(26), 41);
    EXPECT_EQ(LatticeY1(26), 0);
    EXPECT_EQ(LatticeX1(27), 41);
    EXPECT_EQ(LatticeY1(27), 0);
    EXPECT_EQ(LatticeX1(113), 148);
    EXPECT_EQ(LatticeY1(113), 403);
    EXPECT_EQ(LatticeX2(0), 146);
    EXPECT_EQ(LatticeY2(0), 294);
    // Lattice polygon 2 starts at (146,294) and ends at (146,295), one pixel apart, so it is not
    // closed.
    EXPECT_EQ(LatticeX2(36), 146);
    EXPECT_EQ(LatticeY2(36), 295);
    EXPECT_EQ(ObsidianX1(187), 146);
    EXPECT_EQ(ObsidianY1(187), 385);
    EXPECT_EQ(ObsidianX2(9), 262);
    EXPECT_EQ(ObsidianY2(9), 406);
    EXPECT_EQ(ObsidianX5(12), 147);
    EXPECT_EQ(ObsidianY5(12), 229);
}

TEST(SkinShapes, LookupsGiveZeroOutsideTheirIndexes) {
    using Lookup = std::int16_t (*)(std::int16_t);
    struct Range {
        Lookup x, y;
        std::int16_t n;
    };
    const Range ranges[] = {
        {TidewaterX1, TidewaterY1, 8},  {TidewaterX2, TidewaterY2, 6}, {TidewaterX3, TidewaterY3, 48},
        {TidewaterX4, TidewaterY4, 56}, {TidewaterX5, TidewaterY5, 4}, {TidewaterX6, TidewaterY6, 7},
        {TidewaterX7, TidewaterY7, 29}, {LatticeX1, LatticeY1, 114},   {LatticeX2, LatticeY2, 37},
        {ObsidianX1, ObsidianY1, 188},  {ObsidianX2, ObsidianY2, 10},  {ObsidianX3, ObsidianY3, 19},
        {ObsidianX4, ObsidianY4, 17},   {ObsidianX5, ObsidianY5, 13},
    };
    for (const Range& r : ranges) {
        // Each table is probed one below its start, one past its end and at both int16 extremes;
        // all four give 0 for x and y.
        for (const std::int16_t index :
             {static_cast<std::int16_t>(-1), r.n, std::int16_t{32767}, std::int16_t{-32768}}) {
            EXPECT_EQ(r.x(index), 0) << "n " << r.n << " index " << index;
            EXPECT_EQ(r.y(index), 0) << "n " << r.n << " index " << index;
        }
    }
}

TEST(SkinRegions, PixelsInsideAndOutsideEachOutline) {
    struct Pixel {
        int skin; // index into kSkins
        int x, y;
        bool inside;
    };
    const Pixel pixels[] = {
        {0, 400, 240, true},  {0, 125, 100, true},  {0, 100, 231, true},  {0, 165, 430, true}, {0, 50, 50, false},
        {0, 30, 200, false},  {0, 300, 30, false},  {0, 600, 440, false}, {1, 400, 240, true}, {1, 20, 200, true},
        {1, 120, 330, false}, {1, 140, 20, false},  {1, 5, 5, false},     {2, 400, 240, true}, {2, 60, 200, true},
        {2, 213, 418, true},  {2, 138, 256, false}, {2, 400, 430, false}, {2, 10, 10, false},
    };
    // Each pixel gets a fresh QtRegions and a fresh build, so no case depends on another case's
    // handles.
    for (const Pixel& p : pixels) {
        const SkinCase& skin = kSkins[p.skin];
        toolkit::testing::FakeWindowShapes shapes;
        QtRegions api(shapes);
        SkinRegions regions(api, fifteen);
        const QRegion& region = *api.region(skin.build(regions, 1, 1, 0, 0));
        EXPECT_EQ(region.contains(QPoint(p.x, p.y)), p.inside) << skin.name << " (" << p.x << ", " << p.y << ")";
    }
}

TEST(SkinRegions, ScaledScreensAndOffsets) {
    struct Case {
        int skin;
        TwipsPerPixel twips;
        std::int16_t dx, dy;
        std::vector<int> roundRect;
        int polygon, point, x, y; // one converted point
    };
    // At 12 twips, Tidewater's body (165,68,650,411,28,24) scales by 1.25 to 206,85,812,514,35,30,
    // with 812.5 rounding to even 812, and point 7 (174,68) becomes (218,85). Offsets 10,20 move
    // the corners but leave the ellipse size 28,24. With 12 and 15, the x values and the ellipse
    // width scale while y and the ellipse height stay.
    const Case cases[] = {
        {0, {12, 12}, 0, 0, {206, 85, 812, 514, 35, 30}, 0, 7, 218, 85},
        {0, {10, 10}, 0, 0, {248, 102, 975, 616, 42, 36}, 0, 0, 264, 102},
        {0, {15, 15}, 10, 20, {175, 88, 660, 431, 28, 24}, 0, 0, 186, 88},
        {1, {12, 12}, 0, 0, {181, 85, 811, 516, 32, 35}, 1, 0, 182, 368},
        {2, {12, 12}, 0, 0, {182, 82, 812, 515, 32, 35}, 0, 0, 184, 176},
        {0, {12, 15}, 0, 0, {206, 68, 812, 411, 35, 24}, 0, 7, 218, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kSkins[c.skin].name);
        RecordingRegions api;
        SkinRegions regions(api, [&] { return c.twips; });
        kSkins[c.skin].build(regions, 1, 1, c.dx, c.dy);
        EXPECT_EQ(api.calls[2].args, c.roundRect);
        // Picks the creation call of the chosen polygon, at call 5 + 4 × polygon, as in the
        // sequence test.
        const RegionCall& polygon = api.calls[5 + 4 * static_cast<std::size_t>(c.polygon)];
        EXPECT_EQ(polygon.points.at(static_cast<std::size_t>(c.point)).x, c.x);
        EXPECT_EQ(polygon.points.at(static_cast<std::size_t>(c.point)).y, c.y);
    }
}

TEST(SkinRegions, EveryCallBuildsANewRegionAndTheFirstStaysValid) {
    toolkit::testing::FakeWindowShapes shapes;
    QtRegions api(shapes);
    SkinRegions regions(api, fifteen);
    // A second build makes a new handle and leaves the first region intact, so two regions stay
    // live; SkinRegion() follows the latest build.
    const RegionHandle first = regions.MakeTidewaterRegion(1, 1, 0, 0);
    const QRegion copy = *api.region(first);
    const RegionHandle second = regions.MakeTidewaterRegion(1, 1, 0, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(regions.SkinRegion(), second);
    ASSERT_NE(api.region(first), nullptr);
    EXPECT_EQ(*api.region(first), copy);
    EXPECT_EQ(*api.region(second), copy);
    EXPECT_EQ(api.liveCount(), 2u);
}

} // namespace
} // namespace kavrino::shell
