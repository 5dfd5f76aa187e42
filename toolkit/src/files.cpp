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
    // Written beside the target and swapped in whole, so that a failed copy leaves the old target as it was.
    QFile in(source);
    QSaveFile out(target);
    if (QFileInfo(target).isDir() || !in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0) {
            out.cancelWriting();
            return false;
        }
        if (got == 0) {
            break;
        }
        if (out.write(buffer, got) != got) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

bool renameFile(const QString& source, const QString& target) {
    if (!fileExists(source) || target.isEmpty() || QFileInfo::exists(target)) {
        return false;
    }
    return QFile::rename(source, target);
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error) {
    QSaveFile file(path);
    const auto fail = [&] {
        if (error) {
            *error = file.errorString();
        }
        file.cancelWriting();
        return false;
    };
    if (QFileInfo(path).isDir()) {
        if (error) {
            *error = QStringLiteral("It is a folder.");
        }
        return false;
    }
    // A new file is the user's alone (lists of passwords, messages); a replaced one keeps its mode.
    const bool fresh = !QFileInfo::exists(path);
    if (!file.open(QIODevice::WriteOnly) ||
        (fresh && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))) {
        return fail();
    }
    for (const QString& line : lines) {
        std::string bytes = toAnsi(line);
        bytes += "\r\n";
        if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
            return fail();
        }
    }
    return file.commit() || fail();
}

} // namespace kavrino::toolkit
