// A tool-window-sized form carrying each skin, shown on a real X server and checked against a screenshot: outside
// the skin's region the screen shows what lies beneath, inside it shows the window. The tests of a screen at
// 200 % run only in a process started with QT_SCALE_FACTOR=2 (see CMakeLists.txt); the others only at 100 %.
#include <kavrino/shell/regions.h>
#include <kavrino/shell/skin_regions.h>
#include <kavrino/shell/skins.h>
#include <kavrino/shell/splash.h>
#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/pictures.h>
#include <kavrino/toolkit/platform/qt_desktop.h>
#include <kavrino/toolkit/platform/x11_window_shapes.h>
#include <kavrino/toolkit/screen.h>
#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/toolkit/window_shapes.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace kavrino::shell {
namespace {

constexpr QPoint kAt(120, 90);

struct Probe {
    Skin skin;
    const char* name;
    QPoint inside;  // inside the region, on the background picture
    QPoint outside; // outside the region
    QPoint hole;    // a cut-out hole, or (-1, -1)
};

// The chrome and the banner line as a tool window carries them.
void dress(toolkit::Form& window) {
    for (int t = 0; t < 4; ++t) {
        auto* tab = new QLabel(&window);
        const bool own = t == 0;
        tab->setPixmap(
            toolkit::pictureFor(QStringLiteral(":/chrome/tab%1_%2.png").arg(t).arg(own ? "high" : "normal"), window));
        tab->setGeometry(234 + 102 * t, own ? 96 : 99, 100, 25);
    }
    const char* buttons[3] = {"options", "minimise", "close"};
    const int lefts[3] = {578, 600, 621};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QLabel(&window);
        button->setPixmap(
            toolkit::pictureFor(QStringLiteral(":/chrome/%1_normal.png").arg(QLatin1String(buttons[i])), window));
        button->setGeometry(lefts[i], 72, i == 0 ? 19 : 17, 17);
    }
    auto* line = new toolkit::Line(&window);
    line->setColor(Qt::white);
    line->setPoints(648, 392, 200, 392);
}

// A tool-sized borderless window with the picture and the skin's region, shown at `at` and settled on screen.
void showSkinned(toolkit::Form& window, QtRegions& api, SkinRegions& regions, Skin skin, const QPixmap& picture,
                 QPoint at) {
    window.setBorderless(true);
    window.setInnerSize(650, 453);
    window.setPicture(picture);
    ASSERT_EQ(api.SetWindowRgn(&window, MakeSkinRegion(skin, regions), true), 1);
    window.move(at);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
}

QImage screenNow() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

TEST(SkinnedWindowOnScreen, OutsideTheRegionShowsWhatLiesBeneath) {
    if (toolkit::devicePixelRatio() != 1.0) {
        GTEST_SKIP() << "a screen at 100 % only";
    }
    const Probe probes[] = {
        {Skin::Tidewater, "tidewater", {125, 100}, {50, 50}, {-1, -1}},
        {Skin::Lattice, "lattice", {20, 200}, {140, 20}, {120, 330}},
        {Skin::Obsidian, "obsidian", {60, 200}, {400, 430}, {138, 256}},
    };
    const QImage before = screenNow();
    ASSERT_FALSE(before.isNull());
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        toolkit::X11WindowShapes shapes;
        QtRegions api(shapes);
        SkinRegions regions(api, [] { return TwipsPerPixel{15, 15}; });
        toolkit::Form window;
        dress(window);
        showSkinned(window, api, regions, probe.skin, QPixmap(skinPicturePath(probe.skin, 0)), kAt);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const QImage shot = screenNow();
        const QImage picture = window.picture().toImage();

        const auto screenAt = [&](QPoint p) { return shot.pixelColor(kAt + p).rgb(); };
        const auto beneath = [&](QPoint p) { return before.pixelColor(kAt + p).rgb(); };
        EXPECT_EQ(screenAt(probe.inside), picture.pixelColor(probe.inside).rgb());
        EXPECT_EQ(screenAt({400, 240}), picture.pixelColor(400, 240).rgb());
        EXPECT_EQ(screenAt(probe.outside), beneath(probe.outside));
        EXPECT_NE(beneath(probe.outside), picture.pixelColor(probe.outside).rgb());
        if (probe.hole.x() >= 0) {
            EXPECT_EQ(screenAt(probe.hole), beneath(probe.hole));
        }
        // The root beneath is checkered, so a whole run of pixels outside must match it, not one by chance.
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(screenAt({2 + x, 2}), beneath({2 + x, 2}));
        }

        window.hide();
        QTest::qWait(100);
    }
}

// ---- a screen at 200 %

bool atDoubleDensity() {
    return toolkit::devicePixelRatio() == 2.0;
}

// The region a window of the skin gets on this screen, in device pixels.
QRegion deviceRegion(Skin skin) {
    toolkit::X11WindowShapes shapes;
    QtRegions api(shapes);
    SkinRegions regions(api);
    return *api.region(MakeSkinRegion(skin, regions));
}

// How many pairs of device rows 2k, 2k + 1 differ in which of the window's pixels are covered. A mask cut in
// logical pixels and doubled has none.
int rowPairsThatDiffer(const std::function<bool(int, int)>& inside) {
    int differ = 0;
    for (int y = 0; y + 1 < 906; y += 2) {
        for (int x = 0; x < 1300; ++x) {
            if (inside(x, y) != inside(x, y + 1)) {
                ++differ;
                break;
            }
        }
    }
    return differ;
}

TEST(SkinnedWindowAtDoubleDensity, OutlineIsCutInDevicePixels) {
    if (!atDoubleDensity()) {
        GTEST_SKIP() << "run with QT_SCALE_FACTOR=2";
    }
    EXPECT_EQ(screenTwipsPerPixel().x, 7.5f);
    EXPECT_EQ(screenTwipsPerPixel().y, 7.5f);
    struct Pixel {
        int x, y;
        bool inside;
    };
    struct DevicePixelProbe {
        Skin skin;
        const char* name;
        std::vector<Pixel> pixels; // in design pixels
    };
    const DevicePixelProbe probes[] = {
        {Skin::Tidewater,
         "tidewater",
         {{400, 240, true},
          {125, 100, true},
          {100, 231, true},
          {165, 430, true},
          {50, 50, false},
          {30, 200, false},
          {300, 30, false},
          {600, 440, false}}},
        {Skin::Lattice,
         "lattice",
         {{400, 240, true}, {20, 200, true}, {120, 330, false}, {140, 20, false}, {5, 5, false}}},
        {Skin::Obsidian,
         "obsidian",
         {{400, 240, true}, {60, 200, true}, {213, 418, true}, {138, 256, false}, {400, 430, false}, {10, 10, false}}},
    };
    const QPoint at(60, 50);      // logical
    const QPoint device = at * 2; // where the window starts on the screen's pixels
    const QImage before = screenNow();
    ASSERT_EQ(before.size(), QSize(1600, 1200));
    for (const DevicePixelProbe& probe : probes) {
        SCOPED_TRACE(probe.name);
        const QRegion region = deviceRegion(probe.skin);
        toolkit::X11WindowShapes shapes;
        QtRegions api(shapes);
        SkinRegions regions(api);
        toolkit::Form window;
        showSkinned(window, api, regions, probe.skin, toolkit::pictureFor(skinPicturePath(probe.skin, 0), window), at);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const QImage shot = screenNow();
        ASSERT_EQ(shot.size(), before.size());
        // The 2x picture, one to one on the screen's pixels.
        const QImage twin(toolkit::doubleSizePath(skinPicturePath(probe.skin, 0)));
        ASSERT_EQ(twin.size(), QSize(1300, 906));

        const auto screenAt = [&](int x, int y) { return shot.pixel(device.x() + x, device.y() + y); };
        const auto beneath = [&](int x, int y) { return before.pixel(device.x() + x, device.y() + y); };
        // Every device pixel of the window's rectangle: the picture inside the region, what lies beneath outside.
        QImage inside(1300, 906, QImage::Format_Grayscale8);
        inside.fill(0);
        {
            QPainter p(&inside);
            p.setClipRegion(region);
            p.fillRect(inside.rect(), Qt::white);
        }
        int wrong = 0;
        for (int y = 0; y < 906; ++y) {
            const uchar* in = inside.constScanLine(y);
            for (int x = 0; x < 1300; ++x) {
                const QRgb want = in[x] != 0 ? twin.pixel(x, y) : beneath(x, y);
                wrong += (screenAt(x, y) & 0xffffff) != (want & 0xffffff) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        // The outline, as the screen shows it, steps on single device rows.
        EXPECT_GT(rowPairsThatDiffer([&](int x, int y) { return screenAt(x, y) != beneath(x, y); }), 50);
        // The published pixels, at doubled coordinates: all four device pixels of each design pixel.
        for (const Pixel& p : probe.pixels) {
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const int x = 2 * p.x + d.x();
                const int y = 2 * p.y + d.y();
                EXPECT_EQ(region.contains(QPoint(x, y)), p.inside) << "(" << x << ", " << y << ")";
                if (p.inside) {
                    EXPECT_EQ(screenAt(x, y) & 0xffffff, twin.pixel(x, y) & 0xffffff) << "(" << x << ", " << y << ")";
                } else {
                    EXPECT_EQ(screenAt(x, y), beneath(x, y)) << "(" << x << ", " << y << ")";
                }
            }
        }
        window.hide();
        QTest::qWait(100);
    }
}

TEST(SkinnedWindowAtDoubleDensity, TheWindowSystemGetsTheRegionAndQtItsLogicalCover) {
    if (!atDoubleDensity()) {
        GTEST_SKIP() << "run with QT_SCALE_FACTOR=2";
    }
    struct Recording : toolkit::WindowShapes {
        std::vector<QRegion> shapes;
        bool setDeviceShape(QWidget&, const QRegion& devicePixels) override {
            shapes.push_back(devicePixels);
            return true;
        }
    } recording;
    QtRegions api(recording);
    SkinRegions regions(api);
    toolkit::Form window;
    window.setInnerSize(650, 453);
    const RegionHandle handle = MakeSkinRegion(Skin::Lattice, regions);
    const QRegion region = *api.region(handle);
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 1298, 906)); // the body ends at 649: 1298 device pixels
    ASSERT_EQ(api.SetWindowRgn(&window, handle, true), 1);
    ASSERT_EQ(recording.shapes.size(), 1u);
    EXPECT_EQ(recording.shapes[0], region);
    EXPECT_EQ(window.mask(), toolkit::logicalCover(region, 2.0));
    EXPECT_EQ(api.liveCount(), 0u);
}

TEST(SkinnedWindowAtDoubleDensity, ChromeShowsItsDoubleSizePictures) {
    if (!atDoubleDensity()) {
        GTEST_SKIP() << "run with QT_SCALE_FACTOR=2";
    }
    const QPoint at(60, 50);
    toolkit::X11WindowShapes shapes;
    QtRegions api(shapes);
    SkinRegions regions(api);
    toolkit::Form window;
    window.setBorderless(true);
    window.setInnerSize(650, 453);
    window.setPicture(toolkit::pictureFor(skinPicturePath(Skin::Tidewater, 0), window));
    dress(window);
    ASSERT_EQ(api.SetWindowRgn(&window, MakeSkinRegion(Skin::Tidewater, regions), true), 1);
    window.move(at);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
    const QImage shot = screenNow();
    // The close button's 2x picture, one to one where the button sits (621, 72).
    // Drawn here pixel for pixel (the "@2x" name alone gives an image a ratio of 2).
    QImage close(QStringLiteral(":/chrome/close_normal@2x.png"));
    close.setDevicePixelRatio(1);
    QImage background(toolkit::doubleSizePath(skinPicturePath(Skin::Tidewater, 0)));
    background.setDevicePixelRatio(1);
    const QImage shown = shot.copy(QRect((at + QPoint(621, 72)) * 2, close.size()));
    QImage onBackground(close.size(), QImage::Format_RGB32);
    {
        QPainter p(&onBackground);
        p.drawImage(0, 0, background.copy(QRect(QPoint(621, 72) * 2, close.size())));
        p.drawImage(0, 0, close);
    }
    // Blending may differ by a step or two of a channel; a 1x button blown up differs far more.
    int worst = 0;
    for (int y = 0; y < close.height(); ++y) {
        for (int x = 0; x < close.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = onBackground.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, 2);
}

TEST(SkinnedWindowAtDoubleDensity, ScreenSnapshotIsShownOneToOne) {
    if (!atDoubleDensity()) {
        GTEST_SKIP() << "run with QT_SCALE_FACTOR=2";
    }
    const QImage before = screenNow();
    toolkit::QtDesktop desktop;
    toolkit::Form cover;
    cover.setBorderless(true);
    cover.setInnerSize(800, 600);
    cover.move(0, 0);
    CaptureScreenToForm(cover, desktop);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    QTest::qWait(300);
    EXPECT_EQ(cover.picture().size(), QSize(1600, 1200));
    EXPECT_EQ(screenNow(), before);
}

TEST(SkinnedWindowAtDoubleDensity, SplashOutlinesSitOnDevicePixels) {
    if (!atDoubleDensity()) {
        GTEST_SKIP() << "run with QT_SCALE_FACTOR=2";
    }
    toolkit::testing::FakeServices fakes;
    QPixmap grey(1600, 1200);
    grey.fill(QColor(128, 128, 128));
    grey.setDevicePixelRatio(2);
    fakes.desktop.screen = grey;
    fakes.clock.set(QDateTime(QDate(2026, 3, 1), QTime(17, 42, 3))); // towards the lower right
    Splash2 splash(fakes.services());
    splash.formLoad();
    // Held at its first step: the animation would start once the window is painted.
    splash.Timer1->setInterval(3'600'000);
    // Centred in device pixels: the largest outline is 1230 x 820 on 1600 x 1200, so it starts at (185, 190),
    // a place that whole logical pixels cannot give.
    EXPECT_EQ(splash.Shape1[10]->deviceGeometry(), QRect(185, 190, 1230, 820));
    splash.Timer1_Timer();
    EXPECT_EQ(splash.Shape1[9]->deviceGeometry(), QRect(185 + 180, 190 + 120, 1110, 740));
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    QTest::qWait(300);
    const QImage shot = screenNow();
    const QRgb edge = QColor(235, 245, 255).rgb();
    const QRgb ground = QColor(128, 128, 128).rgb();
    const QRect r = splash.Shape1[9]->deviceGeometry();
    EXPECT_EQ(shot.pixel(r.topLeft()), edge);
    EXPECT_EQ(shot.pixel(r.topLeft() - QPoint(1, 1)), ground);
    EXPECT_EQ(shot.pixel(r.bottomRight()), edge);
    EXPECT_EQ(shot.pixel(r.bottomRight() + QPoint(1, 1)), ground);
    // A border two design pixels wide: four device pixels.
    EXPECT_EQ(shot.pixel(r.topLeft() + QPoint(3, 3)), edge);
    EXPECT_EQ(shot.pixel(r.topLeft() + QPoint(4, 4)), ground);
    EXPECT_EQ(shot.pixel(r.bottomRight() - QPoint(3, 3)), edge);
    EXPECT_EQ(shot.pixel(r.bottomRight() - QPoint(4, 4)), ground);
}

} // namespace
} // namespace kavrino::shell
