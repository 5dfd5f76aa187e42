// What the file dialogs keep for the life of the process, and their naming rules, apart from the widgets.
#pragma once

#include <QString>

#include <functional>

namespace kavrino::tools {

// The file remembered by a dialog's Copy; an empty CopySource means nothing to paste.
struct CopyMemory {
    QString CopySource;
    QString CopyName;
};

// Owned by the program and handed to each dialog it loads, so that unloading a dialog forgets nothing.
struct BrowseState {
    CopyMemory saveAs;      // frmBrowse2's
    CopyMemory openFile;    // frmBrowse's
    QString LastOpenFolder; // where Open File last opened a file; never stored
};

enum class SaveMode { PasswordGenerator, CryptoMessage };

inline constexpr int kMaxSaveNumber = 250;

// "pass" or "crpmsg", the number with at least two digits, ".txt": pass01.txt, pass100.txt.
QString numberedName(SaveMode mode, int number);

// The folder joined with the first free numbered name from 1 to 250; the bare folder when all are taken.
QString proposeSaveName(const QString& folder, SaveMode mode, const std::function<bool(const QString&)>& taken);

// Whether anything (a file, a folder, a link) stands at the path, so that a name there is not free.
bool nameTaken(const QString& path);

// The folder itself when it exists, else the nearest of its parents that does ("/" at worst).
QString nearestExistingFolder(const QString& path);

} // namespace kavrino::tools
