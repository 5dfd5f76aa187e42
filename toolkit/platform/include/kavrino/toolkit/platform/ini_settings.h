// The real settings file. The program hands it to its windows; tests use MemorySettings.
#pragma once

#include <kavrino/toolkit/services.h>

#include <memory>

namespace kavrino::toolkit {

// "$XDG_CONFIG_HOME/Kavrino/Kavrino.conf" (~/.config when unset).
QString defaultSettingsPath();

// A UTF-8 INI file of [section] and key="value" lines, parsed once and read again only when it changed on disk;
// written through at once (replaced whole, never half-written). Each write takes a lock beside the file
// ("<file>.lock"), reads the file as it is then and changes only its own key in it, so that instances running at
// once never undo each other. The file is created 0600 in a 0700 folder; tightening only ever takes group and
// other bits away, only the program's own folder is tightened, and a file or folder the user made read-only is
// left so (the write fails). A file that is a link stays one: the file it names is written (made, when the link
// dangles). A file that cannot be read or parsed, or one over 1 MiB, reads as the defaults and is kept aside under
// a name of its own ("<file>.damaged", then "<file>.damaged-2", ...; left where it is when its folder is
// read-only). Both the damaged file, naming the copy kept, and a failed write are told through the dialogs, when
// given: a failed write once, and again only after a write has succeeded in between.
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
    [[nodiscard]] bool lastWriteOk() const { return lastWriteOk_; }
    // How many times the file was read and parsed.
    int loads() const { return loads_; }

private:
    struct Cache;
    // With locked, the caller holds the settings lock.
    void refresh(bool locked);
    void tell(const QString& text);

    QString path_;
    Dialogs* dialogs_;
    std::unique_ptr<Cache> cache_;
    bool lastWriteOk_ = true;
    bool writeFailureTold_ = false;
    int loads_ = 0;
};

} // namespace kavrino::toolkit
