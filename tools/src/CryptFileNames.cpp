/*
 * Derives the Crypto File output path from the input's file name and a folder, adding or removing
 * the "enc-" prefix.
 */
#include <kavrino/tools/CryptFileNames.h>

#include <kavrino/toolkit/files.h>

namespace kavrino::tools {

namespace {

const QString kPrefix = QStringLiteral("enc-");

} // namespace

QString outputPathFor(const QString& inputPath, const QString& folder, bool encrypt) {
    // For example, input "/in/a.doc" into folder "/out" gives "/out/enc-a.doc" when encrypting.
    // Decrypting "/in/enc-a.doc" gives "/out/a.doc", and a name without the prefix (checked
    // case-sensitively) stays as it is.
    QString name = inputPath.mid(inputPath.lastIndexOf(u'/') + 1);
    if (encrypt) {
        name.prepend(kPrefix);
    } else if (name.startsWith(kPrefix, Qt::CaseSensitive)) {
        name.remove(0, kPrefix.size());
    }
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool isSameFile(const QString& first, const QString& second) {
    return toolkit::sameFile(first, second);
}

} // namespace kavrino::tools
