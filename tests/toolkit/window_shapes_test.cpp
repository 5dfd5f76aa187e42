#include <kavrino/toolkit/window_shapes.h>

#include <gtest/gtest.h>

namespace kavrino::toolkit {
namespace {

TEST(LogicalCover, CoversEveryDevicePixelWithWholeLogicalPixels) {
    struct Case {
        QRegion device;
        qreal ratio;
        QRegion logical;
    };
    QRegion steps; // a slanted edge cut in device pixels: one pixel per row
    for (int y = 0; y < 4; ++y) {
        steps += QRect(0, y, 10 + y, 1);
    }
    const Case cases[] = {
        {QRegion(3, 5, 7, 2), 1.0, QRegion(3, 5, 7, 2)}, // at 1 the region itself
        {QRegion(4, 6, 8, 2), 2.0, QRegion(2, 3, 4, 1)}, // whole logical pixels: exact
        {QRegion(3, 5, 2, 1), 2.0, QRegion(1, 2, 2, 1)}, // device 3..4 lies in logical 1..2
        {steps, 2.0, QRegion(0, 0, 6, 1) + QRegion(0, 1, 7, 1)},
        {QRegion(0, 0, 3, 3), 1.5, QRegion(0, 0, 2, 2)},
        {QRegion(), 2.0, QRegion()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logicalCover(c.device, c.ratio), c.logical) << "ratio " << c.ratio;
        // Nothing of the device region falls outside its cover.
        for (const QRect& r : c.device) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    EXPECT_TRUE(
                        c.logical.contains(QPoint(static_cast<int>(x / c.ratio), static_cast<int>(y / c.ratio))));
                }
            }
        }
    }
}

} // namespace
} // namespace kavrino::toolkit
