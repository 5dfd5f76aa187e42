/*
 * Scripted service doubles for tests. Dialogs answer from queues, the random source serves queued
 * values before its seeded engine, settings live in a map, the editor counts keystrokes against
 * focus limits, and the desktop counts calls. Each double records what it was asked, so tests can
 * check both the calls and their order.
 */
#include <kavrino/toolkit/testing/doubles.h>

#include <kavrino/toolkit/keys.h>

#include <QColor>

#include <algorithm>

namespace kavrino::toolkit::testing {

Answer ScriptedDialogs::msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    // Without boxes, the message is not added to shown and the answers queue is left as it is.
    if (withoutBoxes) {
        standardError << text;
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    shown.push_back({text, buttons, icon, title});
    // Queued answers are used in order whatever the buttons are, so a test must queue an answer
    // that fits each box.
    if (!answers.empty()) {
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    if (withoutBoxes) {
        return {};
    }
    asked.push_back({prompt, title, defaultText});
    if (inputs.empty()) {
        return {};
    }
    QString answer = inputs.front();
    inputs.pop_front();
    return answer;
}

QString ScriptedDialogs::pickFolder(QWidget*, const QString& title) {
    if (withoutBoxes) {
        return {};
    }
    folderTitles << title;
    if (folders.empty()) {
        return {};
    }
    QString answer = folders.front();
    folders.pop_front();
    return answer;
}

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

double SeededRandom::next() {
    // draws also counts values taken from the queue.
    ++draws;
    if (!queued.empty()) {
        const double value = queued.front();
        queued.pop_front();
        return value;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

QString MemorySettings::read(const QString& section, const QString& key, const QString& defaultValue) {
    // The map key joins section and key with "/", so section "a/b" with key "c" and section "a"
    // with key "b/c" share the entry "a/b/c".
    return values.value(section + u'/' + key, defaultValue);
}

void MemorySettings::write(const QString& section, const QString& key, const QString& value) {
    values.insert(section + u'/' + key, value);
    writes << section + u'/' + key + u'=' + value;
}

bool MemorySettings::has(const QString& section, const QString& key) const {
    return values.contains(section + u'/' + key);
}

qint64 FakeEditor::start() {
    ++starts;
    return startResult;
}

bool FakeEditor::activate(qint64 taskId) {
    activated.push_back(taskId);
    typed = {};
    // Clearing the CR state means a LF sent first after activation counts as a keystroke.
    afterCarriageReturn_ = false;
    return activateResult;
}

bool FakeEditor::sendKeys(const QString& k) {
    // keys holds only accepted strings, so once focusKeptFor strings have gone through, each later
    // string is refused and not counted.
    if (focusKeptFor >= 0 && keys.size() >= focusKeptFor) {
        return false;
    }
    // CR LF is one keystroke, as the real editor types it, also across strings.
    qint64 strokes = 0;
    bool afterReturn = afterCarriageReturn_;
    for (const KeyStroke& stroke : parseKeys(k)) {
        const bool plain = stroke.special == KeyStroke::Special::None;
        strokes += plain && stroke.character == u'\n' && afterReturn ? 0 : 1;
        afterReturn = plain && stroke.character == u'\r';
    }
    afterCarriageReturn_ = afterReturn;
    // A string that would pass the limit is refused whole, yet sent rises to the limit. With 8
    // sent, a limit of 10 and 5 new strokes, sent and received become 10 and keys stays as it was.
    if (keystrokesKeptFor >= 0 && typed.sent + strokes > keystrokesKeptFor) {
        typed.sent = std::max(typed.sent, keystrokesKeptFor);
        typed.received = typed.sent;
        return false;
    }
    typed.sent += strokes;
    typed.received = typed.sent;
    keys << k;
    return true;
}

Editor::Typed FakeEditor::finish() {
    ++finishes;
    return typed;
}

QPixmap FakeDesktop::grabScreen() {
    ++grabs;
    if (screen.isNull()) {
        // When no screen is set, a new grey picture is built on every call.
        QPixmap grey(1280, 1024);
        grey.fill(QColor(128, 128, 128));
        return grey;
    }
    return screen;
}

} // namespace kavrino::toolkit::testing
