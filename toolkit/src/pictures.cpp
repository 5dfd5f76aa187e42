/*
 * Loads a picture for a high-density screen from a sibling file with "@2x" before the extension.
 * It falls back to the plain file when that twin does not load, and rescales the twin for ratios
 * other than 2.
 */
#include <kavrino/toolkit/pictures.h>

#include <QImage>
#include <QWidget>

#include <cmath>

namespace kavrino::toolkit {

QString doubleSizePath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // When there is no dot after the last slash there is no extension, so "img/logo" and
    // "img/.hidden" both just get "@2x" appended.
    if (dot <= slash + 1) {
        return path + QStringLiteral("@2x");
    }
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QPixmap pictureFor(const QString& path, qreal devicePixelRatio) {
    if (devicePixelRatio <= 1.0) {
        return QPixmap(path);
    }
    QImage twin(doubleSizePath(path));
    if (twin.isNull()) {
        return QPixmap(path);
    }
    twin.setDevicePixelRatio(2.0);
    // For a ratio of 1.5 and a 200 x 100 twin, the picture is scaled to 150 x 75 device pixels,
    // which is its 100 x 50 logical size at 1.5.
    if (devicePixelRatio != 2.0) {
        // The size the 1x picture takes on this screen, in device pixels.
        const QSize size(static_cast<int>(std::lround(twin.width() / 2.0 * devicePixelRatio)),
                         static_cast<int>(std::lround(twin.height() / 2.0 * devicePixelRatio)));
        twin = twin.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        twin.setDevicePixelRatio(devicePixelRatio);
    }
    return QPixmap::fromImage(std::move(twin));
}

QPixmap pictureFor(const QString& path, const QWidget& window) {
    return pictureFor(path, window.devicePixelRatioF());
}

} // namespace kavrino::toolkit
