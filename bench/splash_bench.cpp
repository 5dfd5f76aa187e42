// bench_splash: the time one step of a splash takes to paint (the step's handler, which paints the two outlines
// before it returns), on screens of 1920 x 1080, 2600 x 2000 and 3840 x 2160 device pixels at 100 %, 150 % and
// 200 %, offscreen. A step lasts 15 ms; target: every step of both splashes in at most 5 ms. Beside it, for
// comparison, the first paint of the whole screen picture.
//
// Run without arguments it runs itself once per screen and scale (each a process of its own, as the scale is
// fixed at start-up), prints a table, and exits 1 when a target is missed. `bench_splash one WIDTH HEIGHT` measures
// the screen it is given.
#include <kavrino/shell/Program.h>
#include <kavrino/shell/splash.h>
#include <kavrino/toolkit/testing/doubles.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kTargetMs = 5.0;
constexpr int kRounds = 7;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A desktop with detail everywhere, so that no paint can take a short cut over plain colour.
QPixmap desktopPicture(const QSize& devicePixels, qreal ratio) {
    QImage image(devicePixels, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] = random.generate() | 0xFF000000u;
        }
    }
    QPixmap picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

struct Timing {
    double worstStepMs = 0; // the slowest step, its median over the rounds
    double meanStepMs = 0;
    double fullPaintMs = 0; // the whole splash painted once
};

// Shows the splash, holds its own timer back and times each step the handler takes, over several rounds.
template <class Make> Timing timeSteps(Make make, int steps) {
    std::vector<std::vector<double>> perStep(static_cast<std::size_t>(steps));
    std::vector<double> full;
    for (int round = 0; round < kRounds; ++round) {
        auto splash = make();
        splash->formLoad();
        splash->Timer1->setInterval(3'600'000);
        splash->show();
        if (!QTest::qWaitForWindowExposed(splash.get()) ||
            !QTest::qWaitFor([&] { return splash->Timer1->isEnabled(); }, 5000)) {
            std::fprintf(stderr, "the splash did not come on screen\n");
            std::exit(2);
        }
        QElapsedTimer clock;
        clock.start();
        splash->repaint();
        full.push_back(clock.nsecsElapsed() / 1e6);
        for (int step = 0; step < steps; ++step) {
            clock.restart();
            splash->Timer1_Timer();
            perStep[static_cast<std::size_t>(step)].push_back(clock.nsecsElapsed() / 1e6);
        }
        splash->hide();
    }
    Timing timing;
    double sum = 0;
    for (const auto& times : perStep) {
        const double m = median(times);
        timing.worstStepMs = std::max(timing.worstStepMs, m);
        sum += m;
    }
    timing.meanStepMs = sum / steps;
    timing.fullPaintMs = median(full);
    return timing;
}

// Leaves the process running: the start-up splash's last step would show the Password Generator.
struct Host : kavrino::shell::SplashHost {
    void showFormUtama() override {}
    void unloadSplash() override {}
};

int measureOne(int argc, char** argv) {
    QApplication app(argc, argv);
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen->devicePixelRatio();
    const QSize device = (QSizeF(screen->geometry().size()) * ratio).toSize();
    if (device != QSize(width, height)) {
        std::fprintf(stderr, "the screen is %d x %d, not %d x %d\n", device.width(), device.height(), width, height);
        return 2;
    }
    kavrino::toolkit::testing::FakeServices fakes;
    fakes.desktop.screen = desktopPicture(device, ratio);
    fakes.settings.values[QStringLiteral("Skin/PG")] = QStringLiteral("4"); // no skin: nothing but the splash
    fakes.clock.set(QDateTime(QDate(2026, 3, 1), QTime(9, 0, 1)));          // towards the upper right
    kavrino::shell::Program program(fakes.services());
    Host host;
    // The start-up splash's nine steps before the hand-over, and the exit splash's nine before the end.
    const Timing start = timeSteps(
        [&] { return std::make_unique<kavrino::shell::Splash>(fakes.services(), program, program.regions(), host); },
        9);
    const Timing exit = timeSteps([&] { return std::make_unique<kavrino::shell::Splash2>(fakes.services()); }, 9);
    std::printf("%.3f %.3f %.3f %.3f %.3f\n", std::max(start.worstStepMs, exit.worstStepMs),
                (start.meanStepMs + exit.meanStepMs) / 2, start.fullPaintMs, start.worstStepMs, exit.worstStepMs);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "one") {
        return measureOne(argc, argv);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QSize screens[] = {{1920, 1080}, {2600, 2000}, {3840, 2160}};
    const char* scales[] = {"1", "1.5", "2"};
    int missed = 0;
    std::printf("one step of a splash, painted (median of %d rounds; target <= %.0f ms)\n", kRounds, kTargetMs);
    std::printf("%-12s %6s %10s %10s %12s  %s\n", "screen", "scale", "worst ms", "mean ms", "full ms", "verdict");
    for (const QSize& size : screens) {
        // The offscreen platform takes its screen from a file: size in device pixels, 96 dpi.
        const QString config = dir.filePath(QStringLiteral("screen-%1x%2.json").arg(size.width()).arg(size.height()));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            return 2;
        }
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                  "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
        file.close();
        for (const char* scale : scales) {
            QProcess one;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
            one.setProcessEnvironment(env);
            one.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            one.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("one"), QString::number(size.width()), QString::number(size.height())});
            one.waitForFinished(600'000);
            const QList<QByteArray> figures = one.readAllStandardOutput().trimmed().split(' ');
            const QString screen = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            if (one.exitCode() != 0 || figures.size() < 3) {
                std::printf("%-12s %6s  failed\n", qPrintable(screen), scale);
                ++missed;
                continue;
            }
            const double worst = figures[0].toDouble();
            const bool ok = worst <= kTargetMs;
            missed += ok ? 0 : 1;
            std::printf("%-12s %6s %10.2f %10.2f %12.2f  %s\n", qPrintable(screen), scale, worst, figures[1].toDouble(),
                        figures[2].toDouble(), ok ? "ok" : "MISSED");
        }
    }
    return missed == 0 ? 0 : 1;
}
