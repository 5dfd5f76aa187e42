// The primary screen's size and the twips (1/1440 inch) per pixel of its logical resolution.
#pragma once

#include <QSize>

namespace kavrino::toolkit {

inline constexpr double kTwipsPerInch = 1440.0;
// The 96 dpi every design was drawn at, and that Qt 6 reports at any scale.
inline constexpr double kDesignDpi = 96.0;
inline constexpr double kDesignTwipsPerPixel = kTwipsPerInch / kDesignDpi;

QSize screenPixels();
double twipsPerPixelX();
double twipsPerPixelY();
// Device pixels per logical pixel of the primary screen (2 on a screen scaled to 200 %).
double devicePixelRatio();
// Twips per device pixel: the twips per pixel divided by the device pixel ratio.
double deviceTwipsPerPixelX();
double deviceTwipsPerPixelY();
// Screen width in twips.
double screenWidthTwips();
// Twips to whole pixels, rounded half to even.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);

} // namespace kavrino::toolkit
