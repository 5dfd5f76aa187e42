/*
 * Names and places the numbered text files that Save As proposes, and walks a path up to a folder
 * that exists.
 */
#include <kavrino/tools/BrowseRules.h>

#include <kavrino/toolkit/filelists.h>
#include <kavrino/toolkit/files.h>

#include <QDir>
#include <QFileInfo>

namespace kavrino::tools {

// The number is padded with zeros to at least two digits: PasswordGenerator with 3 gives
// "pass03.txt", and with 123 it gives "pass123.txt".
QString numberedName(SaveMode mode, int number) {
    const QString base = mode == SaveMode::PasswordGenerator ? QStringLiteral("pass") : QStringLiteral("crpmsg");
    return base + QStringLiteral("%1.txt").arg(number, 2, 10, QLatin1Char('0'));
}

QString proposeSaveName(const QString& folder, SaveMode mode, const std::function<bool(const QString&)>& taken) {
    for (int n = 1; n <= kMaxSaveNumber; ++n) {
        QString candidate = toolkit::joinPath(folder, numberedName(mode, n));
        if (!taken(candidate)) {
            return candidate;
        }
    }
    // When every number is taken, the folder itself is returned, not a file path.
    return folder;
}

bool nameTaken(const QString& path) {
    return toolkit::anythingAt(path);
}

QString nearestExistingFolder(const QString& path) {
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Each pass drops the last part of the path, and "/" ends the walk at the latest.
    while (!toolkit::folderExists(folder) && folder != u'/') {
        folder = QFileInfo(folder).path();
    }
    return folder;
}

} // namespace kavrino::tools
