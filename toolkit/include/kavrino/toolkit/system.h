// The real services: Qt's message, input and folder boxes, the system clock, the kernel's random generator,
// the per-user settings file and the desktop. The program hands these to its windows; tests use the doubles.
#pragma once

#include <kavrino/toolkit/services.h>

#include <cstddef>
#include <cstdint>
#include <memory>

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

// A UTF-8 INI file of [section] and key="value" lines, parsed once and read again only when it changed on disk;
// written through at once (replaced whole, never half-written). The file is created 0600 in a 0700 folder;
// tightening only ever takes group and other bits away, and a file or folder the user made read-only is left
// so (the write fails). A file that cannot be read or parsed, or one over 1 MiB, reads as the defaults and is
// kept aside as "<file>.damaged" (unless its folder is read-only). Both the damaged file and a failed write are told
// through the dialogs, when given: a failed write once, and again only after a write has succeeded in between.
class IniSettings : public SettingsStore {
public:
    explicit IniSettings(QString path = defaultSettingsPath(), Dialogs* dialogs = nullptr);
    ~IniSettings() override;
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;
    QString read(const QString& section, const QString& key, const QString& defaultValue) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    // Reads the file now, so that a damaged file is told before any window is up to hide the box.
    void check();
    const QString& path() const { return path_; }
    // False when the last write did not reach the file.
    bool lastWriteOk() const { return lastWriteOk_; }
    // How many times the file was read and parsed.
    int loads() const { return loads_; }

private:
    struct Cache;
    void refresh();
    void tell(const QString& text);

    QString path_;
    Dialogs* dialogs_;
    std::unique_ptr<Cache> cache_;
    bool lastWriteOk_ = true;
    bool writeFailureTold_ = false;
    int loads_ = 0;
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
