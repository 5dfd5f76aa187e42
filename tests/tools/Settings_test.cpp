/*
 * Pins the stored text of each tool setting. A table of stored values, or their absence, is read
 * back through the readers, and then every choice is written and the recorded key=value lines are
 * compared. MemorySettings serves as the store: it holds values under "section/key" and logs each
 * write in order.
 */
#include <kavrino/tools/Settings.h>

#include <kavrino/toolkit/testing/doubles.h>

#include <gtest/gtest.h>

#include <optional>

namespace kavrino::tools {
namespace {

using toolkit::testing::MemorySettings;

// What a user's file holds reads as it always did, and every choice is written as the text it always was.
TEST(Settings, StoredTextsReadAsTheToolsTakeThemAndChoicesWriteTheirOldTexts) {
    // One stored value and the readers to check. An unset expectation skips that reader. For skin
    // and group key, the inner optional is the expected result, so an empty inner value means the
    // reader must return nothing.
    struct Read {
        const char* key; // "section/key"
        // nullopt leaves the key out of the store entirely.
        std::optional<QString> stored;
        std::optional<RemoveInput> removeInput;
        std::optional<bool> openFolder;
        std::optional<std::optional<SkinNumber>> skin;
        std::optional<std::optional<QString>> groupKey;
    };
    // Only the listed texts map to choices. For CF/ROF, a missing key reads as Ask, while empty,
    // "5" or " 1" read as Keep. CF/AOF is true only for "1" or a missing key. Skin/PG gives no
    // value for "4", "00" or empty text. CM/PK gives none for a missing key, "0" or empty text,
    // and returns any other text unchanged, even " ".
    const Read reads[] = {
        {"CF/ROF", std::nullopt, RemoveInput::Ask, {}, {}, {}},
        {"CF/ROF", "0", RemoveInput::Keep, {}, {}, {}},
        {"CF/ROF", "1", RemoveInput::Remove, {}, {}, {}},
        {"CF/ROF", "2", RemoveInput::Ask, {}, {}, {}},
        {"CF/ROF", "", RemoveInput::Keep, {}, {}, {}},
        {"CF/ROF", "5", RemoveInput::Keep, {}, {}, {}},
        {"CF/ROF", " 1", RemoveInput::Keep, {}, {}, {}},
        {"CF/AOF", std::nullopt, {}, true, {}, {}},
        {"CF/AOF", "1", {}, true, {}, {}},
        {"CF/AOF", "0", {}, false, {}, {}},
        {"CF/AOF", "yes", {}, false, {}, {}},
        {"CF/AOF", "", {}, false, {}, {}},
        {"Skin/PG", std::nullopt, {}, {}, SkinNumber::Tidewater, {}},
        {"Skin/PG", "1", {}, {}, SkinNumber::Lattice, {}},
        {"Skin/PG", "2", {}, {}, SkinNumber::Obsidian, {}},
        {"Skin/PG", "3", {}, {}, SkinNumber::Random, {}},
        {"Skin/PG", "4", {}, {}, std::optional<SkinNumber>(), {}},
        {"Skin/PG", "00", {}, {}, std::optional<SkinNumber>(), {}},
        {"Skin/PG", "", {}, {}, std::optional<SkinNumber>(), {}},
        {"CM/PK", std::nullopt, {}, {}, {}, std::optional<QString>()},
        {"CM/PK", "0", {}, {}, {}, std::optional<QString>()},
        {"CM/PK", "", {}, {}, {}, std::optional<QString>()},
        {"CM/PK", "00", {}, {}, {}, QStringLiteral("00")},
        {"CM/PK", " ", {}, {}, {}, QStringLiteral(" ")},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(std::string(r.key) + " \"" + r.stored.value_or(QStringLiteral("(none)")).toStdString() + '"');
        MemorySettings store;
        if (r.stored) {
            store.values[QString::fromLatin1(r.key)] = *r.stored;
        }
        if (r.removeInput) {
            EXPECT_EQ(readRemoveInput(store), *r.removeInput);
        }
        if (r.openFolder) {
            EXPECT_EQ(readOpenFolder(store), *r.openFolder);
        }
        if (r.skin) {
            EXPECT_EQ(readSkin(store), *r.skin);
        }
        if (r.groupKey) {
            EXPECT_EQ(readGroupKey(store), *r.groupKey);
        }
        // Each row gets a fresh store, and the readers must leave its write log empty.
        EXPECT_TRUE(store.writes.isEmpty()) << "reading writes nothing";
    }

    MemorySettings store;
    writeRemoveInput(store, RemoveInput::Keep);
    writeRemoveInput(store, RemoveInput::Remove);
    writeRemoveInput(store, RemoveInput::Ask);
    writeOpenFolder(store, true);
    writeOpenFolder(store, false);
    writeGroupKey(store, QStringLiteral("group"));
    // Clearing the group key writes "0", which reads back as no key.
    writeGroupKey(store, std::nullopt);
    // Choosing a skin writes the same number under four keys, Skin/PG first and then Skin/CM,
    // Skin/CF and Skin/EH.
    writeSkin(store, SkinNumber::Random);
    EXPECT_EQ(store.writes, (QStringList{"CF/ROF=0", "CF/ROF=1", "CF/ROF=2", "CF/AOF=1", "CF/AOF=0", "CM/PK=group",
                                         "CM/PK=0", "Skin/PG=3", "Skin/CM=3", "Skin/CF=3", "Skin/EH=3"}));
}

} // namespace
} // namespace kavrino::tools
