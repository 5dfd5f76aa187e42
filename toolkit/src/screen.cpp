/*
 * Converts between twips and screen pixels using the primary screen's logical dots per inch. It
 * uses the design defaults when there is no screen, and when the screen reports no usable
 * resolution or ratio.
 */
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/screen.h>

#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace kavrino::toolkit {

namespace {

const QScreen* primary() {
    return QGuiApplication::primaryScreen();
}

double twipsPerPixel(double dpi) {
    // With 1440 twips to the inch, 96 dpi gives 15 twips per pixel. A zero or negative dpi falls
    // back to the design value.
    return dpi > 0 ? kTwipsPerInch / dpi : kDesignTwipsPerPixel;
}

int toPixels(double twips, double perPixel) {
    // The result is rounded half to even with int's limits passed as bounds, so 22.5 becomes 22
    // before the cast.
    return static_cast<int>(
        roundHalfEven(twips / perPixel, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QSize screenPixels() {
    const QScreen* screen = primary();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

double twipsPerPixelX() {
    const QScreen* screen = primary();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchX() : kDesignDpi);
}

double twipsPerPixelY() {
    const QScreen* screen = primary();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchY() : kDesignDpi);
}

double devicePixelRatio() {
    const QScreen* screen = primary();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    // A zero or negative ratio is treated as 1, so the deviceTwips divisions below never divide by
    // zero.
    return ratio > 0 ? ratio : 1.0;
}

double deviceTwipsPerPixelX() {
    return twipsPerPixelX() / devicePixelRatio();
}

double deviceTwipsPerPixelY() {
    return twipsPerPixelY() / devicePixelRatio();
}

double screenWidthTwips() {
    return screenPixels().width() * twipsPerPixelX();
}

int twipsToPixelsX(double twips) {
    return toPixels(twips, twipsPerPixelX());
}
int twipsToPixelsY(double twips) {
    return toPixels(twips, twipsPerPixelY());
}

} // namespace kavrino::toolkit
