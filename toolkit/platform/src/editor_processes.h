// What the window search shares with the editor's start: the processes read from /proc, and the private folders'
// name and removal.
#pragma once

#include <QString>

#include <vector>

namespace kavrino::toolkit {

inline constexpr char kPrivatePrefix[] = "kavrino-editor-";

QString executableOf(long pid);
QString commandNameOf(long pid);
std::vector<long> processTree(long pid);
bool processRuns(long pid);
void removeWithoutFollowing(const QString& path);

} // namespace kavrino::toolkit
