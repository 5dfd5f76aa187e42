#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/files.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kavrino::toolkit {

bool fileExists(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool deleteFile(const QString& path) {
    return fileExists(path) && QFile::remove(path);
}

bool copyFile(const QString& source, const QString& target) {
    if (!fileExists(source)) {
        return false;
    }
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) {
        return false; // copying a file onto itself would empty it
    }
    // Copy beside the target first, so that a failed copy leaves the old target as it was.
    const QString temporary = target + QStringLiteral(".kavrino-part");
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        QFile::remove(temporary);
        return false;
    }
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(temporary);
        return false;
    }
    return QFile::rename(temporary, target);
}

bool renameFile(const QString& source, const QString& target) {
    if (!fileExists(source) || target.isEmpty() || QFileInfo::exists(target)) {
        return false;
    }
    return QFile::rename(source, target);
}

bool writeTextLines(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& line : lines) {
        std::string bytes = toAnsi(line);
        bytes += "\r\n";
        if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

} // namespace kavrino::toolkit
