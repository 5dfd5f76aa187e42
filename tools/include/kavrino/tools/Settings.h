// The program's settings: each section, key and default written once, read and written through these.
// The tools read them at every use; Options and the start-up splash write and read them too.
#pragma once

#include <kavrino/toolkit/services.h>

#include <QString>

#include <array>

namespace kavrino::tools {

struct Setting {
    const char* section;
    const char* key;
    const char* defaultValue;
};

// The group key of Crypto Message; "0" means none.
inline constexpr Setting kGroupKey{"CM", "PK", "0"};
// What Crypto File does with its input after a run: "1" removes it, "2" asks, anything else keeps it. Options
// writes "0" for keep.
inline constexpr Setting kRemoveInputFile{"CF", "ROF", "2"};
// Whether Crypto File opens the output folder after a run: "1" opens it, anything else not. Options writes "0"
// for not.
inline constexpr Setting kOpenFolder{"CF", "AOF", "1"};
// The skin number, "0".."2" a skin, "3" a random one. Options writes it under each tool's key; the start-up
// reads the Password Generator's.
inline constexpr std::array<Setting, 4> kToolSkins{{
    {"Skin", "PG", "0"},
    {"Skin", "CM", "0"},
    {"Skin", "CF", "0"},
    {"Skin", "EH", "0"},
}};
inline constexpr Setting kSkin = kToolSkins[0];

inline QString readSetting(toolkit::SettingsStore& store, const Setting& setting) {
    return store.read(QLatin1String(setting.section), QLatin1String(setting.key), QLatin1String(setting.defaultValue));
}

inline void writeSetting(toolkit::SettingsStore& store, const Setting& setting, const QString& value) {
    store.write(QLatin1String(setting.section), QLatin1String(setting.key), value);
}

} // namespace kavrino::tools
