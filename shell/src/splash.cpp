#include <kavrino/shell/splash.h>

#include <kavrino/toolkit/convert.h>
#include <kavrino/tools/Settings.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace kavrino::shell {

void CaptureScreenToForm(toolkit::Form& frm, toolkit::Desktop& desktop) {
    const QPixmap screen = desktop.grabScreen();
    if (!screen.isNull()) {
        frm.setPicture(screen);
    }
}

namespace {

// The design's 1 ms timer could tick only every 15 ms or so: its users saw about 150 ms of animation.
constexpr int kStepMs = 15;

QRect screenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
}

// The outlines are light with a dark edge, so that they show over any desktop.
void makeOutlines(toolkit::Form& window, std::array<toolkit::Shape*, OutlineCount>& outlines) {
    for (int i = 0; i < OutlineCount; ++i) {
        auto* outline = new toolkit::Shape(&window, toolkit::Shape::Kind::Rectangle);
        outline->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        outline->setBorder(QColor(235, 245, 255), 2);
        outline->resize(outlineWidth(i), outlineHeight(i));
        outline->hide();
        outlines[static_cast<std::size_t>(i)] = outline;
    }
}

// The animation begins once the splash is on screen with its picture, so that its first outline is seen for a
// whole step however long the load and the first paint took.
void startOnceShown(toolkit::Timer& timer, bool& started, QWidget& window) {
    if (started) {
        return;
    }
    started = true;
    QTimer::singleShot(0, &window, [&timer] { timer.setEnabled(true); });
}

// Paints a step's two outlines at once: the next step never comes before this one is on screen, and only their
// sides are painted.
void paintStep(QWidget& window, const toolkit::Shape& hidden, const toolkit::Shape& shown) {
    if (!window.isVisible()) {
        return;
    }
    QRegion changed = hidden.mask().isEmpty() ? QRegion(hidden.rect()) : hidden.mask();
    changed.translate(hidden.pos());
    changed += (shown.mask().isEmpty() ? QRegion(shown.rect()) : shown.mask()).translated(shown.pos());
    window.repaint(changed);
}

// Design pixels in the window's device pixels, rounded half to even.
int devicePixels(double design, double ratio) {
    return static_cast<int>(toolkit::toLong(design * ratio));
}

// Covers the screen and centres every outline on it (halves rounded half to even when placed), in the screen's
// device pixels.
void coverScreen(toolkit::Form& window, std::array<toolkit::Shape*, OutlineCount>& outlines) {
    const QRect screen = screenGeometry();
    window.setInnerSize(screen.width(), screen.height());
    window.move(0, 0);
    const double ratio = window.devicePixelRatioF();
    const int width = devicePixels(window.width(), ratio);
    const int height = devicePixels(window.height(), ratio);
    for (int i = 0; i < OutlineCount; ++i) {
        const int outlineW = devicePixels(outlineWidth(i), ratio);
        const int outlineH = devicePixels(outlineHeight(i), ratio);
        const double left = width / 2.0 - outlineW / 2.0;
        const double top = height / 2.0 - outlineH / 2.0;
        outlines[static_cast<std::size_t>(i)]->setDeviceGeometry(
            QRect(static_cast<int>(toolkit::toLong(left)), static_cast<int>(toolkit::toLong(top)), outlineW, outlineH));
    }
}

} // namespace

// ---- Splash

Splash::Splash(const toolkit::Services& services, ToolWindows& windows, SkinRegions& regions, SplashHost& host,
               QWidget* parent)
    : toolkit::Form(parent), services_(services), windows_(windows), regions_(regions), host_(host) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Splash"));
    setBorderless(true);
    makeOutlines(*this, Shape1);
    Shape1[0]->show();
    Timer1 = new toolkit::Timer(this, kStepMs, false);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &toolkit::Timer::tick, this, &Splash::Timer1_Timer);
}

void Splash::formLoad() {
    coverScreen(*this, Shape1);
    CaptureScreenToForm(*this, services_.desktop);
    step_ = 0;
    currentSkin_ = tools::readSkin(services_.settings);
    std::optional<Skin> skin = currentSkin_ ? skinOf(*currentSkin_) : std::nullopt;
    if (currentSkin_ == tools::SkinNumber::Random) {
        const long long drawn = toolkit::roundHalfEven(services_.random.next() * 3, 0, 3);
        skin = drawn == 0 ? Skin::Tidewater : drawn == 1 ? Skin::Lattice : Skin::Obsidian;
    }
    if (skin) {
        ApplySkin(*skin, windows_, regions_);
    }
}

void Splash::Timer1_Timer() {
    if (step_ >= OutlineCount - 1) {
        return;
    }
    ++step_;
    Shape1[step_ - 1u]->hide();
    Shape1[step_]->show();
    if (step_ > OutlineCount - 2) {
        Timer1->setEnabled(false);
        host_.showFormUtama();
        host_.unloadSplash();
        return;
    }
    paintStep(*this, *Shape1[step_ - 1u], *Shape1[step_]);
}

void Splash::paintEvent(QPaintEvent* event) {
    toolkit::Form::paintEvent(event);
    startOnceShown(*Timer1, started_, *this);
}

// ---- Splash2

namespace {

struct Offset {
    int dx;
    int dy;
};

constexpr std::array<Offset, 4> kStepOffsets{{{-30, -25}, {90, -25}, {-20, 60}, {90, 60}}};

} // namespace

Splash2::Splash2(const toolkit::Services& services, QWidget* parent) : toolkit::Form(parent), services_(services) {
    setObjectName(QStringLiteral("Splash2"));
    setWindowTitle(QStringLiteral("Splash"));
    setBorderless(true);
    makeOutlines(*this, Shape1);
    Shape1[OutlineCount - 1]->show();
    Timer1 = new toolkit::Timer(this, kStepMs, false);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &toolkit::Timer::tick, this, &Splash2::Timer1_Timer);
}

void Splash2::formLoad() {
    coverScreen(*this, Shape1);
    CaptureScreenToForm(*this, services_.desktop);
    step_ = OutlineCount - 1;
    const QString seconds = toolkit::formatSs(services_.clock.now().time());
    direction_ = static_cast<std::uint8_t>(seconds.toInt() % 4);
}

void Splash2::Timer1_Timer() {
    if (step_ <= 0) {
        return;
    }
    --step_;
    const Offset offset = kStepOffsets[direction_];
    const double ratio = devicePixelRatioF();
    const QPoint from = Shape1[static_cast<std::size_t>(step_ + 1)]->deviceGeometry().topLeft();
    toolkit::Shape* next = Shape1[static_cast<std::size_t>(step_)];
    next->setDeviceGeometry(QRect(from + QPoint(devicePixels(offset.dx, ratio), devicePixels(offset.dy, ratio)),
                                  next->deviceGeometry().size()));
    Shape1[static_cast<std::size_t>(step_ + 1)]->hide();
    next->show();
    if (step_ == 0) {
        // Nothing may tick after the end, should the process outlive this call.
        Timer1->setEnabled(false);
        services_.desktop.quit();
        return;
    }
    paintStep(*this, *Shape1[static_cast<std::size_t>(step_ + 1)], *next);
}

void Splash2::paintEvent(QPaintEvent* event) {
    toolkit::Form::paintEvent(event);
    startOnceShown(*Timer1, started_, *this);
}

} // namespace kavrino::shell
