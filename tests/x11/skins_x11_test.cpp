// A tool-window-sized form carrying each skin, shown on a real X server and checked against a screenshot: outside
// the skin's region the screen shows what lies beneath, inside it shows the window.
#include <kavrino/shell/regions.h>
#include <kavrino/shell/skin_regions.h>
#include <kavrino/shell/skins.h>
#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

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

// Chrome and a few labels as a tool window carries them, for a picture that shows what the user sees.
void dress(toolkit::Form& window) {
    for (int t = 0; t < 4; ++t) {
        auto* tab = new QLabel(&window);
        const bool own = t == 0;
        tab->setPixmap(QPixmap(QStringLiteral(":/chrome/tab%1_%2.png").arg(t).arg(own ? "high" : "normal")));
        tab->setGeometry(234 + 102 * t, own ? 96 : 99, 100, 25);
    }
    const char* buttons[3] = {"options", "minimise", "close"};
    const int lefts[3] = {578, 600, 621};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QLabel(&window);
        button->setPixmap(QPixmap(QStringLiteral(":/chrome/%1_normal.png").arg(QLatin1String(buttons[i]))));
        button->setGeometry(lefts[i], 72, i == 0 ? 19 : 17, 17);
    }
    const char* captions[3] = {"Number of passwords :", "Password length :", "Characters :"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromLatin1(captions[i]), &window);
        label->setStyleSheet(QStringLiteral("color: white"));
        label->setGeometry(250, 145 + 30 * i, 160, 20);
        auto* box = new QLineEdit(&window);
        box->setGeometry(420, 145 + 30 * i, 200, 22);
    }
    auto* banner = new QLabel(QStringLiteral("K a v r i n o   1 . 0"), &window);
    banner->setStyleSheet(QStringLiteral("color: white"));
    banner->setGeometry(240, 395, 300, 14);
    auto* line = new toolkit::Line(&window);
    line->setColor(Qt::white);
    line->setPoints(648, 392, 200, 392);
}

QImage screenNow() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

TEST(SkinnedWindowOnScreen, OutsideTheRegionShowsWhatLiesBeneath) {
    const Probe probes[] = {
        {Skin::Tidewater, "tidewater", {125, 100}, {50, 50}, {-1, -1}},
        {Skin::Lattice, "lattice", {20, 200}, {140, 20}, {120, 330}},
        {Skin::Obsidian, "obsidian", {60, 200}, {400, 430}, {138, 256}},
    };
    const QImage before = screenNow();
    ASSERT_FALSE(before.isNull());
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        QtRegions api;
        SkinRegions regions(api, [] { return TwipsPerPixel{15, 15}; });
        toolkit::Form window;
        window.setBorderless(true);
        window.setInnerSize(650, 453);
        window.setPicture(QPixmap(skinPicturePath(probe.skin, 0)));
        dress(window);
        ASSERT_EQ(api.SetWindowRgn(&window, MakeSkinRegion(probe.skin, regions), true), 1);
        window.move(kAt);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300);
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

} // namespace
} // namespace kavrino::shell
