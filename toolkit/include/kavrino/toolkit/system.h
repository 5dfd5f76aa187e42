// The real services: Qt's message, input and folder boxes, the system clock, the kernel's random generator,
// the per-user settings file and the desktop. The program hands these to its windows; tests use the doubles.
#pragma once

#include <kavrino/toolkit/services.h>

#include <cstddef>
#include <cstdint>

namespace kavrino::toolkit {

class QtDialogs : public Dialogs {
public:
    // Boxes are modal to the active window.
    Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title = QString()) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText = QString()) override;
    QString pickFolder(QWidget* owner, const QString& title) override;
};

class SystemClock : public Clock {
public:
    QDateTime now() override;
};

// Draws from getrandom(2); every value is a multiple of 2^-53, each equally likely.
class SystemRandom : public RandomSource {
public:
    double next() override;

private:
    std::uint64_t nextWord();
    static constexpr std::size_t kWords = 64;
    std::uint64_t pool_[kWords] = {};
    std::size_t used_ = kWords;
};

// "$XDG_CONFIG_HOME/Kavrino/Kavrino.conf" (~/.config when unset).
QString defaultSettingsPath();

// A UTF-8 INI file of [section] and key="value" lines, read afresh on every read and written through at once
// (replaced whole, never half-written). The file is created 0600 in a 0700 folder. A file that cannot be read
// or parsed reads as the defaults; the next write keeps it aside as "<file>.damaged" and starts afresh.
class IniSettings : public SettingsStore {
public:
    explicit IniSettings(QString path = defaultSettingsPath());
    QString read(const QString& section, const QString& key, const QString& defaultValue) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    const QString& path() const { return path_; }
    // False when the last write did not reach the file.
    bool lastWriteOk() const { return lastWriteOk_; }

private:
    QString path_;
    bool lastWriteOk_ = true;
};

class QtDesktop : public Desktop {
public:
    void beep() override;
    void clearClipboard() override;
    void openFolder(const QString& path) override;
    QPixmap grabScreen() override;
    [[noreturn]] void quit() override;
};

} // namespace kavrino::toolkit
