/*
 * Maps tool preferences onto section and key pairs in a SettingsStore and converts between the
 * stored text and typed values. Each preference is a constant Setting; read hands its default to
 * the store, and write stores the given text. A group key stored as empty or "0" means none. The
 * skin number is written under all four tool keys but read only from the first.
 */
#include <kavrino/tools/Settings.h>

#include <array>

namespace kavrino::tools {

namespace {

// Section, key and default text of one stored preference, given as Latin-1 literals.
struct Setting {
    const char* section;
    const char* key;
    const char* defaultValue;
};

// Its default "0" reads back as no group key.
constexpr Setting kGroupKey{"CM", "PK", "0"};
// Its default "2" reads back as RemoveInput::Ask.
constexpr Setting kRemoveInputFile{"CF", "ROF", "2"};
// Its default "1" reads back as open.
constexpr Setting kOpenFolder{"CF", "AOF", "1"};
// The start-up reads the first; the others are written beside it.
constexpr std::array<Setting, 4> kToolSkins{{
    {"Skin", "PG", "0"},
    {"Skin", "CM", "0"},
    {"Skin", "CF", "0"},
    {"Skin", "EH", "0"},
}};

QString read(toolkit::SettingsStore& store, const Setting& setting) {
    return store.read(QLatin1String(setting.section), QLatin1String(setting.key), QLatin1String(setting.defaultValue));
}

void write(toolkit::SettingsStore& store, const Setting& setting, const QString& value) {
    store.write(QLatin1String(setting.section), QLatin1String(setting.key), value);
}

} // namespace

std::optional<QString> groupKeyOf(const QString& text) {
    // Since nullopt is written as "0", a key whose text is "0" also reads back as none.
    if (text.isEmpty() || text == u"0") {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> readGroupKey(toolkit::SettingsStore& store) {
    return groupKeyOf(read(store, kGroupKey));
}

void writeGroupKey(toolkit::SettingsStore& store, const std::optional<QString>& key) {
    write(store, kGroupKey, key.value_or(QStringLiteral("0")));
}

RemoveInput readRemoveInput(toolkit::SettingsStore& store) {
    const QString value = read(store, kRemoveInputFile);
    // Any text other than "1" or "2" gives Keep.
    if (value == u"1") {
        return RemoveInput::Remove;
    }
    if (value == u"2") {
        return RemoveInput::Ask;
    }
    return RemoveInput::Keep;
}

void writeRemoveInput(toolkit::SettingsStore& store, RemoveInput choice) {
    const char* value = choice == RemoveInput::Remove ? "1" : choice == RemoveInput::Ask ? "2" : "0";
    write(store, kRemoveInputFile, QLatin1String(value));
}

bool readOpenFolder(toolkit::SettingsStore& store) {
    // Only "1" means true; any other text means false.
    return read(store, kOpenFolder) == u"1";
}

void writeOpenFolder(toolkit::SettingsStore& store, bool open) {
    write(store, kOpenFolder, open ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<SkinNumber> readSkin(toolkit::SettingsStore& store) {
    const QString value = read(store, kToolSkins[0]);
    // The stored text must equal the decimal number of one of these four skins; anything else
    // gives nullopt.
    for (const SkinNumber number :
         {SkinNumber::Tidewater, SkinNumber::Lattice, SkinNumber::Obsidian, SkinNumber::Random}) {
        if (value == QString::number(static_cast<int>(number))) {
            return number;
        }
    }
    return std::nullopt;
}

void writeSkin(toolkit::SettingsStore& store, SkinNumber number) {
    const QString value = QString::number(static_cast<int>(number));
    for (const Setting& skin : kToolSkins) {
        write(store, skin, value);
    }
}

} // namespace kavrino::tools
