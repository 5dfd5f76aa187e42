// The keystrokes of a hand-off: in batches between focus checks, paced by the receiver and the window manager.
#include <kavrino/toolkit/platform/x11_editor.h>

#include "x11_editor_pacing.h"
#include "xlib_catch_up.h"
#include "xlib_keyboard.h"

#include <kavrino/toolkit/keys.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>

#include <vector>

namespace kavrino::toolkit {

using namespace pacing;

bool X11Editor::sendKeys(const QString& keys) {
    if (target_ == 0 || session_ == nullptr) {
        return false;
    }
    typing_ = true;
    const struct TypingEnds {
        X11Editor& editor;
        ~TypingEnds() {
            editor.typing_ = false;
            editor.wakeTimer_.start();
        }
    } typingEnds{*this};
    x11::KeyboardSession& keyboard = *session_;
    restoreTimer_.stop();
    restoreToken_ = 0;
    lastTarget_ = target_;
    std::vector<x11::TypedKey> typed;
    for (const KeyStroke& stroke : parseKeys(keys)) {
        x11::TypedKey key;
        key.special = stroke.special;
        key.shift = stroke.shift;
        key.control = stroke.control;
        key.alt = stroke.alt;
        const bool carriageReturn = stroke.special == SpecialKey::None && stroke.character == u'\r';
        const bool lineFeed = stroke.special == SpecialKey::None && stroke.character == u'\n';
        const bool skip = lineFeed && afterCarriageReturn_; // CR LF is one line break, also across calls
        afterCarriageReturn_ = carriageReturn;
        if (skip) {
            continue;
        }
        if (stroke.special == SpecialKey::None) {
            if (carriageReturn || lineFeed) {
                key.special = SpecialKey::Enter;
            } else if (stroke.character == u'\t') {
                key.special = SpecialKey::Tab;
            } else if (stroke.character.isSurrogate()) {
                continue;
            } else {
                key.character = stroke.character.unicode();
            }
        }
        typed.push_back(key);
    }

    std::size_t next = 0;
    while (next < typed.size()) {
        const bool isReturn = typed[next].special == SpecialKey::Enter;
        if (sinceCheck_ >= kBatch || isReturn) {
            // Repaint and timers between batches; then the check, as close to the keys as it can be.
            yieldWithoutInput();
            if (!keyboard.hasFocus(target_)) {
                stopTyping();
                return false;
            }
            received_ = sent_;
            sinceCheck_ = 0;
            if (!keepPace()) {
                stopTyping();
                return false;
            }
        }
        // This batch: up to the next Return (which starts a batch of its own) or the batch size.
        std::size_t end = next + 1;
        while (end < typed.size() && end - next < static_cast<std::size_t>(kBatch - sinceCheck_) &&
               typed[end].special != SpecialKey::Enter) {
            ++end;
        }
        const std::size_t done = keyboard.type(typed.data() + next, end - next);
        sinceCheck_ += static_cast<int>(done);
        sent_ += static_cast<qint64>(done);
        next += done;
        if (next < end) {
            // Every spare keycode is bound. The receiver reads the bindings when it handles the keys already
            // sent, which may be well after they were sent: none may change before it has caught up.
            waitUntilHandled();
            keyboard.recycleBindings();
            sinceCheck_ = kBatch;
        }
    }
    restoreTimer_.start(kRestoreAfterMs);
    return true;
}

// Keeps the receiver and the window manager close behind the keys: right after a focus check, whose round trip put
// every key sent so far ahead at the server, a new mark; then it waits while too many are open. False when the
// window lost the focus meanwhile (an editor closed while we wait for it answers nothing).
bool X11Editor::keepPace() {
    if (!catchUpTried_) {
        catchUpTried_ = true;
        catchUp_ = x11::CatchUp::open();
    }
    if (!catchUp_ || target_ == 0) {
        return true;
    }
    if (sent_ - markedAt_ >= kMarkEvery) {
        catchUp_->mark(target_);
        markedAt_ = sent_;
    }
    QElapsedTimer waited;
    waited.start();
    qint64 nextCheck = kPaceFocusCheckMs;
    while (catchUp_->pendingMarks() > kOpenMarks) {
        yieldWithoutInput();
        catchUp_->awaitAnswers(kAnswerWaitMs);
        if (waited.elapsed() >= nextCheck) {
            if (!session_->hasFocus(target_)) {
                return false;
            }
            nextCheck = waited.elapsed() + kPaceFocusCheckMs;
        }
    }
    return true;
}

void X11Editor::waitUntilHandled() {
    x11::KeyboardSession& keyboard = *session_;
    const long token = keyboard.ping(target_);
    if (token == 0) {
        waitWithEvents(kRebindWaitMs);
        return;
    }
    QElapsedTimer waited;
    waited.start();
    while (!keyboard.answered(token) && waited.elapsed() < kCatchUpWaitMs) {
        waitWithEvents(kPingPollMs);
    }
}

// The spare keycodes get their empty mapping back once the receiver has handled every key sent to it (it may lag
// far behind a fast sender), or when it does not answer pings, at once.
void X11Editor::restoreWhenHandled() {
    if (!session_) {
        return;
    }
    if (restoreToken_ == 0) {
        restoreToken_ = lastTarget_ != 0 ? session_->ping(lastTarget_) : 0;
        restoreWait_.start();
    }
    if (restoreToken_ == 0 || session_->answered(restoreToken_) || restoreWait_.elapsed() > kRestoreGiveUpMs) {
        restoreToken_ = 0;
        session_->restoreKeyboard();
        return;
    }
    restoreTimer_.start(kRestorePollMs);
}

void X11Editor::stopTyping() {
    target_ = 0;
    if (catchUp_) {
        catchUp_->clear();
    }
    restoreTimer_.stop();
    restoreToken_ = 0;
    session_->restoreKeyboard();
}

// Input to our windows waits while we type, in Qt's queue of X events; Qt looks at that queue again only when
// another X event arrives, which may take long when the user does nothing (a click held during the typing ran
// seconds later, or not at all). Once the typing is over, a change of a property of ours is that event.
void X11Editor::wakeHeldInput() {
    if (typing_ || session_ == nullptr) {
        return; // between two batches of one hand-off; the last one wakes it
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() != nullptr) {
            session_->touch(window->winId());
            return;
        }
    }
}

} // namespace kavrino::toolkit
