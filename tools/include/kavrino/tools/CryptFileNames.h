// How the Crypto File window names its output, and when two paths are one file.
#pragma once

#include <QString>

namespace kavrino::tools {

// The output path for an input path in a folder: encrypting puts "enc-" before the input's file name (always,
// also before an "enc-" already there); decrypting removes one leading "enc-" (exact case) when there is one.
// The file name is what follows the last "/" of the input (the whole text when it has none); a folder that
// already ends in "/" gets no second one.
QString outputPathFor(const QString& inputPath, const QString& folder, bool encrypt);

// True when both paths name one file (toolkit::sameFile): the same device and inode, a name a disk folds to
// the other's case, or, for an output not there yet, the same resolved path. Empty paths name nothing.
bool isSameFile(const QString& first, const QString& second);

} // namespace kavrino::tools
