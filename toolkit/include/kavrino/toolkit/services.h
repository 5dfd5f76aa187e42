// The services a window may call that reach beyond the window: modal boxes, the clock, random numbers,
// the settings store, another process, the desktop, the window system's shapes. Windows get them through their
// constructor; the program hands in the real ones of toolkit/platform, tests the scripted doubles of
// kavrino/toolkit/testing.
#pragma once

#include <kavrino/toolkit/window_shapes.h>

#include <QDateTime>
#include <QPixmap>
#include <QString>

class QWidget;

namespace kavrino::toolkit {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Information, Critical, Question };
enum class Answer { Ok, Yes, No };

// The program's title: the default title of message boxes and the settings store's application name.
inline const QString& appTitle() {
    static const QString title = QStringLiteral("Kavrino");
    return title;
}

// The title with the program's version, as the taskbar and the banner show it.
inline const QString& appTitleAndVersion() {
    static const QString caption = appTitle() + QStringLiteral(" 1.0");
    return caption;
}

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An empty title shows appTitle().
    virtual Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title = QString()) = 0;
    // "" on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText = QString()) = 0;
    // The folder picker; "" on Cancel.
    virtual QString pickFolder(QWidget* owner, const QString& title) = 0;
    // The program is ending in order and waits for no one: from now on a message goes to standard error instead
    // of a box and is answered at once (OK, or No), and an input or folder box answers "".
    virtual void endWithoutBoxes() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A value in [0, 1).
    virtual double next() = 0;
};

// Per-user texts by section and key under appTitle(), read with a default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& section, const QString& key, const QString& defaultValue) = 0;
    virtual void write(const QString& section, const QString& key, const QString& value) = 0;
};

// The hand-off to the user's text editor.
class Editor {
public:
    virtual ~Editor() = default;
    // Starts the editor with a new, empty document in a window of its own; returns its task id, 0 when it could
    // not start.
    [[nodiscard]] virtual qint64 start() = 0;
    // Brings the window of that start forward with the input focus; false when no such window appeared.
    [[nodiscard]] virtual bool activate(qint64 taskId) = 0;
    // Types keystrokes in the key notation ("{+}", "{Enter}", "+{End}", plain characters) into the activated
    // window, without waiting for them to be processed. False, and nothing more typed until the next
    // activation, once that window no longer has the focus.
    [[nodiscard]] virtual bool sendKeys(const QString& keys) = 0;

    // Keystrokes typed since the activation (a line break is one): how many went out, and how many of those
    // surely reached the window because it still had the focus after them.
    struct Typed {
        qint64 sent = 0;
        qint64 received = 0;
    };
    // Ends the hand-off that start() began, also one that failed: nothing more is typed, and the program's own
    // windows, which refuse the focus while it types, take it again.
    [[nodiscard]] virtual Typed finish() = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void beep() = 0;
    virtual void clearClipboard() = 0;
    // Opens a folder in the desktop's file manager; the outcome is not reported.
    virtual void openFolder(const QString& path) = 0;
    // A one-to-one picture of the whole screen as it is now, once the windows that a window just hidden uncovered
    // have repainted: nothing of the hidden window is in it.
    virtual QPixmap grabScreen() = 0;
    // Ends the process at once.
    virtual void quit() = 0;
};

struct Services {
    Dialogs& dialogs;
    Clock& clock;
    RandomSource& random;
    SettingsStore& settings;
    Editor& editor;
    Desktop& desktop;
    WindowShapes& windowShapes;
};

} // namespace kavrino::toolkit
