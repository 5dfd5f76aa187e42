// The Editor service on a Linux desktop: starts the user's text editor with a window of its own, finds that
// window (also when the start handed over to a copy already running) and types into it through the X server's
// XTEST extension, only while it has the focus.
#pragma once

#include <kavrino/toolkit/platform/editor_command.h>
#include <kavrino/toolkit/services.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kavrino::toolkit {

namespace x11 {
class CatchUp;
class KeyboardSession;
struct ClientWindow;
} // namespace x11

class X11Editor : public Editor {
public:
    X11Editor();
    ~X11Editor() override;

    [[nodiscard]] qint64 start() override;
    [[nodiscard]] bool activate(qint64 taskId) override;
    [[nodiscard]] bool sendKeys(const QString& keys) override;
    [[nodiscard]] Typed finish() override;

private:
    x11::KeyboardSession* session();
    bool sameProgram(const x11::ClientWindow& window) const;
    unsigned long findStartedWindow(qint64 taskId);
    QString titleOf(unsigned long window);
    bool focus(unsigned long window);
    void stopTyping();
    void waitUntilHandled();
    void restoreWhenHandled();
    void wakeHeldInput();
    bool keepPace();
    void refuseFocus();
    void takeFocusAgain();

    std::unique_ptr<x11::KeyboardSession> session_;
    bool sessionTried_ = false;
    bool afterCarriageReturn_ = false;
    std::vector<x11::ClientWindow> before_; // the windows there were before the start
    QString programPath_;
    QString programName_;
    unsigned long target_ = 0; // the window typed into; 0 once it lost the focus
    int sinceCheck_ = 0;       // keystrokes sent since the last focus check
    // Gives the keyboard map back once the typing has been quiet for a while.
    QTimer restoreTimer_;
    unsigned long lastTarget_ = 0; // the window typed into last
    long restoreToken_ = 0;        // the ping the restore waits for
    QElapsedTimer restoreWait_;
    QTimer wakeTimer_;
    bool typing_ = false;
    // The pace of the typing: marks the receiver and the window manager answer once they have caught up.
    std::unique_ptr<x11::CatchUp> catchUp_;
    bool catchUpTried_ = false;
    qint64 sent_ = 0;     // keystrokes typed since the activation
    qint64 received_ = 0; // of those, the ones typed before a check that found the focus still there
    qint64 markedAt_ = 0;
    // The program's own windows, which refuse the focus while it types, and whether they refused it before.
    std::vector<std::pair<QPointer<QWindow>, bool>> refusing_;
};

} // namespace kavrino::toolkit
