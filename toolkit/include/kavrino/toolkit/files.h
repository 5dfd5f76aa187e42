// Files as the windows use them. Paths are literal: "*" and "?" are ordinary characters.
//
// A path is held as a QString whose bytes on disk are its UTF-8, except that a byte which is no part of valid
// UTF-8 in a name is held as the lone surrogate U+DC80..U+DCFF: every name on the disk has a text, and that
// text leads back to the same bytes (localPath). Such a character shows as the replacement character.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace kavrino::toolkit {

// The bytes of a path on the disk, and the path of such bytes; the two round-trip for any bytes.
std::string localPath(const QString& path);
QString pathFromLocal(std::string_view bytes);
// A name as a list shows it on one row: undecodable bytes as U+FFFD, line breaks as U+23CE.
QString displayName(const QString& name);

// True when the path names an existing regular file.
bool fileExists(const QString& path);
// True when the path names an existing folder.
bool folderExists(const QString& path);
// Whether anything (a file, a folder, a link, also a dangling one) stands at the path.
bool anythingAt(const QString& path);
// True when both name one file: the same device and inode, or one name folded to the other's case by a disk
// that ignores case. A path that names nothing yet is compared by its resolved path. Empty paths name nothing.
bool sameFile(const QString& first, const QString& second);

[[nodiscard]] bool deleteFile(const QString& path);
// Replaces an existing target (which keeps its mode); a new one gets the source's permission bits less the
// umask. Refuses to copy a file onto itself. False when nothing was copied; then the target is as it was,
// nothing is left behind and *error, when given, is the system's error number.
[[nodiscard]] bool copyFile(const QString& source, const QString& target, int* error = nullptr);
// Fails when the target exists.
[[nodiscard]] bool renameFile(const QString& source, const QString& target);
// Writes each line in Windows-1252 followed by CR LF, replacing the file. A new file is made 0600; a replaced
// one keeps its mode. False when it could not be written whole; then the old file is as it was, no partial
// file is left and *error, when given, tells why.
[[nodiscard]] bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// Why a file operation failed, for a box: "The disk is full: No space left on device." and the like.
QString fileErrorText(int error);

} // namespace kavrino::toolkit
