// Files as the windows use them. Paths are literal: "*" and "?" are ordinary characters.
#pragma once

#include <QString>
#include <QStringList>

namespace kavrino::toolkit {

// True when the path names an existing regular file.
bool fileExists(const QString& path);
bool deleteFile(const QString& path);
// Replaces an existing target.
bool copyFile(const QString& source, const QString& target);
// Fails when the target exists.
bool renameFile(const QString& source, const QString& target);
// Writes each line in Windows-1252 followed by CR LF, replacing the file. A new file is made 0600; a replaced
// one keeps its mode. False when it could not be written whole; then no partial file is left and *error, when
// given, tells why.
bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);

} // namespace kavrino::toolkit
