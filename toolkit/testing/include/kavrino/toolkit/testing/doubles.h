// Scripted doubles of the toolkit's services, for tests.
#pragma once

#include <kavrino/toolkit/services.h>

#include <QMap>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace kavrino::toolkit::testing {

// Answers message, input and folder boxes from queues and records every box shown. An unscripted message box
// answers Ok (or No for Yes/No), an unscripted input or folder box answers "" (Cancel). Once the program ends
// without boxes, messages are recorded as written to standard error and answered at once, the queues untouched.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString text;
        Buttons buttons;
        Icon icon;
        QString title; // as passed; empty means the application title
    };

    Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title = QString()) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText = QString()) override;
    QString pickFolder(QWidget* owner, const QString& title) override;
    void endWithoutBoxes() override { withoutBoxes = true; }

    bool withoutBoxes = false;
    QStringList standardError; // the texts of messages written there instead of a box

    std::deque<Answer> answers;
    std::deque<QString> inputs;
    std::deque<QString> folders;

    std::vector<Shown> shown;
    struct Asked {
        QString prompt, title, defaultText;
    };
    std::vector<Asked> asked;
    QStringList folderTitles;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0)));
    QDateTime now() override { return now_; }
    void set(const QDateTime& now) { now_ = now; }
    void advanceSeconds(qint64 seconds) { now_ = now_.addSecs(seconds); }

private:
    QDateTime now_;
};

// A deterministic sequence from a seed; or, when values are queued, those values first.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 1) : engine_(seed) {}
    double next() override;
    std::deque<double> queued;
    int draws = 0;

private:
    std::mt19937_64 engine_;
};

class MemorySettings : public SettingsStore {
public:
    QString read(const QString& section, const QString& key, const QString& defaultValue) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    bool has(const QString& section, const QString& key) const;

    QMap<QString, QString> values; // "section/key" -> value
    QStringList writes;            // "section/key=value", in order
};

class FakeEditor : public Editor {
public:
    [[nodiscard]] qint64 start() override;
    [[nodiscard]] bool activate(qint64 taskId) override;
    [[nodiscard]] bool sendKeys(const QString& keys) override;
    [[nodiscard]] Typed finish() override;

    qint64 startResult = 4242; // 0: the editor cannot be started
    bool activateResult = true;
    int focusKeptFor = -1; // how many sendKeys calls reach the window before it loses the focus; -1: all
    // How many keystrokes reach the window before it loses the focus, also within a string; -1: all.
    qint64 keystrokesKeptFor = -1;
    int starts = 0;
    int finishes = 0;
    std::vector<qint64> activated;
    QStringList keys; // every keystroke string sent whole, in order
    Typed typed;      // since the last activation

private:
    bool afterCarriageReturn_ = false;
};

class FakeDesktop : public Desktop {
public:
    void beep() override { ++beeps; }
    void clearClipboard() override { ++clipboardClears; }
    void openFolder(const QString& path) override { openedFolders << path; }
    QPixmap grabScreen() override;
    void quit() override { ++quits; }

    int beeps = 0;
    int clipboardClears = 0;
    QStringList openedFolders;
    QPixmap screen; // what grabScreen() returns; a 1280 x 1024 grey picture when null
    int grabs = 0;
    int quits = 0;
};

// Records each shape asked for and answers result: by default false, as off X11, so the window keeps Qt's mask.
class FakeWindowShapes : public WindowShapes {
public:
    bool setDeviceShape(QWidget&, const QRegion& devicePixels) override {
        shapes.push_back(devicePixels);
        return result;
    }

    bool result = false;
    std::vector<QRegion> shapes;
};

// All doubles in one place, with a Services view of them.
struct FakeServices {
    ScriptedDialogs dialogs;
    FakeClock clock;
    SeededRandom random;
    MemorySettings settings;
    FakeEditor editor;
    FakeDesktop desktop;
    FakeWindowShapes windowShapes;

    Services services() { return Services{dialogs, clock, random, settings, editor, desktop, windowShapes}; }
};

} // namespace kavrino::toolkit::testing
