#include <kavrino/tools/CryptFileNames.h>

#include <QDir>
#include <QFileInfo>

namespace kavrino::tools {

namespace {

const QString kPrefix = QStringLiteral("enc-");

QString canonicalOrAbsolute(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QString outputPathFor(const QString& inputPath, const QString& folder, bool encrypt) {
    QString name = inputPath.mid(inputPath.lastIndexOf(u'/') + 1);
    if (encrypt) {
        name.prepend(kPrefix);
    } else if (name.startsWith(kPrefix, Qt::CaseSensitive)) {
        name.remove(0, kPrefix.size());
    }
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool isSameFile(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) {
        return false;
    }
    return canonicalOrAbsolute(first) == canonicalOrAbsolute(second);
}

} // namespace kavrino::tools
