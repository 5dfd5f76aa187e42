// Pictures for the screen's density: NAME.png is drawn for a device pixel ratio of 1, its twin NAME@2x.png at
// twice the size for denser screens.
#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

namespace kavrino::toolkit {

// The picture at path for a device pixel ratio: at 1 (or below) the picture itself; above 1 its @2x twin, scaled
// down (smoothly) to the ratio's size when the ratio is not 2. The result carries the ratio, so that it is drawn
// at the size of the 1x picture in the window's pixels. Without a twin, the picture itself.
QPixmap pictureFor(const QString& path, qreal devicePixelRatio);

// The same for the ratio of the screen that window is on.
QPixmap pictureFor(const QString& path, const QWidget& window);

// "dir/name@2x.png" for "dir/name.png".
QString doubleSizePath(const QString& path);

} // namespace kavrino::toolkit
