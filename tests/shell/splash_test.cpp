/*
 * Tests the skin code and two splash windows. ApplySkin must give every tool window its skin
 * picture and region. The skin pictures and their double-size twins are checked on disk. Splash
 * picks a skin from a stored setting and grows outlines before handing over to FormUtama. Splash2
 * shrinks outlines towards a corner chosen by the clock's second and then ends the process.
 * SkinFixture wires fake services, a recording region API, SkinRegions on top of it, fake tool
 * windows and a host; tests call formLoad and Timer1_Timer directly or run the real event loop,
 * and PaintLog watches what each step repaints.
 */
#include "recording_regions.h"
#include "skin_fakes.h"

#include <kavrino/shell/splash.h>
#include <kavrino/toolkit/pictures.h>
#include <kavrino/toolkit/testing/doubles.h>

#include <QCryptographicHash>
#include <QFile>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace kavrino::shell {
namespace {

using testing::FakeSplashHost;
using testing::FakeToolWindows;
using testing::RecordingRegions;

// Gives 15 twips per pixel in each direction, which at 1440 twips to the inch is 96 pixels per
// inch; it is passed to SkinRegions as a function.
TwipsPerPixel fifteen() {
    return {15, 15};
}

// A pixel that only the given skin's region holds, and one that only the others hold.
struct SkinMark {
    QPoint onlyInside;
    QPoint outside;
};
// Tidewater and Lattice swap their two points, so each one's region fails the other's probe;
// Obsidian's outside point is Tidewater's inside point. A value outside the three gives two (0, 0)
// points.
SkinMark markOf(Skin skin) {
    switch (skin) {
    case Skin::Tidewater:
        return {{165, 430}, {20, 200}};
    case Skin::Lattice:
        return {{20, 200}, {165, 430}};
    case Skin::Obsidian:
        return {{213, 418}, {165, 430}};
    }
    return {};
}

// The skin that a loaded window carries, judged by its picture and its shape; nullopt for neither.
std::optional<Skin> skinOf(const toolkit::Form& window, int tool) {
    for (const Skin skin : {Skin::Tidewater, Skin::Lattice, Skin::Obsidian}) {
        const SkinMark mark = markOf(skin);
        // All three checks must pass, so a window with the right picture but another skin's region
        // still gives nullopt.
        if (window.picture().toImage() == QImage(skinPicturePath(skin, tool)) &&
            window.mask().contains(mark.onlyInside) && !window.mask().contains(mark.outside)) {
            return skin;
        }
    }
    return std::nullopt;
}

// Members are built in declaration order; regions refers to api and host to windows, so those must
// stay declared first.
struct SkinFixture : ::testing::Test {
    toolkit::testing::FakeServices fakes;
    RecordingRegions api;
    SkinRegions regions{api, fifteen};
    FakeToolWindows windows;
    FakeSplashHost host{windows};
};

// ---- ApplySkin

using ApplySkinTest = SkinFixture;

TEST_F(ApplySkinTest, EveryToolWindowGetsThePictureAndTheRegionInToolOrder) {
    for (const Skin skin : {Skin::Tidewater, Skin::Lattice, Skin::Obsidian}) {
        // Only the region recording is reset between skins; windows.loads is kept, so the check
        // below also shows that changing the skin builds no form again.
        api.calls.clear();
        api.windows.clear();
        ApplySkin(skin, windows, regions);
        EXPECT_EQ(windows.loads, (std::vector<int>{0, 1, 2, 3})); // loaded once, in this order
        ASSERT_EQ(api.windows.size(), 4u);
        for (int k = 0; k < ToolCount; ++k) {
            toolkit::Form* window = windows.loaded(k);
            ASSERT_NE(window, nullptr);
            // The k-th window that received a region must be tool k, so regions go out in tool
            // order.
            EXPECT_EQ(api.windows[static_cast<std::size_t>(k)], window);
            EXPECT_EQ(window->picture().size(), QSize(650, 453));
            EXPECT_EQ(skinOf(*window, k), skin) << "tool " << k;
        }
        int setCalls = 0;
        for (const auto& call : api.calls) {
            if (call.name == "SetWindowRgn") {
                ++setCalls;
                EXPECT_EQ(call.args[1], 1); // redraw
            }
        }
        EXPECT_EQ(setCalls, 4);
        EXPECT_EQ(api.real.liveCount(), 0u); // every region went to its window
    }
}

// Reads the resource files directly, with no window. The options button's normal picture is 19 x
// 17, while the other buttons' normal pictures are 17 x 17.
TEST(SkinPictures, EveryPictureIsThereInItsSize) {
    for (const Skin skin : {Skin::Tidewater, Skin::Lattice, Skin::Obsidian}) {
        for (int k = 0; k < ToolCount; ++k) {
            EXPECT_EQ(QImage(skinPicturePath(skin, k)).size(), QSize(650, 453))
                << skinPicturePath(skin, k).toStdString();
        }
    }
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(QImage(QStringLiteral(":/chrome/tab%1_high.png").arg(t)).size(), QSize(100, 25));
        EXPECT_EQ(QImage(QStringLiteral(":/chrome/tab%1_normal.png").arg(t)).size(), QSize(100, 25));
    }
    EXPECT_EQ(QImage(QStringLiteral(":/chrome/options_hover.png")).size(), QSize(19, 19));
    EXPECT_EQ(QImage(QStringLiteral(":/chrome/options_normal.png")).size(), QSize(19, 17));
    for (const char* name : {"minimise", "close"}) {
        EXPECT_EQ(QImage(QStringLiteral(":/chrome/%1_hover.png").arg(QLatin1String(name))).size(), QSize(19, 19));
        EXPECT_EQ(QImage(QStringLiteral(":/chrome/%1_normal.png").arg(QLatin1String(name))).size(), QSize(17, 17));
    }
}

// Every picture's name under ":/", at 1x.
QStringList everyPicture() {
    // Lists the same pictures as the size test in a fixed order: per skin and tool, then a high
    // and a normal picture for four tabs, then hover and normal for three buttons.
    QStringList names;
    for (const Skin skin : {Skin::Tidewater, Skin::Lattice, Skin::Obsidian}) {
        for (int k = 0; k < ToolCount; ++k) {
            names << skinPicturePath(skin, k);
        }
    }
    for (int t = 0; t < 4; ++t) {
        names << QStringLiteral(":/chrome/tab%1_high.png").arg(t) << QStringLiteral(":/chrome/tab%1_normal.png").arg(t);
    }
    for (const char* name : {"options", "minimise", "close"}) {
        names << QStringLiteral(":/chrome/%1_hover.png").arg(QLatin1String(name))
              << QStringLiteral(":/chrome/%1_normal.png").arg(QLatin1String(name));
    }
    return names;
}

TEST(SkinPictures, EveryPictureHasATwinOfTwiceItsSizeDrawnAnew) {
    for (const QString& name : everyPicture()) {
        SCOPED_TRACE(name.toStdString());
        const QImage single(name);
        const QImage twin(toolkit::doubleSizePath(name));
        ASSERT_FALSE(twin.isNull());
        EXPECT_EQ(twin.size(), single.size() * 2);
        // Drawn at twice the size, not blown up: some 2 x 2 block of the twin is not one colour.
        bool detail = false;
        // Walks the twin in aligned 2 x 2 blocks and stops at the first block whose four pixels
        // differ; a pixel-doubling upscale makes every block one colour, so detail would stay
        // false.
        for (int y = 0; y + 1 < twin.height() && !detail; y += 2) {
            for (int x = 0; x + 1 < twin.width() && !detail; x += 2) {
                const QRgb c = twin.pixel(x, y);
                detail = twin.pixel(x + 1, y) != c || twin.pixel(x, y + 1) != c || twin.pixel(x + 1, y + 1) != c;
            }
        }
        EXPECT_TRUE(detail);
    }
}

// The 1x pictures are what every screen at 100 % has shown so far; remaking them changes this table on purpose.
TEST(SkinPictures, SingleSizePicturesStayAsTheyWere) {
    // Pairs each path under ":/" with the first 16 hex digits of the SHA-256 of the file's bytes,
    // so a re-encoded file with the same pixels also fails.
    const std::pair<const char*, const char*> expected[] = {
        {"chrome/close_hover.png", "01cb2f80e29a97a8"},    {"chrome/close_normal.png", "e5823d1ca1e8f1ee"},
        {"chrome/minimise_hover.png", "d47955ea4ee26917"}, {"chrome/minimise_normal.png", "f454b8d3d0784124"},
        {"chrome/options_hover.png", "de0c4e4ddebc47be"},  {"chrome/options_normal.png", "db7606d952dce64e"},
        {"chrome/tab0_high.png", "db4fc4889e4ffa61"},      {"chrome/tab0_normal.png", "931e4bb0632c9272"},
        {"chrome/tab1_high.png", "778d7f618e4b1c51"},      {"chrome/tab1_normal.png", "4ab58d72edcae76e"},
        {"chrome/tab2_high.png", "6461774d2bb7542c"},      {"chrome/tab2_normal.png", "60174eae5349f059"},
        {"chrome/tab3_high.png", "9af5fec3b9d8eca3"},      {"chrome/tab3_normal.png", "040e52c0dd5aef22"},
        {"skins/lattice/0.png", "a3e777b3e3774140"},       {"skins/lattice/1.png", "73315217d6929a6f"},
        {"skins/lattice/2.png", "f1240599deb30f35"},       {"skins/lattice/3.png", "00c2b479bfbac4ae"},
        {"skins/obsidian/0.png", "848aa7538ca83f66"},      {"skins/obsidian/1.png", "7e16cc8616ac7b2f"},
        {"skins/obsidian/2.png", "6d5f4f9956ab8d9c"},      {"skins/obsidian/3.png", "757af9018db2ccb3"},
        {"skins/tidewater/0.png", "adb3954888fa1b91"},     {"skins/tidewater/1.png", "424937d3e3ed74f5"},
        {"skins/tidewater/2.png", "2f11f565202ff0ae"},     {"skins/tidewater/3.png", "28807ccedb981b9b"},
    };
    // Only the lengths are compared, so a picture added to everyPicture without a table entry
    // fails here.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(everyPicture().size()));
    for (const auto& [name, prefix] : expected) {
        QFile file(QStringLiteral(":/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        EXPECT_EQ(hash.left(16).toStdString(), prefix) << name;
    }
}

TEST(SkinPictures, EachScreenGetsThePictureForItsDensity) {
    const QString name = skinPicturePath(Skin::Obsidian, 2);
    const QImage single(name);
    const QImage twin(toolkit::doubleSizePath(name));

    // At 1x (and below) the picture itself, untouched.
    for (const qreal ratio : {1.0, 0.75}) {
        const QPixmap picture = toolkit::pictureFor(name, ratio);
        // For ratios of 1 and below the pixmap keeps ratio 1; the images are compared after
        // conversion to RGB32 so that a different storage format alone does not fail the test.
        EXPECT_EQ(picture.devicePixelRatio(), 1.0);
        EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_RGB32),
                  single.convertToFormat(QImage::Format_RGB32));
    }
    // At 2x the twin, drawn at the 1x picture's size.
    const QPixmap doubled = toolkit::pictureFor(name, 2.0);
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    // 1300 x 906 pixels at ratio 2 give 650 x 453 device-independent pixels.
    EXPECT_EQ(doubled.deviceIndependentSize(), QSizeF(650, 453));
    EXPECT_EQ(doubled.toImage().convertToFormat(QImage::Format_RGB32), twin.convertToFormat(QImage::Format_RGB32));
    // At 1.5x the twin scaled down, never the 1x picture scaled up.
    const QPixmap between = toolkit::pictureFor(name, 1.5);
    EXPECT_EQ(between.devicePixelRatio(), 1.5);
    // 650 x 1.5 = 975 and 453 x 1.5 = 679.5, which is expected as 680.
    EXPECT_EQ(between.size(), QSize(975, 680));
    const QImage fromTwin = twin.scaled(975, 680, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage fromSingle = single.scaled(975, 680, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(between.toImage().convertToFormat(QImage::Format_RGB32), fromTwin.convertToFormat(QImage::Format_RGB32));
    // Shows that the two scalings really differ, so the equality above picks out the twin and not
    // the 1x picture.
    EXPECT_NE(between.toImage().convertToFormat(QImage::Format_RGB32),
              fromSingle.convertToFormat(QImage::Format_RGB32));
    // A picture without a twin is used as it is.
    EXPECT_EQ(toolkit::pictureFor(QStringLiteral(":/no/such.png"), 2.0).isNull(), true);
    // doubleSizePath puts @2x before the .png extension.
    EXPECT_EQ(toolkit::doubleSizePath(QStringLiteral(":/chrome/close_normal.png")), ":/chrome/close_normal@2x.png");
}

// ---- Splash

using SplashTest = SkinFixture;

// Each case builds its own services, tool windows and host, so loads, draws and region calls from
// one case cannot leak into the next.
TEST_F(SplashTest, SkinNumberChoosesTheSkin) {
    using tools::SkinNumber;
    struct Case {
        std::optional<QString> stored;         // nullopt: nothing stored
        std::optional<double> drawn;           // the random value for "3"
        std::optional<SkinNumber> currentSkin; // what the splash read
        std::optional<Skin> skin;
    };
    // The random cases fit the draw times 3, rounded with halves to even: 1/6 gives 0.5 and then
    // Tidewater, 0.17 gives 0.51 and then Lattice, 0.5 gives 1.5 and then Obsidian, and 0.9999
    // gives 2.9997, which rounds to 3 and is Obsidian. Only the exact strings "0" to "3" are
    // accepted; "4", empty, " 0" and "00" give no skin.
    const Case cases[] = {
        {std::nullopt, std::nullopt, SkinNumber::Tidewater, Skin::Tidewater},
        {QStringLiteral("0"), std::nullopt, SkinNumber::Tidewater, Skin::Tidewater},
        {QStringLiteral("1"), std::nullopt, SkinNumber::Lattice, Skin::Lattice},
        {QStringLiteral("2"), std::nullopt, SkinNumber::Obsidian, Skin::Obsidian},
        {QStringLiteral("3"), 0.0, SkinNumber::Random, Skin::Tidewater},
        {QStringLiteral("3"), 1.0 / 6.0, SkinNumber::Random, Skin::Tidewater}, // 0.5 rounds to 0
        {QStringLiteral("3"), 0.17, SkinNumber::Random, Skin::Lattice},
        {QStringLiteral("3"), 0.49, SkinNumber::Random, Skin::Lattice},
        {QStringLiteral("3"), 0.5, SkinNumber::Random, Skin::Obsidian},    // 1.5 rounds to 2
        {QStringLiteral("3"), 0.9999, SkinNumber::Random, Skin::Obsidian}, // 3 is Obsidian too
        {QStringLiteral("4"), std::nullopt, std::nullopt, std::nullopt},
        {QStringLiteral(""), std::nullopt, std::nullopt, std::nullopt},
        {QStringLiteral(" 0"), std::nullopt, std::nullopt, std::nullopt},
        {QStringLiteral("00"), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("(none)")).toStdString());
        toolkit::testing::FakeServices services;
        if (c.stored) {
            services.settings.values[QStringLiteral("Skin/PG")] = *c.stored;
        }
        if (c.drawn) {
            services.random.queued.push_back(*c.drawn);
        }
        RecordingRegions calls;
        SkinRegions builder(calls, fifteen);
        FakeToolWindows tools;
        FakeSplashHost splashHost(tools);
        Splash splash(services.services(), tools, builder, splashHost);
        splash.formLoad();

        EXPECT_EQ(splash.CurrentSkin(), c.currentSkin);
        // A random value is drawn only for "3"; no other stored value may use one.
        EXPECT_EQ(services.random.draws, c.drawn ? 1 : 0);
        // Loading reads the setting and never writes it back, even when the value is rejected.
        EXPECT_TRUE(services.settings.writes.isEmpty());
        if (c.skin) {
            EXPECT_EQ(tools.loads, (std::vector<int>{0, 1, 2, 3}));
            for (int k = 0; k < ToolCount; ++k) {
                EXPECT_EQ(skinOf(*tools.loaded(k), k), c.skin) << "tool " << k;
            }
        } else {
            // A rejected value loads no tool window and makes no region call at load.
            EXPECT_TRUE(tools.loads.empty());
            EXPECT_TRUE(calls.calls.empty());
        }
    }
}

// Gives the fake desktop a one-colour pixmap the size of the primary screen; the splash must grab
// it exactly once and show it unchanged over the screen's whole geometry.
TEST_F(SplashTest, CoversTheScreenWithItsPictureAndCentresTheOutlines) {
    QPixmap screen(QGuiApplication::primaryScreen()->geometry().size());
    screen.fill(QColor(10, 200, 30));
    fakes.desktop.screen = screen;
    Splash splash(fakes.services(), windows, regions, host);
    splash.formLoad();

    EXPECT_EQ(fakes.desktop.grabs, 1);
    EXPECT_EQ(splash.picture().toImage(), screen.toImage());
    EXPECT_EQ(splash.geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(splash.windowTitle(), "Splash");
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    const QPoint centre = splash.rect().center();
    for (int i = 0; i < OutlineCount; ++i) {
        const toolkit::Shape* outline = splash.Shape1[static_cast<std::size_t>(i)];
        EXPECT_EQ(outline->objectName(), QStringLiteral("Shape1(%1)").arg(i));
        // Outline i is 15 + 60i by 10 + 40i pixels; for example outline 3 is 195 x 130.
        EXPECT_EQ(outline->size(), QSize(15 + 60 * i, 10 + 40 * i));
        // One pixel of slack, because an odd difference between the window and outline sizes
        // cannot be split evenly.
        EXPECT_LE(std::abs(outline->geometry().center().x() - centre.x()), 1);
        EXPECT_LE(std::abs(outline->geometry().center().y() - centre.y()), 1);
        EXPECT_EQ(outline->isHidden(), i != 0);
    }
    // Ten steps of at least 15 ms: an animation a user can see. It starts once the window is painted.
    EXPECT_GE(splash.Timer1->interval(), 15);
    EXPECT_FALSE(splash.Timer1->isEnabled());
}

// Drives the timer by hand: tick n leaves only outline n visible, and only the tenth tick may
// reach the host.
TEST_F(SplashTest, TenTicksGrowTheOutlineThenHandOver) {
    Splash splash(fakes.services(), windows, regions, host);
    splash.formLoad();
    for (int n = 1; n <= 10; ++n) {
        splash.Timer1_Timer();
        EXPECT_EQ(splash.step(), n);
        for (int i = 0; i < OutlineCount; ++i) {
            EXPECT_EQ(splash.Shape1[static_cast<std::size_t>(i)]->isHidden(), i != n)
                << "tick " << n << " outline " << i;
        }
        if (n < 10) {
            EXPECT_TRUE(host.events.isEmpty()) << "tick " << n;
        }
    }
    EXPECT_FALSE(splash.Timer1->isEnabled());
    EXPECT_EQ(host.events, (QStringList{"show FormUtama", "unload Splash"}));
    // The host showed FormUtama through the tool windows, so tool 0 is now loaded and visible.
    EXPECT_TRUE(windows.loaded(0)->isVisible());
    splash.Timer1_Timer(); // no eleventh step
    // The step stays at 10 and the host gets no third event.
    EXPECT_EQ(splash.step(), 10);
    EXPECT_EQ(host.events.size(), 2);
}

// With "4" stored no skin is applied at load, so no form is built during the first nine ticks. The
// tenth tick loads only tool 0 through showFormUtama, and that form has no picture and no mask.
TEST_F(SplashTest, WithoutASkinFormUtamaIsLoadedOnlyAtTheHandOver) {
    fakes.settings.values[QStringLiteral("Skin/PG")] = QStringLiteral("4");
    Splash splash(fakes.services(), windows, regions, host);
    splash.formLoad();
    for (int n = 1; n < 10; ++n) {
        splash.Timer1_Timer();
    }
    EXPECT_TRUE(windows.loads.empty());
    splash.Timer1_Timer();
    EXPECT_EQ(windows.loads, std::vector<int>{0});
    EXPECT_TRUE(windows.loaded(0)->picture().isNull());
    EXPECT_TRUE(windows.loaded(0)->mask().isEmpty());
}

// Uses real timers and the event loop. The test waits up to five seconds for the QPointer to
// become null, which happens when unloadSplash makes the FormInstance unload the splash.
TEST_F(SplashTest, RunsOnItsOwnTimerThroughTheEventLoop) {
    // The host the program gives it: show FormUtama, then unload the splash.
    struct UnloadingHost : SplashHost {
        FakeSplashHost& inner;
        std::function<void()> unload;
        UnloadingHost(FakeSplashHost& i, std::function<void()> u) : inner(i), unload(std::move(u)) {}
        void showFormUtama() override { inner.showFormUtama(); }
        void unloadSplash() override {
            inner.unloadSplash();
            unload();
        }
    };
    std::unique_ptr<toolkit::FormInstance<Splash>> instance;
    // The lambda reads instance only when it runs, and instance is assigned on the next statement,
    // before any tick can reach unloadSplash.
    UnloadingHost unloading(host, [&] { instance->unload(); });
    instance = std::make_unique<toolkit::FormInstance<Splash>>(
        [&] { return std::make_unique<Splash>(fakes.services(), windows, regions, unloading); });
    QPointer<Splash> splash = &instance->get();
    splash->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 5000));
    EXPECT_FALSE(instance->isLoaded());
    EXPECT_EQ(host.events, (QStringList{"show FormUtama", "unload Splash"}));
    EXPECT_TRUE(windows.loaded(0)->isVisible());
    // No setting is stored, so the splash chose Tidewater, as in the first SkinNumber case.
    EXPECT_EQ(skinOf(*windows.loaded(0), 0), Skin::Tidewater);
}

// ---- Splash2

using Splash2Test = SkinFixture;

// Every second from 0 to 59 must give direction second % 4; for example, second 57 gives 1.
TEST_F(Splash2Test, TheSecondChoosesTheDirection) {
    for (int second = 0; second < 60; ++second) {
        fakes.clock.set(QDateTime(QDate(2026, 3, 1), QTime(17, 42, second)));
        Splash2 splash(fakes.services());
        splash.formLoad();
        EXPECT_EQ(splash.direction(), second % 4) << "second " << second;
    }
}

TEST_F(Splash2Test, TenTicksShrinkTheOutlineTowardsTheCornerThenEndTheProcess) {
    struct Case {
        int second;
        QPoint move; // from the largest outline's top-left corner to the smallest's
    };
    // Seconds 0, 57, 2 and 3 give directions 0, 1, 2 and 3: the smallest outline ends up-left,
    // up-right, down-left and down-right of the largest.
    const Case cases[] = {{0, {-300, -250}}, {57, {900, -250}}, {2, {-200, 600}}, {3, {900, 600}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        toolkit::testing::FakeServices services;
        services.clock.set(QDateTime(QDate(2026, 3, 1), QTime(9, 0, c.second)));
        Splash2 splash(services.services());
        splash.formLoad();
        // Fresh services per case, so grabs and quits count this case alone.
        EXPECT_EQ(services.desktop.grabs, 1);
        EXPECT_EQ(splash.windowTitle(), "Splash");
        EXPECT_GE(splash.Timer1->interval(), 15);
        for (int i = 0; i < OutlineCount; ++i) {
            EXPECT_EQ(splash.Shape1[static_cast<std::size_t>(i)]->isHidden(), i != 10);
        }
        // Splash2 starts with outline 10 shown; each tick hides outline n + 1 and shows n = 10 -
        // tick.
        const QPoint start = splash.Shape1[10]->pos();
        for (int tick = 1; tick <= 10; ++tick) {
            const int n = 10 - tick;
            splash.Timer1_Timer();
            EXPECT_EQ(splash.step(), n);
            EXPECT_FALSE(splash.Shape1[static_cast<std::size_t>(n)]->isHidden());
            EXPECT_TRUE(splash.Shape1[static_cast<std::size_t>(n + 1)]->isHidden());
            // The process is asked to end on the tenth tick and on no earlier one.
            EXPECT_EQ(services.desktop.quits, tick == 10 ? 1 : 0) << "tick " << tick;
        }
        EXPECT_EQ(splash.Shape1[0]->pos() - start, c.move);
        EXPECT_EQ(splash.Shape1[0]->size(), QSize(15, 10));
        splash.Timer1_Timer(); // the process has ended: nothing more happens
        EXPECT_EQ(services.desktop.quits, 1);
    }
}

// ---- Both splashes on screen

// Records what a window paints, and what it has done by its first paint.
struct PaintLog : QObject {
    std::vector<QRegion> regions;
    bool timerEnabledAtFirstPaint = true;
    int stepAtFirstPaint = -1;
    std::function<int()> step;
    toolkit::Timer* timer = nullptr;

    // On the first paint, regions is still empty, so the timer state and step are captured only
    // then; timer and step must be set before the filter is installed. Returning false lets the
    // window paint as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (regions.empty()) {
                timerEnabledAtFirstPaint = timer->isEnabled();
                stepAtFirstPaint = step();
            }
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

// The pixels of the outline's sides, in its window: a band of `width` pixels inside its rectangle.
QRegion sides(const toolkit::Shape& outline, int width) {
    // For a 195 x 130 outline and width 2, this is the 2-pixel ring left after taking away the
    // inner 191 x 126 rectangle.
    const QRect r = outline.geometry();
    return QRegion(r).subtracted(QRegion(r.adjusted(width, width, -width, -width)));
}

// Loads the splash and waits 60 ms without showing it, then shows it. The first paint must come
// while the timer is still off and the first outline is shown, and must cover that outline's
// rectangle; the timer must then come on within two seconds.
template <class SplashWindow> void firstOutlineStaysUntilPainted(SplashWindow& splash, int firstOutline) {
    PaintLog log;
    log.timer = splash.Timer1;
    log.step = [&] { return splash.step(); };
    splash.installEventFilter(&log);
    splash.formLoad();
    // However long the load took, no step is due before the window is on screen.
    QTest::qWait(60);
    EXPECT_FALSE(splash.Timer1->isEnabled());
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.regions.empty(); }, 2000));
    EXPECT_FALSE(log.timerEnabledAtFirstPaint);
    // The first outline is index 0 at step 0 for Splash, and the last index at step OutlineCount -
    // 1 for Splash2.
    EXPECT_EQ(log.stepAtFirstPaint, firstOutline == 0 ? 0 : OutlineCount - 1);
    EXPECT_TRUE(log.regions.front().contains(splash.Shape1[static_cast<std::size_t>(firstOutline)]->geometry()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return splash.Timer1->isEnabled(); }, 2000));
    splash.removeEventFilter(&log);
}

TEST_F(SplashTest, TheAnimationStartsOnceTheFirstOutlineIsPainted) {
    Splash splash(fakes.services(), windows, regions, host);
    firstOutlineStaysUntilPainted(splash, 0);
    // The helper leaves the timer running; it is turned off here so that no further tick comes
    // while the test ends.
    splash.Timer1->setEnabled(false);
}

TEST_F(Splash2Test, TheAnimationStartsOnceTheFirstOutlineIsPainted) {
    Splash2 splash(fakes.services());
    firstOutlineStaysUntilPainted(splash, OutlineCount - 1);
    splash.Timer1->setEnabled(false);
}

// A step repaints the sides of the outline it hides and of the one it shows, before the next step can come; not
// the desktop picture they enclose.
template <class SplashWindow> void stepsPaintOnlyTheirOutlines(SplashWindow& splash, int ticks, int shown0) {
    splash.formLoad();
    // An interval of one hour keeps the real timer from ticking once it is enabled; the test calls
    // Timer1_Timer itself.
    splash.Timer1->setInterval(3'600'000); // the test steps it
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    ASSERT_TRUE(QTest::qWaitFor([&] { return splash.Timer1->isEnabled(); }, 2000));
    // Gives paints left over from the first show time to arrive before the log is installed.
    QTest::qWait(20);
    PaintLog log;
    log.timer = splash.Timer1;
    log.step = [&] { return splash.step(); };
    splash.installEventFilter(&log);
    int shown = shown0;
    for (int tick = 0; tick < ticks; ++tick) {
        SCOPED_TRACE(tick);
        const toolkit::Shape& before = *splash.Shape1[static_cast<std::size_t>(shown)];
        log.regions.clear();
        splash.Timer1_Timer();
        shown = splash.step();
        const toolkit::Shape& after = *splash.Shape1[static_cast<std::size_t>(shown)];
        ASSERT_EQ(log.regions.size(), 1u); // painted within the step
        const QRegion painted = log.regions.front();
        const QRegion window(splash.rect());
        // The new outline's sides must reach into the window, so the two equalities below cannot
        // pass on empty regions; this matters where later outlines reach past the screen.
        EXPECT_FALSE((sides(after, 2) & window).isEmpty());
        EXPECT_EQ((sides(before, 2) & window) - painted, QRegion());
        EXPECT_EQ((sides(after, 2) & window) - painted, QRegion());
        // Nothing inside the outlines: their sides and a few pixels of rounding only.
        const QRegion allowed = sides(before, 6) + sides(after, 6);
        EXPECT_EQ(painted - allowed, QRegion());
    }
    splash.removeEventFilter(&log);
}

TEST_F(SplashTest, EachStepPaintsOnlyTheTwoOutlines) {
    Splash splash(fakes.services(), windows, regions, host);
    // Nine ticks walk the shown outline from 0 to 9.
    stepsPaintOnlyTheirOutlines(splash, 9, 0);
}

TEST_F(Splash2Test, EachStepPaintsOnlyTheTwoOutlines) {
    fakes.clock.set(QDateTime(QDate(2026, 3, 1), QTime(9, 0, 0))); // towards the upper left, on screen
    Splash2 splash(fakes.services());
    stepsPaintOnlyTheirOutlines(splash, 6, OutlineCount - 1); // the later ones leave a small screen
}

} // namespace
} // namespace kavrino::shell
