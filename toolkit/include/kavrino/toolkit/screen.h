// The primary screen's size and the twips (1/1440 inch) per pixel of its logical resolution.
#pragma once

#include <QSize>

namespace kavrino::toolkit {

QSize screenPixels();
double twipsPerPixelX();
double twipsPerPixelY();
// Device pixels per logical pixel of the primary screen (2 on a screen scaled to 200 %).
double devicePixelRatio();
// Twips per device pixel: the twips per pixel divided by the device pixel ratio.
double deviceTwipsPerPixelX();
double deviceTwipsPerPixelY();
// Screen size in twips.
double screenWidthTwips();
double screenHeightTwips();
// Twips to whole pixels, rounded half to even.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);

} // namespace kavrino::toolkit
