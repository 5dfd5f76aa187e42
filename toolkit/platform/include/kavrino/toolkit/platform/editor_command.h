// Which text editor the hand-off starts and how: the desktop's choice, the options that give it a window of its
// own, and the private folders that keep it from reopening the user's session or files.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kavrino::toolkit {

struct EditorCommand {
    QString program;
    QStringList arguments;

    friend bool operator==(const EditorCommand&, const EditorCommand&) = default;
};

// The arguments of a desktop entry's Exec line, with its field codes (%f, %U...) left out; "%%" is "%".
QStringList desktopExecArguments(const QString& exec);

// The editor to start: the command line in $KAVRINO_EDITOR when set, else the desktop's default application for
// plain text (unless it runs in a terminal), else the first common editor on PATH. None when nothing is found.
std::optional<EditorCommand> findEditorCommand();

// The command's arguments with the option that makes the editor it names open a window of its own.
QStringList ownWindowArguments(const EditorCommand& command);

// How the editor is started: its arguments, and for an editor that would otherwise reopen a session or files
// the user had, the environment that gives it folders of its own (made in privateFolder, which outlives us
// while the editor runs).
struct EditorStart {
    QString program;
    QStringList arguments;
    QStringList environment; // NAME=value, over ours
};
bool needsPrivateFolder(const QString& program);
EditorStart editorStart(const EditorCommand& command, const QString& privateFolder);
// Removes the private folders in base whose editor has ended; links in them are removed, never followed.
void removeLeftoverEditorFolders(const QString& base);

// Whether a window title of the editor names a new, unmodified document (true for editors whose titles we do
// not know).
bool looksUntitled(const QString& program, const QString& title);

} // namespace kavrino::toolkit
