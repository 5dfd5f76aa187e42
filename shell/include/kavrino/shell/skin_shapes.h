// The three skin shapes in design pixels (pixels of a 15-twips-per-pixel screen): one round rectangle, the body,
// and an ordered list of polygons, each with its coordinate lookups and the way it joins what was built before.
#pragma once

#include <kavrino/shell/regions.h>

#include <array>
#include <cstdint>
#include <span>

namespace kavrino::shell {

namespace shapes {

// Gives the table value at index, or 0 for an index below 0 or at or past N. The sign is tested
// before the cast to size_t, so a negative index is never turned into a large unsigned one. For
// example, with kTidewaterX1 (N = 8), index 7 gives 174 and both index 8 and index -1 give 0.
// Being constexpr, it can be evaluated in constant expressions.
template <std::size_t N> constexpr std::int16_t lookup(const std::array<std::int16_t, N>& values, std::int16_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? values[static_cast<std::size_t>(index)] : 0;
}

// Each X table pairs with the Y table of the same name and number, and the pair is one polygon's
// points in order. Their sizes (8, 6, 48, 56, 4, 7, 29) equal the point counts that
// kTidewaterPolygons gives, so no lookup index reaches the 0 fallback.
inline constexpr std::array<std::int16_t, 8> kTidewaterX1{176, 165, 160, 154, 152, 139, 175, 174};
inline constexpr std::array<std::int16_t, 8> kTidewaterY1{68, 67, 65, 56, 52, 392, 409, 68};
inline constexpr std::array<std::int16_t, 6> kTidewaterX2{213, 208, 198, 188, 182, 214};
inline constexpr std::array<std::int16_t, 6> kTidewaterY2{68, 63, 62, 67, 69, 68};
// The first two pairs are short. These longer pairs are walked point by point by the region
// builder, index 0 up to points - 1, and each point becomes one RegionPoint after conversion to
// device pixels.
inline constexpr std::array<std::int16_t, 48> kTidewaterX3{153, 155, 158, 158, 157, 156, 156, 158, 160, 160, 159, 157,
                                                           156, 153, 153, 151, 148, 141, 133, 132, 129, 129, 123, 121,
                                                           120, 117, 116, 117, 118, 116, 117, 118, 118, 122, 125, 128,
                                                           128, 124, 113, 102, 97,  97,  99,  99,  100, 102, 102, 149};
inline constexpr std::array<std::int16_t, 48> kTidewaterY3{
    52, 48, 44, 41, 39, 36, 31, 26, 21, 19, 19, 18, 17, 17, 13, 12, 9,  4,   5,   5,   5,   7,   7,   6,
    9,  12, 15, 18, 22, 27, 35, 40, 43, 55, 60, 62, 68, 75, 82, 90, 96, 101, 107, 114, 122, 129, 132, 127};
// As with every table here, the values are design pixels of a 15-twips-per-pixel screen. They are
// not yet scaled or offset; designToPixels does that for each coordinate when a region is built.
inline constexpr std::array<std::int16_t, 56> kTidewaterX4{
    102, 101, 96, 94, 92, 90, 88,  84,  84,  82,  87,  88,  88,  89,  84,  80,  78,  74, 72,
    73,  80,  79, 58, 45, 31, 18,  10,  7,   9,   9,   3,   0,   10,  21,  29,  36,  43, 50,
    60,  69,  80, 90, 94, 96, 104, 109, 120, 122, 123, 126, 129, 131, 133, 136, 138, 140};
inline constexpr std::array<std::int16_t, 56> kTidewaterY4{
    131, 136, 146, 156, 167, 172, 183, 184, 190, 196, 200, 207, 212, 220, 222, 221, 221, 224, 229,
    233, 236, 239, 284, 310, 331, 346, 348, 350, 355, 367, 378, 386, 380, 373, 366, 360, 351, 340,
    323, 304, 272, 247, 245, 243, 246, 266, 294, 302, 309, 319, 324, 334, 341, 353, 360, 379};
inline constexpr std::array<std::int16_t, 4> kTidewaterX5{127, 139, 140, 156};
inline constexpr std::array<std::int16_t, 4> kTidewaterY5{321, 367, 376, 368};
// The last point here repeats the first. A polygon region is closed from its last point back to
// its first anyway, so the repeat closes on a zero-length edge and changes nothing.
inline constexpr std::array<std::int16_t, 7> kTidewaterX6{102, 158, 145, 133, 116, 102, 102};
inline constexpr std::array<std::int16_t, 7> kTidewaterY6{129, 123, 353, 345, 258, 148, 129};
inline constexpr std::array<std::int16_t, 29> kTidewaterX7{139, 137, 132, 129, 124, 122, 119, 119, 126, 136,
                                                           143, 145, 146, 145, 146, 153, 157, 169, 178, 182,
                                                           181, 179, 181, 181, 180, 179, 179, 184, 188};
inline constexpr std::array<std::int16_t, 29> kTidewaterY7{389, 393, 397, 399, 399, 402, 413, 420, 423, 423,
                                                           423, 425, 435, 439, 447, 451, 453, 453, 449, 445,
                                                           442, 442, 439, 434, 420, 415, 414, 409, 409};

// Lattice has two polygons, of 114 and 37 points. The sizes of these arrays match the counts in
// kLatticePolygons.
inline constexpr std::array<std::int16_t, 114> kLatticeX1{
    148, 144, 141, 137, 132, 128, 124, 123, 120, 119, 117, 117, 112, 104, 96,  89,  79,  73,  67,  65,  61,  58, 55,
    54,  50,  49,  41,  41,  42,  36,  34,  34,  32,  33,  32,  32,  33,  33,  40,  46,  50,  54,  57,  60,  68, 70,
    74,  78,  82,  87,  92,  95,  95,  96,  97,  96,  95,  94,  93,  91,  89,  84,  82,  80,  80,  82,  83,  84, 83,
    82,  78,  72,  64,  58,  53,  49,  41,  34,  27,  21,  15,  9,   6,   3,   0,   0,   0,   4,   4,   5,   8,  12,
    26,  36,  58,  77,  85,  93,  97,  99,  102, 109, 117, 126, 136, 138, 141, 160, 156, 157, 155, 152, 148, 148};
inline constexpr std::array<std::int16_t, 114> kLatticeY1{
    72,  74,  77,  82,  86,  89,  90,  91,  85,  80,  76,  72,  68,  61,  52,  45,  34,  27,  21,  19,  12,  9,   5,
    2,   1,   0,   0,   0,   0,   5,   6,   10,  14,  16,  20,  24,  29,  30,  30,  33,  36,  38,  38,  42,  53,  58,
    68,  78,  84,  90,  95,  100, 102, 106, 110, 115, 120, 126, 132, 140, 148, 157, 167, 175, 187, 198, 202, 214, 226,
    235, 228, 219, 211, 201, 195, 189, 185, 183, 183, 183, 185, 189, 191, 195, 202, 207, 217, 230, 236, 245, 259, 270,
    285, 301, 333, 366, 380, 395, 401, 410, 417, 426, 436, 445, 451, 453, 453, 440, 443, 437, 427, 415, 408, 403};
// This 37-point pair is joined with Xor rather than Or; see kLatticePolygons.
inline constexpr std::array<std::int16_t, 37> kLatticeX2{
    146, 147, 139, 129, 134, 137, 139, 141, 145, 145, 145, 141, 135, 132, 128, 127, 121, 119, 116,
    111, 108, 104, 99,  88,  87,  85,  85,  85,  95,  98,  105, 108, 124, 132, 139, 146, 146};
inline constexpr std::array<std::int16_t, 37> kLatticeY2{
    294, 318, 323, 328, 338, 345, 358, 367, 376, 377, 403, 400, 392, 388, 387, 380, 373, 362, 356,
    350, 346, 344, 337, 319, 314, 306, 302, 300, 296, 295, 293, 293, 294, 294, 293, 293, 295};

// Obsidian's tables hold five polygons of 188, 10, 19, 17 and 13 points, matching
// kObsidianPolygons. Only the last, 13-point pair is joined with Xor.
inline constexpr std::array<std::int16_t, 188> kObsidianX1{
    147, 139, 130, 129, 126, 120, 114, 107, 103, 101, 101, 102, 105, 113, 119, 122, 123, 130, 138, 146, 151,
    155, 161, 165, 170, 175, 181, 182, 185, 189, 191, 190, 188, 190, 193, 196, 198, 205, 208, 210, 220, 222,
    217, 211, 206, 204, 202, 204, 209, 213, 217, 220, 221, 221, 224, 225, 226, 230, 233, 233, 233, 235, 237,
    243, 245, 246, 247, 248, 248, 251, 253, 254, 255, 256, 257, 257, 256, 256, 255, 255, 254, 253, 248, 246,
    242, 239, 237, 235, 232, 229, 220, 216, 212, 207, 199, 195, 191, 175, 170, 163, 153, 141, 134, 123, 112,
    100, 91,  86,  78,  73,  65,  55,  46,  41,  36,  32,  29,  27,  20,  15,  13,  12,  13,  13,  10,  8,
    5,   4,   4,   7,   7,   6,   6,   4,   4,   4,   5,   8,   11,  15,  24,  27,  31,  36,  40,  41,  42,
    40,  37,  37,  37,  37,  39,  39,  42,  45,  51,  54,  59,  60,  68,  72,  72,  77,  85,  89,  93,  98,
    100, 102, 102, 103, 109, 109, 107, 111, 114, 117, 119, 118, 120, 122, 125, 131, 137, 140, 143, 146};
inline constexpr std::array<std::int16_t, 188> kObsidianY1{
    141, 145, 153, 152, 135, 122, 112, 101, 95,  87,  86,  82,  77,  67,  58,  53,  52,  51,  50,  47,  46,
    44,  38,  35,  33,  32,  31,  32,  33,  38,  41,  45,  49,  52,  54,  59,  61,  62,  64,  63,  56,  52,
    53,  54,  51,  49,  46,  43,  40,  37,  37,  39,  44,  46,  42,  37,  35,  35,  37,  41,  43,  37,  34,
    38,  39,  45,  49,  53,  59,  55,  51,  48,  46,  42,  39,  35,  32,  27,  23,  20,  17,  13,  13,  13,
    10,  10,  10,  10,  8,   9,   11,  15,  17,  15,  12,  9,   8,   6,   6,   3,   3,   3,   3,   7,   12,
    17,  23,  26,  30,  32,  37,  43,  51,  61,  68,  75,  82,  85,  92,  99,  107, 114, 121, 125, 132, 141,
    149, 157, 167, 177, 185, 191, 193, 198, 203, 210, 217, 227, 234, 239, 250, 252, 256, 261, 268, 272, 275,
    279, 288, 296, 303, 312, 319, 327, 335, 343, 355, 360, 371, 374, 384, 387, 388, 388, 391, 392, 391, 386,
    382, 374, 363, 357, 348, 349, 351, 354, 360, 373, 378, 382, 388, 394, 397, 397, 394, 392, 389, 385};
inline constexpr std::array<std::int16_t, 10> kObsidianX2{281, 284, 287, 289, 283, 277, 270, 266, 263, 262};
inline constexpr std::array<std::int16_t, 10> kObsidianY2{412, 419, 424, 428, 424, 419, 414, 411, 410, 406};
inline constexpr std::array<std::int16_t, 19> kObsidianX3{244, 246, 251, 255, 258, 260, 262, 265, 269, 271,
                                                          263, 259, 253, 248, 240, 234, 228, 227, 227};
inline constexpr std::array<std::int16_t, 19> kObsidianY3{411, 416, 419, 425, 432, 436, 438, 442, 443, 446,
                                                          444, 443, 438, 434, 427, 420, 414, 411, 409};
inline constexpr std::array<std::int16_t, 17> kObsidianX4{219, 220, 222, 227, 230, 232, 234, 237, 242,
                                                          238, 227, 216, 212, 207, 200, 198, 197};
inline constexpr std::array<std::int16_t, 17> kObsidianY4{411, 416, 421, 426, 432, 434, 438, 443, 449,
                                                          450, 444, 434, 429, 423, 415, 411, 409};
inline constexpr std::array<std::int16_t, 13> kObsidianX5{145, 144, 135, 131, 133, 131, 131,
                                                          134, 136, 141, 145, 145, 147};
inline constexpr std::array<std::int16_t, 13> kObsidianY5{232, 280, 278, 273, 266, 259, 255,
                                                          250, 243, 239, 233, 229, 229};

} // namespace shapes

// The coordinate lookups: the listed value for a point index 0..n-1, 0 for any other index.
constexpr std::int16_t TidewaterX1(std::int16_t index) {
    // Each table gets its own named constexpr function so that a ShapePolygon can hold it as a
    // plain CoordinateLookup function pointer, as &TidewaterX1 does in kTidewaterPolygons below.
    return shapes::lookup(shapes::kTidewaterX1, index);
}
constexpr std::int16_t TidewaterY1(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterY1, index);
}
constexpr std::int16_t TidewaterX2(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterX2, index);
}
constexpr std::int16_t TidewaterY2(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterY2, index);
}
constexpr std::int16_t TidewaterX3(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterX3, index);
}
constexpr std::int16_t TidewaterY3(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterY3, index);
}
constexpr std::int16_t TidewaterX4(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterX4, index);
}
constexpr std::int16_t TidewaterY4(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterY4, index);
}
constexpr std::int16_t TidewaterX5(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterX5, index);
}
constexpr std::int16_t TidewaterY5(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterY5, index);
}
constexpr std::int16_t TidewaterX6(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterX6, index);
}
constexpr std::int16_t TidewaterY6(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterY6, index);
}
constexpr std::int16_t TidewaterX7(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterX7, index);
}
constexpr std::int16_t TidewaterY7(std::int16_t index) {
    return shapes::lookup(shapes::kTidewaterY7, index);
}

// The Lattice lookups follow the same pattern, one function per table, for the two Lattice
// polygons.
constexpr std::int16_t LatticeX1(std::int16_t index) {
    return shapes::lookup(shapes::kLatticeX1, index);
}
constexpr std::int16_t LatticeY1(std::int16_t index) {
    return shapes::lookup(shapes::kLatticeY1, index);
}
constexpr std::int16_t LatticeX2(std::int16_t index) {
    return shapes::lookup(shapes::kLatticeX2, index);
}
constexpr std::int16_t LatticeY2(std::int16_t index) {
    return shapes::lookup(shapes::kLatticeY2, index);
}

// The Obsidian lookups likewise cover its five tables pairwise, X and Y.
constexpr std::int16_t ObsidianX1(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianX1, index);
}
constexpr std::int16_t ObsidianY1(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianY1, index);
}
constexpr std::int16_t ObsidianX2(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianX2, index);
}
constexpr std::int16_t ObsidianY2(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianY2, index);
}
constexpr std::int16_t ObsidianX3(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianX3, index);
}
constexpr std::int16_t ObsidianY3(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianY3, index);
}
constexpr std::int16_t ObsidianX4(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianX4, index);
}
constexpr std::int16_t ObsidianY4(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianY4, index);
}
constexpr std::int16_t ObsidianX5(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianX5, index);
}
constexpr std::int16_t ObsidianY5(std::int16_t index) {
    return shapes::lookup(shapes::kObsidianY5, index);
}

using CoordinateLookup = std::int16_t (*)(std::int16_t);

// One polygon of a skin: its point i is (x(i), y(i)) for i from 0 to points - 1, and mode says how
// it joins the region built from the body and the earlier polygons.
struct ShapePolygon {
    // This is the count of indexes passed to x and y. It must not exceed the lookup table's size,
    // or the extra points read 0 and fall at the design origin.
    std::int16_t points;
    CoordinateLookup x;
    CoordinateLookup y;
    // Or adds the polygon to the region built so far. Xor keeps only the points inside exactly one
    // of the two, so where the polygon overlaps the region it cuts a hole, and elsewhere it adds.
    CombineMode mode;
};

// The body rectangle and its corner ellipse, in design pixels. The x2 and y2 values are exclusive,
// as CreateRoundRectRgn takes them. Tidewater's body, for example, spans 650 - 165 = 485 by 411 -
// 68 = 343 design pixels.
struct ShapeRoundRect {
    std::int16_t x1, y1, x2, y2;
    std::int16_t ellipseWidth, ellipseHeight;
};

// A whole skin outline: the round-rectangle body first, then each polygon combined in turn in the
// order listed. Because of Xor, the order of the polygons can change the result.
struct SkinShape {
    ShapeRoundRect body;
    // This view points into the static constexpr polygon arrays below, so it owns nothing and
    // stays valid for the program's lifetime.
    std::span<const ShapePolygon> polygons;
};

namespace shapes {

// All seven Tidewater polygons use Or. Union does not depend on order, so the Tidewater region is
// the same whatever order these polygons are listed in.
inline constexpr std::array<ShapePolygon, 7> kTidewaterPolygons{{
    ShapePolygon{8, &TidewaterX1, &TidewaterY1, CombineMode::Or},
    ShapePolygon{6, &TidewaterX2, &TidewaterY2, CombineMode::Or},
    ShapePolygon{48, &TidewaterX3, &TidewaterY3, CombineMode::Or},
    ShapePolygon{56, &TidewaterX4, &TidewaterY4, CombineMode::Or},
    ShapePolygon{4, &TidewaterX5, &TidewaterY5, CombineMode::Or},
    ShapePolygon{7, &TidewaterX6, &TidewaterY6, CombineMode::Or},
    ShapePolygon{29, &TidewaterX7, &TidewaterY7, CombineMode::Or},
}};
// The 114-point polygon is ORed onto the body, then the 37-point polygon is XORed. Points inside
// both shapes drop out, and points only in the second polygon are added.
inline constexpr std::array<ShapePolygon, 2> kLatticePolygons{{
    ShapePolygon{114, &LatticeX1, &LatticeY1, CombineMode::Or},
    ShapePolygon{37, &LatticeX2, &LatticeY2, CombineMode::Xor},
}};
// The four Or polygons are combined first, and the 13-point Xor polygon comes last, so it cuts
// from or adds to the full union of the body and the other four.
inline constexpr std::array<ShapePolygon, 5> kObsidianPolygons{{
    ShapePolygon{188, &ObsidianX1, &ObsidianY1, CombineMode::Or},
    ShapePolygon{10, &ObsidianX2, &ObsidianY2, CombineMode::Or},
    ShapePolygon{19, &ObsidianX3, &ObsidianY3, CombineMode::Or},
    ShapePolygon{17, &ObsidianX4, &ObsidianY4, CombineMode::Or},
    ShapePolygon{13, &ObsidianX5, &ObsidianY5, CombineMode::Xor},
}};
} // namespace shapes

// The braces list the body as x1, y1, x2, y2, ellipseWidth, ellipseHeight. MakeSkinRegion builds
// at scale 1 and offset 0, so on a 15-twips screen x2 = 650 stays 650. On a 7.5-twips screen it
// becomes 650 × 15 / 7.5 = 1300 device pixels.
inline constexpr SkinShape kTidewaterShape{{165, 68, 650, 411, 28, 24}, shapes::kTidewaterPolygons};
// Lattice's body is 649 - 145 = 504 by 413 - 68 = 345 design pixels, with a corner ellipse of 26
// by 28.
inline constexpr SkinShape kLatticeShape{{145, 68, 649, 413, 26, 28}, shapes::kLatticePolygons};
// Obsidian's body is 650 - 146 = 504 by 412 - 66 = 346 design pixels, with the same 26 by 28
// corner ellipse as Lattice.
inline constexpr SkinShape kObsidianShape{{146, 66, 650, 412, 26, 28}, shapes::kObsidianPolygons};

} // namespace kavrino::shell
