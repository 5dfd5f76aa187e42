// The Editor service on a Linux desktop: starts the user's text editor, finds its window by the process id and
// types into it through the X server's XTEST extension.
#pragma once

#include <kavrino/toolkit/services.h>

#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

namespace kavrino::toolkit {

namespace x11 {
class KeyboardSession;
}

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

class X11Editor : public Editor {
public:
    X11Editor();
    ~X11Editor() override;

    qint64 start() override;
    bool activate(qint64 taskId) override;
    void sendKeys(const QString& keys) override;

private:
    x11::KeyboardSession* session();

    std::unique_ptr<x11::KeyboardSession> session_;
    bool sessionTried_ = false;
    bool afterCarriageReturn_ = false;
    // Gives the keyboard map back once the typing has been quiet for a while.
    QTimer restoreTimer_;
};

} // namespace kavrino::toolkit
