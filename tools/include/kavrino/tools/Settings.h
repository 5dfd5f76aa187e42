// The program's settings. Each setting's section, key and default are written once, in Settings.cpp, and its
// texts are read into a type once, here: the windows read and write the types. The texts written are the ones
// the settings file has always held, so a user's file reads the same. The tools read their settings at every
// use; Options and the start-up splash read and write them too.
#pragma once

#include <kavrino/toolkit/services.h>

#include <QString>

#include <optional>

namespace kavrino::tools {

// Crypto Message's group key ("CM"/"PK", default "0"). "0" and the empty text both mean none, as the cipher
// takes them, so a key read is never either.
std::optional<QString> readGroupKey(toolkit::SettingsStore& store);
// Writes the key's text, or "0" for none.
void writeGroupKey(toolkit::SettingsStore& store, const std::optional<QString>& key);
// How a typed text reads once stored: "0" and "" are none.
std::optional<QString> groupKeyOf(const QString& text);

// What Crypto File does with its input after a successful run ("CF"/"ROF", default "2"): "1" removes it, "2"
// asks, any other text keeps it. Written as "0", "1" and "2".
enum class RemoveInput { Keep, Remove, Ask };
RemoveInput readRemoveInput(toolkit::SettingsStore& store);
void writeRemoveInput(toolkit::SettingsStore& store, RemoveInput choice);

// Whether Crypto File opens the output folder after a successful run ("CF"/"AOF", default "1"): only "1"
// opens it. Written as "1" and "0".
bool readOpenFolder(toolkit::SettingsStore& store);
void writeOpenFolder(toolkit::SettingsStore& store, bool open);

// The Skin number ("Skin"/"PG", default "0"): exactly "0", "1", "2" name a skin and "3" one drawn at each
// start-up; any other text (" 0", "00", "4", "") names none.
enum class SkinNumber { Tidewater, Lattice, Obsidian, Random };
std::optional<SkinNumber> readSkin(toolkit::SettingsStore& store);
// Writes the number under "PG" and beside it under "CM", "CF" and "EH", which nothing reads.
void writeSkin(toolkit::SettingsStore& store, SkinNumber number);

} // namespace kavrino::tools
